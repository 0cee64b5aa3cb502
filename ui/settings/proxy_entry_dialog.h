// Entry of one proxy server as host:port ("Proxy設定"). The proxy page splits and checks it.
#pragma once

#include <QDialog>

class QLineEdit;

namespace ferulo::ui {

class ProxyEntryDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProxyEntryDialog(const QString& entry, QWidget* parent = nullptr);

    QString entry() const;

    // Refuses an empty field and stays open.
    void accept() override;

private:
    QLineEdit* entryEdit_;
};

}  // namespace ferulo::ui
