/*
 * Registers the copy and search commands and pops them up as a menu when TabHost reports a
 * selection. The text travels through TabHost's contextText(): show() stores it before the menu
 * opens, the chosen command reads it, and the text-only copy and search() empty it afterwards. The
 * site commands form one exclusive group, checked at the start from SearchIndex.
 */
#include "ui/tab/selection_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "core/app/app_settings.h"
#include "core/frame/menu_data.h"
#include "core/frame/tab_activation.h"
#include "core/frame/web_search.h"
#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/frame/menu_look.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
// Indexed by command id minus kSearchGoogle, so the order must follow the ids up to kSearchExcite.
const char* const kEngines[] = {"Google(&A)", "infoseek(&B)", "Yahoo!(&C)",
                                "LYCOS(&D)",  "goo(&E)",      "excite(&F)"};
}

SelectionMenu::SelectionMenu(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    CommandHost& commands = context.commands;
    commands.add(cmd::kCopyTextOnly, QStringLiteral("コピー[テキストのみ](&A)"), [this] {
        if (!context_.tabs.contextText().isEmpty())
            QApplication::clipboard()->setText(context_.tabs.contextText());
        context_.tabs.contextText().clear();
    });
    // Leaves the copying to the active view's engine and does not touch contextText().
    commands.add(cmd::kCopyCompatible, QStringLiteral("コピー[IE互換](&B)"), [this] {
        if (CFeruloView* view = context_.tabs.activeView())
            view->engine()->Copy();
    });
    commands.add(cmd::kSearch, QStringLiteral("検索(&F)"), [this] { search(cmd::kSearch); });
    commands.add(cmd::kDictionary, QStringLiteral("辞書(&G)"),
                 [this] { search(cmd::kDictionary); });
    auto* engines = new QActionGroup(this);
    for (int id = cmd::kSearchGoogle; id <= cmd::kSearchExcite; ++id) {
        // Choosing a site makes it the one "検索" uses and searches with it at once.
        QAction* action = commands.add(id, QString::fromUtf8(kEngines[id - cmd::kSearchGoogle]),
                                       [this, id] { search(id); });
        action->setCheckable(true);
        // SearchIndex is compared with the command id itself, not with a position from 0.
        action->setChecked(context.settings.SearchIndex == id);
        engines->addAction(action);
    }
    connect(&context.tabs, &TabHost::selectionMenuRequested, this, &SelectionMenu::show);
}

void SelectionMenu::show(const QString& text, const QPoint& globalPos) {
    // Built at the first request and reused, so MENU_STYLE is applied only then.
    if (!menu_) {
        menu_ = context_.commands.buildMenu(frame::kSelectionMenu, &context_.window);
        ApplyMenuLook(menu_, context_.settings.MENU_STYLE, kContextMenuTitleBand);
    }
    context_.tabs.contextText() = text;
    menu_->popup(globalPos);
}

void SelectionMenu::search(int command) {
    // Without a resulting address no tab opens, but the text is cleared all the same.
    if (auto url = frame::RunWebSearchCommand(command, context_.tabs.contextText().toStdString(),
                                              context_.settings))
        context_.tabs.OpenUrlInNewTab(QString::fromStdString(*url), frame::kOpenLink);
    context_.tabs.contextText().clear();
}

}  // namespace ferulo::ui
