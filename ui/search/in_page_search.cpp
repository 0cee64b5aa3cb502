#include "ui/search/in_page_search.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "core/app/app_settings.h"
#include "core/search/page_search.h"
#include "ui/app/progress_box.h"
#include "ui/app/qt_text.h"
#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/search/keyword_highlight_dialog.h"
#include "ui/search/page_markup.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
constexpr int kKeywordHighlight = 1057;
constexpr int kSearchInPage = 36288;
constexpr int kTextSearchPage = 36290;
constexpr int kEngineFindDialog = 1068;
constexpr int kShowComments = 32867;
}  // namespace

InPageSearch::InPageSearch(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    CommandHost& commands = context.commands;
    commands.add(kKeywordHighlight, QStringLiteral("キーワードハイライト(&J)..."),
                 Keys({"Ctrl+Alt+F"}), [this] { highlightKeyword(); });
    commands.add(kSearchInPage, QStringLiteral("ページ内検索"), Keys({"Ctrl+F"}),
                 [this] { searchByCtrlF(); });
    commands.add(kShowComments, QStringLiteral("コメント表示(&M)"), Keys({"Ctrl+Alt+C"}),
                 [this] { showComments(); });
    connect(&context.tabs, &TabHost::activeTabUpdated, this, &InPageSearch::updateStates);
    updateStates();
}

void InPageSearch::updateStates() {
    const bool hasPage = context_.tabs.activeView() != nullptr;
    for (int id : {kKeywordHighlight, kSearchInPage, kShowComments})
        context_.commands.action(id)->setEnabled(hasPage);
}

void InPageSearch::highlightKeyword() {
    QPointer<CFeruloView> view = context_.tabs.activeView();
    if (!view)
        return;
    KeywordHighlightDialog dialog(&context_.window);
    if (dialog.exec() != QDialog::Accepted || !view)
        return;
    const QString text = dialog.text();
    QPointer<ProgressBox> box = ShowProgressFor(
        view, context_.profileDir, QStringLiteral("テキスト検索中・・・"), &context_.window);
    QPointer<QWidget> window(&context_.window);
    HighlightAll(view, text, 0, QtText(search::kSearchMarkerStyle), QtText(search::kSearchMarkerId),
                 [box, window, text](int count) {
                     delete box;
                     // Not from inside the engine's answer: the message waits for the user.
                     QTimer::singleShot(0, window, [window, text, count] {
                         QMessageBox::information(
                             window, QStringLiteral("Ferulo"),
                             QString::fromStdString(
                                 search::HighlightResultMessage(count, text.toStdString())));
                     });
                 });
}

void InPageSearch::searchByCtrlF() {
    CommandHost& commands = context_.commands;
    switch (context_.settings.CtrlF) {
        case 0:
            // The text-search page is not there yet in every build: the engine's find then.
            if (QAction* page = commands.action(kTextSearchPage); page->isEnabled())
                page->trigger();
            else
                commands.action(cmd::kFind)->trigger();
            break;
        case 1:
            commands.action(kEngineFindDialog)->trigger();
            break;
        case 2:
            commands.action(kKeywordHighlight)->trigger();
            break;
        default:
            break;
    }
}

void InPageSearch::showComments() {
    CFeruloView* view = context_.tabs.activeView();
    if (!view)
        return;
    QPointer<ProgressBox> box = ShowProgressFor(
        view, context_.profileDir, QStringLiteral("コメント更新中・・・"), &context_.window);
    ShowComments(view, QtText(search::kCommentMarkerStyle), QtText(search::kCommentMarkerId),
                 [box](int) { delete box; });
}

}  // namespace ferulo::ui
