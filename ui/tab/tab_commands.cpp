/*
 * Registers the tab commands with CommandHost and carries them out through TabHost, which owns the
 * list of tabs and knows the active one. Commands on the active tab look it up when they run, not
 * when they are registered. The ways to open a new page meet in openNewPage(), which turns a
 * command id into an address. TabHost's signals lead to updateStates(), which enables or disables
 * the commands that need a tab.
 */
#include "ui/tab/tab_commands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>

#include "core/app/app_settings.h"
#include "core/app/startup.h"
#include "core/frame/tab_activation.h"
#include "core/frame/window_arrangement.h"
#include "core/tab/tab_rules.h"
#include "ui/frame/clipboard_url.h"
#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/settings/open_url_dialog.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
// Enabled while there is an active tab.
constexpr int kActiveTabCommands[] = {cmd::kCloseTab,   cmd::kCloseOthers,    cmd::kCloseLeft,
                                      cmd::kCloseRight, cmd::kPreviousWindow, cmd::kNextWindow,
                                      cmd::kGoTo,       cmd::kCopyUrl,        cmd::kCopyTitle};

// Cascaded windows never get smaller than this.
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 200;

// Enabled while there is any tab.
constexpr int kAllTabsCommands[] = {cmd::kCloseAll, cmd::kStopAll,          cmd::kReloadAll,
                                    cmd::kCascade,  cmd::kTileHorizontally, cmd::kTileVertically};

void CopyText(const std::string& text) {
    // An empty text leaves the clipboard as it was.
    if (!text.empty())
        QApplication::clipboard()->setText(QString::fromStdString(text));
}
}  // namespace

TabCommands::TabCommands(const FeatureContext& context, UrlCompletion completion)
    : QObject(&context.window), context_(context), completion_(completion) {
    CommandHost& commands = context.commands;
    TabHost& tabs = context.tabs;
    // A command on the active tab does nothing without one.
    auto onActive = [&tabs](std::function<void(CChildFrame*)> action) {
        // The action is copied into the returned lambda because it runs long after onActive() has
        // returned. The host is held by reference and must still exist when a command runs.
        return [&tabs, action] {
            if (CChildFrame* tab = tabs.activeTab(); tab && tab->view())
                action(tab);
        };
    };

    commands.add(cmd::kCloseTab, QStringLiteral("ウインドウを閉じる(&K)"), Keys({"Ctrl+F4"}),
                 onActive([](CChildFrame* tab) { tab->close(); }));
    // The list of tabs is complete before the first one closes, so closing does not shift what is
    // still to be closed. The commands for left and right work the same way.
    commands.add(cmd::kCloseOthers, QStringLiteral("これ以外を閉じる(&F)"), Keys({"Ctrl+Shift+F4"}),
                 onActive([&tabs](CChildFrame* tab) { tabs.closeTabs(tabs.allBut(tab)); }));
    commands.add(cmd::kCloseAll, QStringLiteral("全て閉じる(&I)"), Keys({"F4"}),
                 [this] { closeAll(); });
    commands.add(cmd::kCloseLeft, QStringLiteral("これより左を閉じる(&C)"),
                 onActive([&tabs](CChildFrame* tab) { tabs.closeTabs(tabs.leftOf(tab)); }));
    commands.add(cmd::kCloseRight, QStringLiteral("これより右を閉じる(&D)"),
                 onActive([&tabs](CChildFrame* tab) { tabs.closeTabs(tabs.rightOf(tab)); }));
    // Where neighbour() finds no tab on that side it returns null, which activate() ignores. Going
    // round from one end to the other depends on bWindowChangeLoop being 1.
    commands.add(cmd::kPreviousWindow, QStringLiteral("前のウインドウに切替る"),
                 Keys({"Ctrl+Shift+Tab", "Ctrl+Shift+F6", "Ctrl+PgUp"}),
                 onActive([&tabs](CChildFrame* tab) { tabs.activate(tabs.neighbour(tab, -1)); }));
    commands.add(cmd::kNextWindow, QStringLiteral("次のウインドウに切替る"),
                 Keys({"Ctrl+Tab", "Ctrl+F6", "Ctrl+PgDown"}),
                 onActive([&tabs](CChildFrame* tab) { tabs.activate(tabs.neighbour(tab, 1)); }));

    commands.add(cmd::kCascade, QStringLiteral("重ねて表示(&A)"), [this] { arrange(true, false); });
    commands.add(cmd::kTileHorizontally, QStringLiteral("上下に並べて表示(&B)"),
                 [this] { arrange(false, false); });
    commands.add(cmd::kTileVertically, QStringLiteral("左右に並べて表示(&C)"),
                 [this] { arrange(false, true); });

    commands.add(cmd::kNewBlank, QStringLiteral("空白(&C)"), Keys({"Ctrl+Shift+B"}),
                 [this] { openNewPage(cmd::kNewBlank); });
    commands.add(cmd::kNewFromClipboard, QStringLiteral("クリップボードから開く(&B)"),
                 Keys({"Ctrl+Shift+V"}), [this] { openNewPage(cmd::kNewFromClipboard); });
    commands.add(cmd::kNewThisPage, QStringLiteral("このページ(&A)"),
                 [this] { openNewPage(cmd::kNewThisPage); });
    commands.add(cmd::kNewHome, QStringLiteral("ホーム(&A)"), Keys({"Ctrl+Shift+H"}),
                 [this] { openNewPage(cmd::kNewHome); });
    commands.add(cmd::kNewPageByCtrlN, QStringLiteral("現在のページのコピー"), Keys({"Ctrl+N"}),
                 [this] {
                     // Looked up at each use, so the key follows the setting without being
                     // registered again.
                     int command = tab::NewPageCommandForCtrlN(context_.settings.CtrlN);
                     // Without a tab there is no page to copy: the home page stands in.
                     if (!context_.tabs.activeView() && command == cmd::kNewThisPage)
                         command = cmd::kNewHome;
                     openNewPage(command);
                 });

    commands.add(cmd::kGoTo, QStringLiteral("移動(&C)..."), Keys({"Ctrl+L"}), [this] { goTo(); });
    commands.add(cmd::kStopAll, QStringLiteral("全て中止(&F)"), [&tabs] {
        // tabs() builds a list of its own, so a tab that closes during the loop does not disturb
        // it.
        for (CChildFrame* tab : tabs.tabs())
            tab->view()->engine()->Stop();
    });
    commands.add(cmd::kReloadAll, QStringLiteral("全て更新(&H)"), [&tabs] {
        for (CChildFrame* tab : tabs.tabs())
            tab->view()->engine()->Refresh();
    });
    commands.add(cmd::kCopyUrl, QStringLiteral("URLをコピー(&R)"),
                 onActive([](CChildFrame* tab) { CopyText(tab->view()->state().url); }));
    commands.add(cmd::kCopyTitle, QStringLiteral("タイトルをコピー(&S)"),
                 onActive([](CChildFrame* tab) { CopyText(tab->view()->state().title); }));

    connect(&tabs, &TabHost::activeTabUpdated, this, &TabCommands::updateStates);
    connect(&tabs, &TabHost::tabCountChanged, this, &TabCommands::updateStates);
    // No signal has come yet, so the first states are set here. This must follow the registrations
    // above, since updateStates() uses the action of each id in both tables.
    updateStates();
}

// Tabs can exist while none is active, hence two conditions. With three tabs and none active,
// hasTab is false and anyTab is true: closing all stays enabled, closing the current one does not.
void TabCommands::updateStates() {
    const bool hasTab = context_.tabs.activeView() != nullptr;
    for (int id : kActiveTabCommands)
        context_.commands.action(id)->setEnabled(hasTab);
    const bool anyTab = context_.tabs.count() > 0;
    for (int id : kAllTabsCommands)
        context_.commands.action(id)->setEnabled(anyTab);
}

void TabCommands::openNewPage(int command) {
    QString url;
    switch (command) {
        case cmd::kNewBlank:
            url = QStringLiteral("about:blank");
            break;
        case cmd::kNewFromClipboard:
            url = ReadClipboardUrl();
            break;
        case cmd::kNewThisPage:
            // This command is in neither table that updateStates() disables, so it can arrive
            // without an active tab.
            if (!context_.tabs.activeView())
                return;
            url = QString::fromStdString(context_.tabs.activeView()->state().url);
            break;
        // Takes kNewHome and whatever other id the Ctrl+N setting may yield.
        default:
            url = QString::fromUtf8(app::HOME_MARKER);
            break;
    }
    // At the tab limit TabHost makes no tab and the command ends without effect.
    context_.tabs.OpenUrlInNewTab(url, frame::kOpenLink);
}

void TabCommands::closeAll() {
    if (context_.tabs.count() == 0)
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ferulo"),
                    QStringLiteral("全てのｳｲﾝﾄﾞｳを閉じますか？"),
                    QMessageBox::Yes | QMessageBox::No, &context_.window);
    // Enter answers No, so F4 followed by Enter closes nothing.
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() == QMessageBox::Yes)
        context_.tabs.closeAllTabs();
}

void TabCommands::goTo() {
    // The view is fixed before the dialog opens: the address goes to this tab even if another has
    // come to the front meanwhile.
    const QPointer<CFeruloView> view = context_.tabs.activeView();
    if (!view)
        return;
    OpenUrlDialog dialog(OpenUrlDialog::Mode::Move, context_.settings, completion_,
                         &context_.window);
    dialog.setUrl(QString::fromStdString(view->state().url));
    // The tab may have gone while the dialog was open.
    if (dialog.exec() == QDialog::Accepted && view && !dialog.url().isEmpty())
        view->navigate(dialog.url());
}

// With cascade set, sideBySide has no effect. Windows are placed in tab order, and the tab active
// before is brought back at the end.
void TabCommands::arrange(bool cascade, bool sideBySide) {
    const QList<CChildFrame*> list = context_.tabs.tabs();
    if (list.isEmpty())
        return;
    // The tab windows are children of the viewport, so their positions count from its top left
    // corner.
    const QRect area = context_.tabs.area()->viewport()->rect();
    const int n = static_cast<int>(list.size());
    CChildFrame* active = context_.tabs.activeTab();  // showing windows normally activates them
    // One title bar further for each cascaded window, so that every title stays in view.
    const int step =
        list.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, list.first());
    const std::vector<frame::Rect> rects =
        cascade ? frame::CascadeRects(n, area.width(), area.height(), step, kMinimumWidth,
                                      kMinimumHeight)
                : frame::TileRects(n, area.width(), area.height(), sideBySide);
    for (int i = 0; i < n; ++i) {
        CChildFrame* tab = list[i];
        // Has to come before setGeometry(): returning from the maximised state restores the
        // window's earlier size, which would replace the new one.
        tab->showNormal();
        const frame::Rect& r = rects[i];
        // The rectangle holds edges, while setGeometry() takes a width and height: left 20 and
        // right 420 give a width of 400.
        tab->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
        // Raising in list order puts each window above the one before it, whatever the stacking
        // was earlier.
        if (cascade)
            tab->raise();
    }
    // Null when no tab was active at the start. In a cascade, raising it also lifts it above the
    // windows that follow it in the list.
    if (active) {
        context_.tabs.activate(active);
        active->raise();
    }
}

}  // namespace ferulo::ui
