// The main window's popup blocker commands, quick settings read by the tabs, and the menu for
// selected text.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>

#include "core/app/app_settings.h"
#include "core/frame/tab_activation.h"
#include "core/frame/web_search.h"
#include "core/tab/popup_rules.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/menu_look.h"
#include "ui/settings/dlg_pop.h"
#include "ui/settings/popup_rule_dialog.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"

namespace ferulo::ui {

// Builds a checkable command over one flag in settings_, picked by pointer to member, so the same
// code serves each of the quick settings. A stored value other than 0 counts as on: 0 becomes 1,
// while 1 or 2 becomes 0.
QAction* CMainFrame::addQuickSetting(int id, const QString& text,
                                     uint8_t app::AppSettings::*setting) {
    QAction* action = addCommand(id, text, QKeySequence(), [this, id, setting] {
        settings_.*setting = settings_.*setting ? 0 : 1;
        // The action is looked up by id because it does not exist yet when this handler is
        // created. Setting the mark from the stored flag keeps the two in step, whatever the click
        // did to the mark.
        command(id)->setChecked(settings_.*setting != 0);
    });
    action->setCheckable(true);
    action->setChecked(settings_.*setting != 0);
    return action;
}

void CMainFrame::createPopupCommands() {
    using namespace cmd;
    addCommand(kAddPopupRule, QStringLiteral("ポップアップ抑止に追加(&M)..."),
               QKeySequence(QStringLiteral("Ctrl+Alt+P")), [this] { addPopupRuleFromActiveTab(); });
    addCommand(kPopupSettings, QStringLiteral("ポップアップ抑止設定(&P)..."), QKeySequence(),
               [this] {
                   // The dialog lives on the stack and exec() blocks until it is closed, so the
                   // callback and the connection below can use this window's members directly. The
                   // callback reads the active tab at the time it is called and gives two empty
                   // strings when there is none.
                   PopupSettingsDialog dialog(
                       profileDir_, popupRules_,
                       [this] {
                           CFeruloView* view = activeView();
                           if (!view)
                               return std::make_pair(QString(), QString());
                           return std::make_pair(QString::fromStdString(view->state().title),
                                                 QString::fromStdString(view->state().url));
                       },
                       tabUrls(), this);
                   // Connected before exec(), since the signal can arrive only while the dialog
                   // runs. A tab that the newly added rule matches is then closed through the same
                   // path as any other blocked tab.
                   connect(dialog.page(), &CDlgPop::activeTabRuleAdded, this, [this] {
                       if (CChildFrame* frame = activeTab())
                           closeIfBlocked(frame);
                   });
                   dialog.exec();
               });
    addQuickSetting(kIgnoreMailTo, QStringLiteral("mailto:を無視(&A)"),
                    &app::AppSettings::bMailToNotOpen);
    addQuickSetting(kStatusBarUrlOnly, QStringLiteral("ステータスバーにURLのみ表示(&B)"),
                    &app::AppSettings::bStatusBar_URL_Only);
    addQuickSetting(kWheelClickNewTab, QStringLiteral("リンクをホイールクリックで新規タブ(&C)"),
                    &app::AppSettings::bOpenNewWindowWC);
    addQuickSetting(kClickOnlyNewWindow, QStringLiteral("クリック直後だけ新規ウインドウを開く(&H)"),
                    &app::AppSettings::bClickOpen);
    QAction* parent = addCommand(kParentDirectory, QStringLiteral("親ディレクトリへ移動(&C)"),
                                 QKeySequence(QStringLiteral("Ctrl+Alt+Up")), [this] {
                                     if (CFeruloView* view = activeView())
                                         view->goToParentDirectory();
                                 });
    Q_UNUSED(parent);
}

// Fills a rule with the active tab's title and URL as starting patterns and lets the user edit
// them. Cancelling leaves both the rules in memory and the rule file unchanged.
void CMainFrame::addPopupRuleFromActiveTab() {
    CChildFrame* frame = activeTab();
    if (!frame)
        return;
    const tab::TabState& state = frame->view()->state();
    tab::PopupRule rule;
    rule.titlePattern = state.title;
    rule.urlPattern = state.url;
    PopupRuleDialog dialog(rule, tabUrls(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The edited rule from the dialog is stored, not the prefilled one. It must be in popupRules_
    // before closeIfBlocked runs, because that check reads the rules in memory; the file append
    // keeps the rule in the profile directory.
    popupRules_.append(dialog.rule());
    tab::AppendPopupRule((profileDir_ + QLatin1Char('/') + tab::kPopupRuleFile).toStdString(),
                         dialog.rule());
    // The tab that gave the rule closes at once when it matches.
    closeIfBlocked(frame);
}

// Registers the commands first and builds the menu from them afterwards, because the menu fetches
// its actions by id. kPaste and kCut are not registered here, so they have to exist before this
// method runs.
void CMainFrame::createSelectionMenu() {
    using namespace cmd;
    addCommand(kCopyTextOnly, QStringLiteral("コピー[テキストのみ](&A)"), QKeySequence(), [this] {
        // Uses the text that showSelectionMenu stored. Without any text the clipboard keeps its
        // content, and the stored text is dropped afterwards so that a later command cannot reuse
        // an old selection.
        if (!contextText_.isEmpty())
            QApplication::clipboard()->setText(contextText_);
        contextText_.clear();
    });
    addCommand(kCopyCompatible, QStringLiteral("コピー[IE互換](&B)"), QKeySequence(),
               [this] { onPageCommand([](CFeruloView* view) { view->engine()->Copy(); }); });
    // Later parts of the program bring these; until then they show and stay disabled.
    addCommand(kSelectionSource, QStringLiteral("選択部分のソース表示(&E)"), QKeySequence(), [] {
    })->setEnabled(false);
    // Opens a tab only when the search command yields a URL. The handlers below hold their own
    // copy of this lambda, because the local variable is gone by the time a command is chosen.
    auto search = [this](int id) {
        if (auto url = frame::RunWebSearchCommand(id, contextText_.toStdString(), settings_))
            OpenUrlInNewTab(QString::fromStdString(*url), frame::kOpenLink);
        contextText_.clear();
    };
    addCommand(kSearch, QStringLiteral("検索(&F)"), QKeySequence(), [search] { search(kSearch); });
    addCommand(kDictionary, QStringLiteral("辞書(&G)"), QKeySequence(),
               [search] { search(kDictionary); });
    static const char* const kEngines[] = {"Google(&A)", "infoseek(&B)", "Yahoo!(&C)",
                                           "LYCOS(&D)",  "goo(&E)",      "excite(&F)"};
    auto* engines = new QActionGroup(this);
    // The label is found by offset, so the ids from kSearchGoogle to kSearchExcite must stay
    // consecutive and in the order of kEngines: kSearchGoogle + 2 takes "Yahoo!(&C)".
    for (int id = kSearchGoogle; id <= kSearchExcite; ++id) {
        // Choosing an engine makes it the one "検索" uses and searches with it at once.
        QAction* action = addCommand(id, QString::fromUtf8(kEngines[id - kSearchGoogle]),
                                     QKeySequence(), [search, id] { search(id); });
        action->setCheckable(true);
        // SearchIndex holds a command id, not an offset into kEngines.
        action->setChecked(settings_.SearchIndex == id);
        engines->addAction(action);
    }

    selectionMenu_ = new QMenu(this);
    for (int id : {kCopyTextOnly, kCopyCompatible, kPaste, kCut, kSelectionSource})
        selectionMenu_->addAction(command(id));
    selectionMenu_->addSeparator();
    selectionMenu_->addMenu(QStringLiteral("プラグイン(&H)"))->setEnabled(false);
    selectionMenu_->addSeparator();
    selectionMenu_->addAction(command(kSearch));
    QMenu* sites = selectionMenu_->addMenu(QStringLiteral("検索サイトの指定"));
    // The submenu shows the same QAction objects that were registered above, so their check marks
    // need no separate upkeep.
    for (int id = kSearchGoogle; id <= kSearchExcite; ++id)
        sites->addAction(command(id));
    selectionMenu_->addAction(command(kDictionary));
    ApplyMenuLook(selectionMenu_, settings_.MENU_STYLE, kContextMenuTitleBand);
}

// popup() returns at once, before the user has chosen anything, so the text has to wait in
// contextText_ for the chosen command. Showing the menu again replaces whatever an earlier,
// dismissed menu left there.
void CMainFrame::showSelectionMenu(const QString& text, const QPoint& globalPos) {
    contextText_ = text;
    selectionMenu_->popup(globalPos);
}

}  // namespace ferulo::ui
