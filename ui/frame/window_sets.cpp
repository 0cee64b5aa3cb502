/*
 * Offers commands that store the open tabs' addresses, reopen a stored list, add a start-up
 * address and switch whether several instances may run. Saving and restoring ask for confirmation
 * first and work on address lists in the profile folder. The two restore commands share one method
 * and differ only in file and question. The instance switch keeps three places in step: the
 * setting in memory, its key in the ini file and the menu's check mark.
 */
#include "ui/frame/window_sets.h"

#include <QAction>
#include <QMessageBox>

#include "core/app/app_settings.h"
#include "core/app/file_io.h"
#include "core/app/session_files.h"
#include "core/app/startup.h"
#include "core/frame/tab_activation.h"
#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/settings/start_up_url_dialog.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

WindowSets::WindowSets(const FeatureContext& context, UrlCompletion completion)
    : QObject(&context.window), context_(context), completion_(completion) {
    CommandHost& commands = context.commands;
    commands.add(cmd::kSaveWindowSet, QStringLiteral("ウインドウの保存(&D)"), Keys({"Ctrl+S"}),
                 [this] { save(); });
    commands.add(cmd::kRestoreWindowSet, QStringLiteral("ウインドウの復元(&E)"),
                 Keys({"Ctrl+Shift+S"}),
                 [this] { restore(app::kWindowFile, QStringLiteral("ｳｲﾝﾄﾞｳを復元しますか？")); });
    commands.add(cmd::kRestoreLastExit, QStringLiteral("前回終了時に復元(&F)"),
                 Keys({"Ctrl+Shift+W"}), [this] {
                     restore(app::kWindowCloseFile,
                             QStringLiteral("前回終了時のｳｲﾝﾄﾞｳを復元しますか？"));
                 });
    commands.add(cmd::kAddStartUpUrl, QStringLiteral("スタートアップURLに追加(&N)..."),
                 [this] { addStartUpUrl(); });
    QAction* several =
        commands.add(cmd::kAllowDoubleInstance, QStringLiteral("複数起動を許可する(&F)"),
                     [this] { toggleSeveralInstances(); });
    several->setCheckable(true);
    // Shows the stored setting from the start; later changes go through toggleSeveralInstances().
    several->setChecked(context.settings.bDoubleInstance);
}

void WindowSets::save() {
    const auto answer =
        QMessageBox::question(&context_.window, QStringLiteral("Ferulo"),
                              QStringLiteral("現在表示しているｳｲﾝﾄﾞｳを保存しますか？\n"
                                             "[ﾌｧｲﾙ]-[ｳｲﾝﾄﾞｳの復元]で復元できます。"));
    if (answer != QMessageBox::Yes)
        return;
    // The file functions take std::string, so each address is converted to UTF-8 here and back
    // again in restore().
    std::vector<std::string> urls;
    for (const QString& url : context_.tabs.tabUrls())
        urls.push_back(url.toStdString());
    app::WriteUrlList(
        context_.window.profileFile(QString::fromUtf8(app::kWindowFile)).toStdString(), urls);
}

// Reopens the addresses listed in the given profile file. They are passed to the tab host as
// further links to open; nothing here closes the tabs already there.
void WindowSets::restore(const char* fileName, const QString& question) {
    if (QMessageBox::question(&context_.window, QStringLiteral("Ferulo"), question) !=
        QMessageBox::Yes)
        return;
    const std::string path = context_.window.profileFile(QString::fromUtf8(fileName)).toStdString();
    // The question comes before this check, so with no stored list a "Yes" ends here without a
    // message.
    if (!app::IsRegularFile(path))
        return;
    QStringList urls;
    for (const std::string& url : app::ReadUrlList(path))
        urls.append(QString::fromStdString(url));
    context_.tabs.OpenUrlsInSteps(urls, frame::kOpenLink);
}

void WindowSets::addStartUpUrl() {
    CFeruloView* view = context_.tabs.activeView();
    // The dialog starts with the active page's address, or with an empty one when no view is
    // active. The user can still change it, so the entry is taken from the dialog afterwards and
    // not from the view.
    StartUpUrlDialog dialog(view ? QString::fromStdString(view->state().url) : QString(), true,
                            completion_, &context_.window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    app::AppendStartUpEntry(
        context_.window.profileFile(QString::fromUtf8(app::kStartUpUrlFile)).toStdString(),
        dialog.url().toStdString(), dialog.isEnabledEntry());
}

// Flips the setting to exactly 0 or 1: any other non-zero value counts as on and becomes 0.
void WindowSets::toggleSeveralInstances() {
    app::AppSettings& settings = context_.settings;
    settings.bDoubleInstance = settings.bDoubleInstance ? 0 : 1;
    // Written at once, so that the next start already sees it.
    app::SaveSingleKey(context_.window.profileFile(QStringLiteral("Ferulo.ini")).toStdString(),
                       "bDoubleInstance", "bDoubleInstance",
                       std::to_string(settings.bDoubleInstance));
    // A click has already flipped the checkable action by itself. Setting the mark from the
    // setting makes the two agree even if they differed before.
    context_.commands.action(cmd::kAllowDoubleInstance)->setChecked(settings.bDoubleInstance);
}

}  // namespace ferulo::ui
