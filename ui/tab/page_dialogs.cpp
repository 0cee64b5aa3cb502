#include "ui/tab/page_dialogs.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>
#include <QWebEngineCertificateError>

namespace ferulo::ui {

namespace {
const QString kPageTitle = QStringLiteral("Web ページからのメッセージ");

// The window manager draws the title in a font of its own, often bold and larger, beside its
// buttons: a box only as wide as a short message would show the title cut.
int TitleRoom(const QWidget& window, const QString& title) {
    QFont font = window.font();
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(title);
    const int buttons = 4 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return text * 5 / 4 + buttons;
}

// A message box takes the width of its layout; an empty row as wide as the title widens it.
void FitTitle(QMessageBox& box) {
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(TitleRoom(box, box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

QMessageBox::StandardButton AskPage(QWidget* parent, QMessageBox::Icon icon, const QString& message,
                                    QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, kPageTitle, message, buttons, parent);
    FitTitle(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
}  // namespace

void ShowPageAlert(QWidget* parent, const QString& message) {
    AskPage(parent, QMessageBox::Warning, message, QMessageBox::Ok);
}

bool AskPageConfirm(QWidget* parent, const QString& message) {
    return AskPage(parent, QMessageBox::Question, message, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

bool AskPagePrompt(QWidget* parent, const QString& message, const QString& defaultValue,
                   QString* result) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(kPageTitle);
    dialog.setLabelText(message);
    dialog.setTextValue(defaultValue);
    // The dialog's layout fixes its size: a label as wide as the title widens it.
    if (auto* label = dialog.findChild<QLabel*>())
        label->setMinimumWidth(TitleRoom(dialog, kPageTitle));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *result = dialog.textValue();
    return true;
}

bool IsLeavePageQuestion(const QString& message) {
    // The engine asks it as a confirm with this text of its own.
    static const char kText[] =
        "Are you sure you want to leave this page? Changes that you made may not be saved.";
    return message == QLatin1String(kText) ||
           message == QCoreApplication::translate("QWebEnginePage", kText);
}

bool AskLeavePage(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, kPageTitle,
                    QStringLiteral("このページから移動しますか?\n入力したデータは保存されない可能性"
                                   "があります。"),
                    QMessageBox::NoButton, parent);
    FitTitle(box);
    QPushButton* leave =
        box.addButton(QStringLiteral("このページから移動"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("このページにとどまる"), QMessageBox::RejectRole);
    box.exec();
    return box.clickedButton() == leave;
}

void AskLogin(QWidget* parent, const QString& site, QAuthenticator* authenticator) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("認証"));
    auto* form = new QFormLayout(&dialog);
    QString where = site;
    if (!authenticator->realm().isEmpty())
        where += QStringLiteral("\n") + authenticator->realm();
    form->addRow(
        new QLabel(QStringLiteral("このサイトにはユーザー名とパスワードが必要です。\n") + where));
    auto* user = new QLineEdit(&dialog);
    auto* password = new QLineEdit(&dialog);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("ユーザー名(&U):"), user);
    form->addRow(QStringLiteral("パスワード(&P):"), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        *authenticator = QAuthenticator();
        return;
    }
    authenticator->setUser(user->text());
    authenticator->setPassword(password->text());
}

void AskAboutCertificate(QWidget* parent, QWebEngineCertificateError error) {
    if (!error.isOverridable()) {
        error.rejectCertificate();
        return;
    }
    error.defer();
    // Asked after the engine's call has returned: it must not wait inside it.
    QTimer::singleShot(0, parent, [parent = QPointer<QWidget>(parent), error]() mutable {
        const QString question = QStringLiteral(
                                     "%1 のセキュリティ証明書には問題があります。\n\n%2\n\n"
                                     "このサイトの閲覧を続行しますか?")
                                     .arg(error.url().host(), error.description());
        const bool proceed =
            parent && QMessageBox::warning(parent, QStringLiteral("セキュリティの警告"), question,
                                           QMessageBox::Yes | QMessageBox::No,
                                           QMessageBox::No) == QMessageBox::Yes;
        if (proceed)
            error.acceptCertificate();
        else
            error.rejectCertificate();
    });
}

}  // namespace ferulo::ui
