#include "ui/settings/start_up_url_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace ferulo::ui {

StartUpUrlDialog::StartUpUrlDialog(const QString& url, bool enabled, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("スタートアップ設定"));
    urlEdit_ = new QLineEdit(url, this);
    urlEdit_->setMinimumWidth(420);
    enabledBox_ = new QCheckBox(QStringLiteral("有効にする"), this);
    enabledBox_->setChecked(enabled);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("URL"), urlEdit_);
    form->addRow(QString(), enabledBox_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString StartUpUrlDialog::url() const {
    return urlEdit_->text();
}

bool StartUpUrlDialog::isEnabledEntry() const {
    return enabledBox_->isChecked();
}

void StartUpUrlDialog::accept() {
    if (urlEdit_->text().isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Ferulo"),
                             QStringLiteral("URLを入力して下さい。"));
        urlEdit_->setFocus();
        return;
    }
    QDialog::accept();
}

}  // namespace ferulo::ui
