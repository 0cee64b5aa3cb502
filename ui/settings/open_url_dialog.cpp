/*
 * Asks for an address in a text field, which the user can type into or fill by picking a local
 * file. The mode changes the window title and how the text is selected when the dialog first
 * appears; acting on the address is left to the caller, who reads url() afterwards. setUrl()
 * belongs before the first showing, because setVisible() places the caret once, from the text
 * present then.
 */
#include "ui/settings/open_url_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/app_settings.h"
#include "ui/app/application_icon.h"

namespace ferulo::ui {

OpenUrlDialog::OpenUrlDialog(Mode mode, const app::AppSettings& settings,
                             const UrlCompletion& completion, QWidget* parent)
    : QDialog(parent), mode_(mode) {
    setWindowTitle(mode == Mode::Move ? QStringLiteral("移動") : QStringLiteral("ファイルを開く"));
    setWindowIcon(ApplicationIcon());

    auto* hint = new QLabel(QStringLiteral("ﾄﾞｷｭﾒﾝﾄやﾌｫﾙﾀﾞを開くには、ｲﾝﾀｰﾈｯﾄｱﾄﾞﾚｽまたはﾊﾟｽを"
                                           "入力して下さい。"),
                            this);
    hint->setWordWrap(true);
    urlEdit_ = new QLineEdit(QStringLiteral("http://"), this);
    urlEdit_->setObjectName(QStringLiteral("urlEdit"));
    urlEdit_->setMinimumWidth(400);
    // Completion is attached for the value 1 alone; any other number leaves a plain field.
    if (settings.bOpenDlg_AutoCompEnable == 1)
        completion.attachTo(urlEdit_);
    auto* label = new QLabel(QStringLiteral("URL"), this);
    label->setBuddy(urlEdit_);

    // OK, キャンセル and then 参照, as in the desktop's own run-a-command boxes.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // Enter in the address field presses the default button, so a typed address is confirmed
    // without the mouse.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    auto* browse = new QPushButton(QStringLiteral("参照(&R)..."), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &OpenUrlDialog::browse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(browse);

    auto* fields = new QGridLayout;
    fields->addWidget(hint, 0, 0, 1, 2);
    fields->addWidget(label, 1, 0);
    fields->addWidget(urlEdit_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    urlEdit_->setFocus();
}

void OpenUrlDialog::setUrl(const QString& url) {
    urlEdit_->setText(url);
}

QString OpenUrlDialog::url() const {
    return urlEdit_->text();
}

// The caret is placed here rather than in the constructor because setUrl() may still replace the
// text before the dialog is shown. The flag limits this to the first showing, so hiding and
// showing the dialog again keeps the user's own caret and selection.
void OpenUrlDialog::setVisible(bool visible) {
    QDialog::setVisible(visible);
    if (visible && !caretPlaced_) {
        caretPlaced_ = true;
        if (mode_ == Mode::Move) {
            // The tab's address is all selected, the caret at its end: typing replaces it, as in
            // every address field, and End keeps it for an edit.
            urlEdit_->setSelection(0, static_cast<int>(urlEdit_->text().size()));
        } else {
            // After "http://" the caret waits at the end, ready for the rest of the address.
            urlEdit_->deselect();
            urlEdit_->end(false);
        }
    }
}

void OpenUrlDialog::browse() {
    QFileDialog files(this, QStringLiteral("開く"));
    files.setFileMode(QFileDialog::ExistingFile);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setDirectory(QDir::home());
    // Each entry's name already shows its patterns.
    files.setOption(QFileDialog::HideNameFilterDetails);
    // Qt reads the patterns from the last pair of parentheses, separated by spaces; the earlier
    // pair with its semicolons is just part of the visible name.
    files.setNameFilters({
        QStringLiteral("HTMLファイル(*.htm;*.html;*.shtml) (*.htm *.html *.shtml)"),
        QStringLiteral("テキストファイル(*.txt) (*.txt)"),
        QStringLiteral("GIFファイル(*.gif) (*.gif)"),
        QStringLiteral("JPEGファイル(*.jpg;*.jpeg) (*.jpg *.jpeg)"),
        QStringLiteral("PNGファイル(*.png) (*.png)"),
        QStringLiteral("全てのファイル(*.*) (*)"),
    });
    // Cancelling the file dialog keeps whatever was typed; a picked file replaces the whole text
    // with its path.
    if (files.exec() == QDialog::Accepted && !files.selectedFiles().isEmpty())
        urlEdit_->setText(files.selectedFiles().constFirst());
}

}  // namespace ferulo::ui
