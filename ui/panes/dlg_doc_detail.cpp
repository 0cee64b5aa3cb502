#include "ui/panes/dlg_doc_detail.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextCursor>
#include <QVBoxLayout>

namespace ferulo::ui {

CDlgDocDetail::CDlgDocDetail(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("詳細情報"));
    setModal(false);
    setSizeGripEnabled(true);

    editor_ = new QPlainTextEdit(this);
    editor_->setReadOnly(true);
    // A caret that End and the arrow keys can move through a read-only text.
    editor_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_);
    layout->addWidget(buttons);
    resize(520, 360);
}

QString CDlgDocDetail::text() const {
    return editor_->toPlainText();
}

void CDlgDocDetail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The request log and cookies come last and are what one usually opens this for.
    editor_->moveCursor(QTextCursor::End);
    editor_->ensureCursorVisible();
    editor_->setFocus();
}

}  // namespace ferulo::ui
