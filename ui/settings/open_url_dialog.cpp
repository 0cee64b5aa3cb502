#include "ui/settings/open_url_dialog.h"

#include <QDialogButtonBox>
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
    : QDialog(parent) {
    setWindowTitle(mode == Mode::Move ? QStringLiteral("移動") : QStringLiteral("ファイルを開く"));
    setWindowIcon(ApplicationIcon());

    auto* hint = new QLabel(QStringLiteral("ﾄﾞｷｭﾒﾝﾄやﾌｫﾙﾀﾞを開くには、ｲﾝﾀｰﾈｯﾄｱﾄﾞﾚｽまたはﾊﾟｽを"
                                           "入力して下さい。"),
                            this);
    hint->setWordWrap(true);
    urlEdit_ = new QLineEdit(QStringLiteral("http://"), this);
    urlEdit_->setObjectName(QStringLiteral("urlEdit"));
    urlEdit_->setMinimumWidth(400);
    if (settings.bOpenDlg_AutoCompEnable == 1)
        completion.attachTo(urlEdit_);
    auto* label = new QLabel(QStringLiteral("URL"), this);
    label->setBuddy(urlEdit_);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    QPushButton* browse =
        buttons->addButton(QStringLiteral("参照(&R)..."), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &OpenUrlDialog::browse);

    auto* fields = new QGridLayout;
    fields->addWidget(hint, 0, 0, 1, 2);
    fields->addWidget(label, 1, 0);
    fields->addWidget(urlEdit_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    urlEdit_->setFocus();
}

void OpenUrlDialog::setUrl(const QString& url) {
    urlEdit_->setText(url);
}

QString OpenUrlDialog::url() const {
    return urlEdit_->text();
}

void OpenUrlDialog::setVisible(bool visible) {
    QDialog::setVisible(visible);
    // Showing hands the field its focus as a Tab key would, which selects the whole text; the
    // caret waits at the end instead, ready for more of the address.
    if (visible && !caretPlaced_) {
        caretPlaced_ = true;
        urlEdit_->deselect();
        urlEdit_->end(false);
    }
}

void OpenUrlDialog::browse() {
    QFileDialog files(this, QStringLiteral("開く"));
    files.setFileMode(QFileDialog::ExistingFile);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setNameFilters({
        QStringLiteral("HTMLファイル(*.htm;*.html;*.shtml) (*.htm *.html *.shtml)"),
        QStringLiteral("テキストファイル(*.txt) (*.txt)"),
        QStringLiteral("GIFファイル(*.gif) (*.gif)"),
        QStringLiteral("JPEGファイル(*.jpg;*.jpeg) (*.jpg *.jpeg)"),
        QStringLiteral("PNGファイル(*.png) (*.png)"),
        QStringLiteral("全てのファイル(*.*) (*)"),
    });
    if (files.exec() == QDialog::Accepted && !files.selectedFiles().isEmpty())
        urlEdit_->setText(files.selectedFiles().constFirst());
}

}  // namespace ferulo::ui
