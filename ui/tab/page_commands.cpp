#include "ui/tab/page_commands.h"

#include <QAction>
#include <QMenu>

#include "core/frame/command_table.h"
#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
// Enabled while there is a page to act on.
constexpr int kPageCommands[] = {cmd::kStop,      cmd::kReload,       cmd::kHome,      cmd::kSaveAs,
                                 cmd::kPageSetup, cmd::kPrintPreview, cmd::kPrint,     cmd::kCut,
                                 cmd::kCopy,      cmd::kPaste,        cmd::kSelectAll, cmd::kFind,
                                 cmd::kViewSource};
}  // namespace

PageCommands::PageCommands(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    CommandHost& commands = context.commands;
    auto page = [this](void (BrowserEngine::*op)()) {
        return [this, op] {
            if (CFeruloView* view = context_.tabs.activeView())
                (view->engine()->*op)();
        };
    };
    commands.add(cmd::kBack, QStringLiteral("戻る"), Keys({"Alt+Left"}),
                 page(&BrowserEngine::GoBack));
    commands.add(cmd::kForward, QStringLiteral("進む"), Keys({"Alt+Right"}),
                 page(&BrowserEngine::GoForward));
    commands.add(cmd::kStop, QStringLiteral("中止"), page(&BrowserEngine::Stop));
    commands.add(cmd::kReload, QStringLiteral("更新"), Keys({"F5"}), page(&BrowserEngine::Refresh));
    commands.add(cmd::kHome, QStringLiteral("ホーム"), Keys({"Alt+Home"}),
                 page(&BrowserEngine::GoHome));
    commands.add(cmd::kSaveAs, QStringLiteral("名前を付けて保存(&J)..."),
                 page(&BrowserEngine::SaveAs));
    commands.add(cmd::kPageSetup, QStringLiteral("ページ設定(&G)..."),
                 page(&BrowserEngine::PageSetup));
    commands.add(cmd::kPrintPreview, QStringLiteral("印刷プレビュー(&H)"), Keys({"Ctrl+Shift+P"}),
                 page(&BrowserEngine::PrintPreview));
    commands.add(cmd::kPrint, QStringLiteral("印刷(&I)"), Keys({"Ctrl+P"}),
                 page(&BrowserEngine::Print));
    commands.add(cmd::kCut, QStringLiteral("切り取り(&B)"), page(&BrowserEngine::Cut));
    commands.add(cmd::kCopy, QStringLiteral("コピー[IE互換](&D)"), page(&BrowserEngine::Copy));
    commands.add(cmd::kPaste, QStringLiteral("貼り付け(&E)"), page(&BrowserEngine::Paste));
    commands.add(cmd::kSelectAll, QStringLiteral("全て選択(&F)"), page(&BrowserEngine::SelectAll));
    commands.add(cmd::kFind, QStringLiteral("このページの検索(&G)..."),
                 page(&BrowserEngine::ShowFindDialog));
    commands.add(cmd::kViewSource, QStringLiteral("ソース表示(&K)"), Keys({"Ctrl+Alt+V"}),
                 page(&BrowserEngine::ViewSource));
    commands.add(cmd::kInternetOptions, QStringLiteral("インターネットオプション(&C)..."), [this] {
        if (CFeruloView* view = context_.tabs.activeView()) {
            view->engine()->ShowInternetOptions();
        } else {
            BrowserEngine::ShowInternetOptionsFor(&context_.window);
        }
    });
    commands.add(cmd::kParentDirectory, QStringLiteral("親ディレクトリへ移動(&C)"),
                 Keys({"Ctrl+Alt+Up"}), [this] {
                     if (CFeruloView* view = context_.tabs.activeView())
                         view->goToParentDirectory();
                 });
    commands.setDropDownFiller(cmd::kBack, [this](QMenu* menu) { fillTravelMenu(menu, true); });
    commands.setDropDownFiller(cmd::kForward, [this](QMenu* menu) { fillTravelMenu(menu, false); });

    connect(&context.tabs, &TabHost::activeTabUpdated, this, &PageCommands::updateStates);
    updateStates();
}

void PageCommands::updateStates() {
    CommandHost& commands = context_.commands;
    CFeruloView* view = context_.tabs.activeView();
    for (int id : kPageCommands)
        commands.action(id)->setEnabled(view != nullptr);
    commands.action(cmd::kBack)->setEnabled(view && !view->engine()->BackEntries().isEmpty());
    commands.action(cmd::kForward)->setEnabled(view && !view->engine()->ForwardEntries().isEmpty());
}

void PageCommands::fillTravelMenu(QMenu* menu, bool back) {
    menu->clear();
    CFeruloView* view = context_.tabs.activeView();
    if (!view)
        return;
    const auto entries = back ? view->engine()->BackEntries() : view->engine()->ForwardEntries();
    for (int i = 0; i < entries.size() && i <= frame::kBackStepLast - frame::kBackStepFirst; ++i) {
        const QString title = entries[i].title.isEmpty() ? entries[i].url : entries[i].title;
        QAction* step = menu->addAction(title);
        const int offset = back ? -(i + 1) : i + 1;
        connect(step, &QAction::triggered, this, [this, offset] {
            if (CFeruloView* v = context_.tabs.activeView())
                v->engine()->GoToTravelEntry(offset);
        });
    }
}

}  // namespace ferulo::ui
