/*
 * Edits one start-up entry, an address with its enabled flag, and returns both through getters for
 * the caller to store. The address field gets its completion from the history, and accept() holds
 * the dialog open while the address is missing.
 */
#include "ui/settings/start_up_url_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/application_icon.h"
#include "ui/settings/required_entry.h"

namespace ferulo::ui {

StartUpUrlDialog::StartUpUrlDialog(const QString& url, bool enabled,
                                   const UrlCompletion& completion, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("スタートアップ設定"));
    urlEdit_ = new QLineEdit(url, this);
    urlEdit_->setObjectName(QStringLiteral("urlEdit"));
    urlEdit_->setMinimumWidth(420);
    // The history is read during this call, so visits made while the dialog is open are not
    // offered.
    completion.attachTo(urlEdit_);
    setWindowIcon(ApplicationIcon());
    enabledBox_ = new QCheckBox(QStringLiteral("有効にする"), this);
    enabledBox_->setObjectName(QStringLiteral("enabledBox"));
    enabledBox_->setChecked(enabled);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("URL"), urlEdit_);
    // The empty label places the check box in the field column, under the address.
    form->addRow(QString(), enabledBox_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    urlEdit_->setFocus();
}

QString StartUpUrlDialog::url() const {
    return urlEdit_->text();
}

bool StartUpUrlDialog::isEnabledEntry() const {
    return enabledBox_->isChecked();
}

// The check box plays no part in this test: an entry that is switched off still needs its address.
void StartUpUrlDialog::accept() {
    if (HasRequiredEntry(urlEdit_, QStringLiteral("URLを入力して下さい。")))
        QDialog::accept();
}

}  // namespace ferulo::ui
