/*
 * Shows a plain multi-line editor with OK and Cancel and returns its text unparsed. The text is
 * not checked here, so OK closes the dialog even on an empty field; splitting it into entries is
 * left to the caller.
 */
#include "ui/settings/proxy_bulk_entry_dialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/application_icon.h"

namespace ferulo::ui {

ProxyBulkEntryDialog::ProxyBulkEntryDialog(const QString& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Proxy一括登録"));
    setWindowIcon(ApplicationIcon());
    // Enter starts a new line here; Tab leaves the field for the buttons.
    textEdit_ = new QPlainTextEdit(text, this);
    textEdit_->setObjectName(QStringLiteral("textEdit"));
    textEdit_->setTabChangesFocus(true);
    // Without wrapping, a line on screen is exactly one line of the text, and a long one scrolls
    // sideways.
    textEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    textEdit_->setMinimumSize(360, 240);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textEdit_);
    layout->addWidget(buttons);
    textEdit_->setFocus();
}

QString ProxyBulkEntryDialog::text() const {
    return textEdit_->toPlainText();
}

// A dialog can be shown more than once, for instance after being hidden. The flag limits the caret
// move to the first time, so a later show leaves the caret where the user put it.
void ProxyBulkEntryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        // The caret waits after the last line, ready for more entries.
        textEdit_->moveCursor(QTextCursor::End);
    }
}

}  // namespace ferulo::ui
