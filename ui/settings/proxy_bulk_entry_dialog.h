// Entry of many proxy servers at once, one per line ("Proxy一括登録").
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace ferulo::ui {

class ProxyBulkEntryDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProxyBulkEntryDialog(const QString& text, QWidget* parent = nullptr);

    // The whole text, line breaks and all.
    QString text() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* textEdit_;
    bool shownOnce_ = false;
};

}  // namespace ferulo::ui
