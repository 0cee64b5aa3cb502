/*
 * Registers the commands that switch auto reload, the navigate and domain locks and the text size,
 * and keeps their menu items in step with the active tab. Nearly all the state lives in the tab
 * and its view, so a command acts on whichever tab is active when it is triggered. In the other
 * direction, each activeTabUpdated signal from the tab host makes updateStates copy the active
 * tab's state back into the check marks.
 */
#include "ui/tab/tab_switches.h"

#include <QAction>
#include <QActionGroup>

#include "core/app/app_settings.h"
#include "core/frame/command_table.h"
#include "core/tab/tab_rules.h"
#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
// Indexed by command id minus kReloadNone, so the order must follow the ids. The %1 in the last
// text is a placeholder that the constructor replaces.
const char* const kReloadTexts[] = {
    "自動再読込なし(&A)",   "15秒(&B)", "30秒(&C)", "1分(&D)", "2分(&E)", "3分(&F)", "5分(&G)",
    "%1分 ユーザー設定(&H)"};
const char* const kSizeTexts[] = {"最大(&A)", "大(&B)", "中(&C)", "小(&D)", "最小(&E)"};
const char* const kSizeKeys[] = {"Ctrl+Alt+1", "Ctrl+Alt+2", "Ctrl+Alt+3", "Ctrl+Alt+4",
                                 "Ctrl+Alt+5"};
}  // namespace

TabSwitches::TabSwitches(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    CommandHost& commands = context.commands;
    TabHost& tabs = context.tabs;
    // Wraps an action so that the active tab is looked up at trigger time, not at registration;
    // with no tab or no view the command does nothing. The action is captured by value because the
    // wrapper outlives this call.
    auto onActive = [&tabs](std::function<void(CChildFrame*, CFeruloView*)> action) {
        return [&tabs, action] {
            if (CChildFrame* tab = tabs.activeTab(); tab && tab->view())
                action(tab, tab->view());
        };
    };

    commands
        .add(cmd::kAutoReload, QStringLiteral("自動再読込"), Keys({"F10"}),
             onActive([](CChildFrame* tab, CFeruloView*) { tab->toggleAutoReload(); }))
        ->setCheckable(true);
    // The group is exclusive by default, so checking one interval unchecks the one before it.
    auto* reloadGroup = new QActionGroup(this);
    for (int id = cmd::kReloadNone; id <= cmd::kReloadUser; ++id) {
        QAction* action = commands.add(id, QString::fromUtf8(kReloadTexts[id - cmd::kReloadNone]),
                                       [this, id] { setAutoReloadChoice(id); });
        // The user's interval is shown with its length, wherever the item appears.
        if (id == cmd::kReloadUser)
            action->setText(
                QString::fromStdString(frame::UserReloadItemText(context.settings.iReload)));
        action->setCheckable(true);
        reloadGroup->addAction(action);
    }

    commands
        .add(cmd::kNavigateLock, QStringLiteral("ナビゲートロック(&J)"), Keys({"F12"}),
             onActive([](CChildFrame*, CFeruloView* view) {
                 view->setNavigateLock(!view->state().navigateLock);
             }))
        ->setCheckable(true);
    commands
        .add(cmd::kDomainLock, QStringLiteral("ドメインロック(&K)"), Keys({"F11"}),
             onActive([](CChildFrame*, CFeruloView* view) { view->toggleDomainLock(); }))
        ->setCheckable(true);

    commands.add(cmd::kTextSizeStep, QStringLiteral("フォントサイズの変更"),
                 onActive([](CChildFrame*, CFeruloView* view) {
                     view->setTextSizeCommand(tab::NextTextSizeCommand(view->textSizeCommand()));
                 }));
    auto* sizeGroup = new QActionGroup(this);
    for (int id = cmd::kTextSizeLargest; id <= cmd::kTextSizeSmallest; ++id) {
        QAction* action = commands.add(
            id, QString::fromUtf8(kSizeTexts[id - cmd::kTextSizeLargest]),
            Keys({kSizeKeys[cmd::kTextSizeSmallest - id]}),
            onActive([id](CChildFrame*, CFeruloView* view) { view->setTextSizeCommand(id); }));
        action->setCheckable(true);
        sizeGroup->addAction(action);
    }

    connect(&tabs, &TabHost::activeTabUpdated, this, &TabSwitches::updateStates);
    // Sets the first state without waiting for a signal. It must come after every add above, since
    // it looks up all these actions by id.
    updateStates();
}

void TabSwitches::setAutoReloadChoice(int command) {
    CChildFrame* tab = context_.tabs.activeTab();
    if (!tab || !tab->view())
        return;
    CFeruloView* view = tab->view();
    // Remembered per tab, before the early return below, so that updateStates can check the right
    // item, "none" included, when this tab is active again.
    tab->reloadMenuChoice = command;
    if (command == cmd::kReloadNone) {
        view->stopAutoReload();
        return;
    }
    // When the command yields no interval, the view keeps the one it has and reloading still
    // starts with it.
    if (auto seconds = tab::ReloadIntervalFor(command, context_.settings.iReload))
        view->setReloadInterval(*seconds);
    view->startAutoReload();
}

void TabSwitches::updateStates() {
    CommandHost& commands = context_.commands;
    CChildFrame* tab = context_.tabs.activeTab();
    CFeruloView* view = tab ? tab->view() : nullptr;
    const bool hasPage = view != nullptr;
    for (int id : {cmd::kAutoReload, cmd::kNavigateLock, cmd::kDomainLock, cmd::kTextSizeStep})
        commands.action(id)->setEnabled(hasPage);
    for (int id = cmd::kReloadNone; id <= cmd::kReloadUser; ++id)
        commands.action(id)->setEnabled(hasPage);
    for (int id = cmd::kTextSizeLargest; id <= cmd::kTextSizeSmallest; ++id)
        commands.action(id)->setEnabled(hasPage);
    // Without a page the items are only disabled; their check marks stay as they were until a tab
    // with a view is active.
    if (!hasPage)
        return;
    const tab::TabState& state = view->state();
    commands.action(cmd::kAutoReload)->setChecked(state.autoReload);
    commands.action(cmd::kNavigateLock)->setChecked(state.navigateLock);
    commands.action(cmd::kDomainLock)->setChecked(state.domainLock);
    // Only the chosen item needs checking, here and for the text size, as the exclusive groups
    // clear the others.
    commands.action(tab->reloadMenuChoice)->setChecked(true);
    commands.action(view->textSizeCommand())->setChecked(true);
}

}  // namespace ferulo::ui
