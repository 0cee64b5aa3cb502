// Stands in for the system's Internet options: the engine's home page.
#pragma once

#include <QDialog>

class QLineEdit;

namespace ferulo::ui {

class InternetOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit InternetOptionsDialog(QWidget* parent = nullptr);

    QString homePage() const;

    void accept() override;

private:
    QLineEdit* homePageEdit_;
};

}  // namespace ferulo::ui
