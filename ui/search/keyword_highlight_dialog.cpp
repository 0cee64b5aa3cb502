#include "ui/search/keyword_highlight_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace ferulo::ui {

KeywordHighlightDialog::KeywordHighlightDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("キーワードハイライト"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("検索文字列"), this));
    edit_ = new QLineEdit(this);
    edit_->setMinimumWidth(280);
    layout->addWidget(edit_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("検索(&O)"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString KeywordHighlightDialog::text() const {
    return edit_->text();
}

void KeywordHighlightDialog::setText(const QString& text) {
    edit_->setText(text);
    edit_->selectAll();
}

void KeywordHighlightDialog::accept() {
    if (edit_->text().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Ferulo"),
                                 QStringLiteral("検索文字列を入力して下さい。"));
        edit_->setFocus();
        return;
    }
    QDialog::accept();
}

}  // namespace ferulo::ui
