// The questions a page may ask: script dialogs, leaving the page, logins and certificate
// problems, in the program's language. A tab whose dialogs are off answers each as cancelled
// without a window, except leaving the page, which it allows so that no page can hold the user.
#pragma once

#include <QString>

class QAuthenticator;
class QWidget;
class QWebEngineCertificateError;

namespace ferulo::ui {

void ShowPageAlert(QWidget* parent, const QString& message);
bool AskPageConfirm(QWidget* parent, const QString& message);
bool AskPagePrompt(QWidget* parent, const QString& message, const QString& defaultValue,
                   QString* result);
bool AskLeavePage(QWidget* parent);
// Whether a confirm question of the engine is the one asked before leaving a page.
bool IsLeavePageQuestion(const QString& message);
// Fills `authenticator` when the user logs in, else clears it, which cancels the request.
void AskLogin(QWidget* parent, const QString& site, QAuthenticator* authenticator);
// Answers the error later; only errors the engine lets the user override are asked about.
void AskAboutCertificate(QWidget* parent, QWebEngineCertificateError error);

}  // namespace ferulo::ui
