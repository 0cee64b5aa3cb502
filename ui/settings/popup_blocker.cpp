/*
 * Closes tabs that match the popup rules and adds the commands that extend or edit those rules.
 * The working list belongs to the tab host; the constructor fills it from the rule file before
 * connecting the tab signals, so the first test already sees the stored rules. Each of three tab
 * signals leads to the same test, which leaves the decision and the closing to the tab host. A
 * rule added through either command is tried on the active tab directly, without waiting for that
 * tab's next signal.
 */
#include "ui/settings/popup_blocker.h"

#include <QPointer>

#include "core/tab/popup_rules.h"
#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/settings/dlg_pop.h"
#include "ui/settings/popup_rule_dialog.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

PopupBlocker::PopupBlocker(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    context.tabs.popupRules().assign(tab::ReadPopupRules(rulesFile().toStdString()));

    TabHost& tabs = context.tabs;
    connect(&tabs, &TabHost::tabStateChanged, this, &PopupBlocker::closeIfBlocked);
    connect(&tabs, &TabHost::tabLoadingStarted, this, &PopupBlocker::closeIfBlocked);
    connect(&tabs, &TabHost::tabLoadingFinished, this, &PopupBlocker::closeIfBlocked);

    CommandHost& commands = context.commands;
    commands.add(cmd::kAddPopupRule, QStringLiteral("ポップアップ抑止に追加(&M)..."),
                 Keys({"Ctrl+Alt+P"}), [this] { addRuleFromActiveTab(); });
    commands.add(cmd::kPopupSettings, QStringLiteral("ポップアップ抑止設定(&P)..."),
                 [this] { editRules(); });
    // The rule page has no place of its own until the settings sheet exists.
    commands.showAfter(cmd::kAddPopupRule, cmd::kPopupSettings);
}

QString PopupBlocker::rulesFile() const {
    return context_.window.profileFile(QString::fromLatin1(tab::kPopupRuleFile));
}

void PopupBlocker::closeIfBlocked(CChildFrame* tab) {
    if (context_.tabs.isBlocked(tab))
        context_.tabs.closeByRule(tab);
}

void PopupBlocker::addRuleFromActiveTab() {
    // The modal dialog runs its own event loop, in which the tab can be closed and destroyed; the
    // guarded pointer then turns null.
    const QPointer<CChildFrame> tab = context_.tabs.activeTab();
    if (!tab)
        return;
    // This reference is used up before the dialog opens, so nothing depends on the tab's state
    // while the event loop runs.
    const tab::TabState& state = tab->view()->state();
    tab::PopupRule rule;
    rule.titlePattern = state.title;
    rule.urlPattern = state.url;
    PopupRuleDialog dialog(rule, context_.tabs.tabUrls(), &context_.window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The list in memory makes the rule work in this session; the file makes it return when the
    // constructor next reads it. Both must get the same rule.
    context_.tabs.popupRules().append(dialog.rule());
    tab::AppendPopupRule(rulesFile().toStdString(), dialog.rule());
    // The tab that gave the rule closes at once when it matches (if it is still there).
    if (tab)
        closeIfBlocked(tab);
}

void PopupBlocker::editRules() {
    PopupSettingsDialog dialog(
        context_.profileDir, context_.tabs.popupRules(),
        [this] {
            CFeruloView* view = context_.tabs.activeView();
            if (!view)
                return std::make_pair(QString(), QString());
            return std::make_pair(QString::fromStdString(view->state().title),
                                  QString::fromStdString(view->state().url));
        },
        context_.tabs.tabUrls(), &context_.window);
    // Connected before exec(), which does not return until the dialog is closed.
    connect(dialog.page(), &CDlgPop::activeTabRuleAdded, this, [this] {
        if (CChildFrame* tab = context_.tabs.activeTab())
            closeIfBlocked(tab);
    });
    dialog.exec();
}

}  // namespace ferulo::ui
