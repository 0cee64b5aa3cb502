/*
 * Shows the engine's home page in an edit field and hands it back to EngineProfile when the dialog
 * is accepted. The constructor fills the field from the profile; the blank-page button merely
 * changes the field's text, so Cancel leaves the profile as it was.
 */
#include "ui/settings/internet_options_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/tab/browser_engine_profile.h"

namespace ferulo::ui {

InternetOptionsDialog::InternetOptionsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("インターネットオプション"));
    auto* group = new QGroupBox(QStringLiteral("ホーム ページ"), this);
    homePageEdit_ = new QLineEdit(EngineProfile::HomePage(), group);
    homePageEdit_->setMinimumWidth(360);
    auto* blank = new QPushButton(QStringLiteral("空白を使用(&B)"), group);
    // Nothing is stored here; the text reaches the profile through accept().
    connect(blank, &QPushButton::clicked, this,
            [this] { homePageEdit_->setText(QStringLiteral("about:blank")); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("アドレス(&R):"), homePageEdit_);
    auto* buttonsRow = new QHBoxLayout;
    buttonsRow->addStretch();
    buttonsRow->addWidget(blank);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(form);
    groupLayout->addLayout(buttonsRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

// Surrounding spaces are dropped, so a field of blanks counts as empty in accept().
QString InternetOptionsDialog::homePage() const {
    return homePageEdit_->text().trimmed();
}

void InternetOptionsDialog::accept() {
    const QString page = homePage();
    // An emptied field is stored as about:blank: "   " trims to "" and becomes "about:blank".
    EngineProfile::SetHomePage(page.isEmpty() ? QStringLiteral("about:blank") : page);
    QDialog::accept();
}

}  // namespace ferulo::ui
