// Entry of one start-up URL: the URL and whether it is opened at start.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace ferulo::ui {

class StartUpUrlDialog : public QDialog {
    Q_OBJECT
public:
    StartUpUrlDialog(const QString& url, bool enabled, QWidget* parent = nullptr);

    QString url() const;
    bool isEnabledEntry() const;

    void accept() override;

private:
    QLineEdit* urlEdit_;
    QCheckBox* enabledBox_;
};

}  // namespace ferulo::ui
