/*
 * Asks for one proxy server in a single line and closes with OK only when the shared
 * required-entry check passes. The host:port form is not examined here, and the text is returned
 * as typed.
 */
#include "ui/settings/proxy_entry_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/application_icon.h"
#include "ui/settings/required_entry.h"

namespace ferulo::ui {

ProxyEntryDialog::ProxyEntryDialog(const QString& entry, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Proxy設定"));
    setWindowIcon(ApplicationIcon());
    auto* prompt =
        new QLabel(QStringLiteral("ProxyサーバーのURL:Portを入力して下さい。(例)xxxx:8080"), this);
    entryEdit_ = new QLineEdit(entry, this);
    entryEdit_->setObjectName(QStringLiteral("entryEdit"));
    entryEdit_->setMinimumWidth(360);
    prompt->setBuddy(entryEdit_);

    auto* buttons = new QDialogButtonBox(this);
    // As the default button, OK is also triggered by Enter in the field, so that way too leads
    // through accept().
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(entryEdit_);
    layout->addWidget(buttons);
    entryEdit_->setFocus();
}

QString ProxyEntryDialog::entry() const {
    return entryEdit_->text();
}

// Overrides the virtual slot the OK button is connected to. When the check fails, the message and
// the focus have already been dealt with, and leaving out the base call is what keeps the dialog
// open.
void ProxyEntryDialog::accept() {
    if (HasRequiredEntry(entryEdit_, QStringLiteral("URL:Portを入力して下さい。")))
        QDialog::accept();
}

}  // namespace ferulo::ui
