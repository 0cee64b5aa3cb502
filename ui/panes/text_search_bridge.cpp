/*
 * Takes the posts of a search page to the tabs and sends the results back through callPage_. Op 1
 * starts a new search, op 2 finds the searched tab by its number and walks from hit to hit with
 * step(). position_ ties the two together: a finished search or move leaves its stopping place
 * there, and the next move sets out from it. The engine answers through callbacks, possibly after
 * the tab or the bridge has gone, so these hold guarded pointers.
 */
#include "ui/panes/text_search_bridge.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "core/panes/text_search_bridge.h"
#include "ui/app/progress_box.h"
#include "ui/app/qt_text.h"
#include "ui/frame/main_frame.h"
#include "ui/search/page_markup.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
constexpr char kHandleProperty[] = "ferulo.searchHandle";

// Text that is no whole number, or one too large for an int, counts as 0: " 12 " gives 12, "12a"
// gives 0.
int Number(const std::string& text) {
    bool ok = false;
    const int value = QString::fromStdString(text).trimmed().toInt(&ok);
    return ok ? value : 0;
}
}  // namespace

TextSearchBridge::TextSearchBridge(const FeatureContext& context, PageCaller callPage,
                                   std::function<void()> focusPage, QObject* parent)
    : QObject(parent),
      context_(context),
      callPage_(std::move(callPage)),
      focusPage_(std::move(focusPage)) {}

// The number is stored on the tab itself, so every bridge sees the same one for as long as the tab
// lives. The counter is raised before use: the first tab asked gets 1001, the next 1002.
QString TextSearchBridge::handleOf(CChildFrame* tab) {
    static qulonglong next = 1000;
    QVariant handle = tab->property(kHandleProperty);
    if (!handle.isValid()) {
        handle = ++next;
        tab->setProperty(kHandleProperty, handle);
    }
    return QString::number(handle.toULongLong());
}

void TextSearchBridge::handle(const panes::TextSearchPost& post) {
    if (post.op == "1")
        search(QString::fromStdString(post.text));
    else if (post.op == "2")
        move(post);
}

void TextSearchBridge::search(const QString& text) {
    QPointer<CFeruloView> view = context_.tabs.activeView();
    CChildFrame* tab = context_.tabs.activeTab();
    if (!view || !tab)
        return;
    QPointer<ProgressBox> boxGuard = ShowProgressFor(
        view, context_.profileDir, QStringLiteral("テキスト検索中・・・"), &context_.window);
    // Both places are cleared before the engine starts, so a search that is stopped leaves none
    // over from the one before.
    position_ = {};
    view->searchState().position = {};
    const QString handle = handleOf(tab);
    QPointer<TextSearchBridge> self(this);
    // The common end of a search with hits and one without. The progress box goes first, even when
    // the bridge or the view no longer exists.
    auto answer = [self, view, boxGuard, text, handle](int count) {
        delete boxGuard.data();
        if (!self || !view)
            return;
        const std::string url = view->engine()->LocationURL().toStdString();
        PageCalls calls;
        for (const auto& [function, argument] :
             panes::NewSearchAnswers(count, view->searchState().contextList, text.toStdString(),
                                     url, handle.toStdString()))
            calls.emplace_back(QtText(function), QtText(argument));
        // One run in the page: the answers arrive together and in their order.
        self->callPage_(calls);
        self->focusPage();
    };
    HighlightAll(view, text, 0, QtText(search::kSearchMarkerStyle), QtText(search::kSearchMarkerId),
                 [self, view, boxGuard, text, answer](int count) {
                     if (!self || !view) {
                         delete boxGuard.data();
                         return;
                     }
                     // A negative count means the search was stopped. The user is told, but the
                     // page gets no answer and focusPage() is not run.
                     if (count < 0) {
                         delete boxGuard.data();
                         // Not from inside the engine's answer: the box waits for the user.
                         QTimer::singleShot(0, self, [self] {
                             QMessageBox::information(&self->context_.window,
                                                      QStringLiteral("Ferulo"),
                                                      QStringLiteral("検索を中止しました"));
                         });
                         return;
                     }
                     // There is no hit to step to, but the page still needs its answers, with a
                     // count of 0.
                     if (count == 0) {
                         answer(0);
                         return;
                     }
                     FindNextMatch(view, text, true, true, [self, view, count, answer](bool) {
                         if (self && view)
                             self->position_ = view->searchState().position;
                         answer(count);
                     });
                 });
}

void TextSearchBridge::move(const panes::TextSearchPost& post) {
    CChildFrame* searched = nullptr;
    const QString handle = QString::fromStdString(post.hwnd).trimmed();
    for (CChildFrame* tab : context_.tabs.tabs()) {
        // The property is tested first because handleOf() would give a number to a tab that has
        // none yet.
        if (tab->property(kHandleProperty).isValid() && handleOf(tab) == handle) {
            searched = tab;
            break;
        }
    }
    if (!searched)
        return;
    if (searched != context_.tabs.activeTab())
        context_.tabs.activate(searched);
    // Activating may have changed the view, so it is fetched only now. If it shows another address
    // than the one searched, the hit numbers no longer apply and the post is dropped without an
    // answer.
    CFeruloView* view = context_.tabs.activeView();
    if (!view || view->engine()->LocationURL().toStdString() != post.url)
        return;
    // Another bridge may have stepped through the same view since, so this bridge's own place is
    // put back before the first step.
    view->searchState().position = position_;
    const int target = Number(post.textres);
    const panes::MovePlan plan = panes::PlanMove(target, Number(post.nowpos));
    step(view, QString::fromStdString(post.text), plan.steps, plan.forward, target);
}

// One step at a time: each starts where the one before stopped.
void TextSearchBridge::step(QPointer<CFeruloView> view, const QString& text, int stepsLeft,
                            bool forward, int answer) {
    if (!view)
        return;
    // Reached at once when the plan has no steps; the page is then still told its target.
    if (stepsLeft <= 0) {
        position_ = view->searchState().position;
        callPage_({{QStringLiteral("SetNowPos"), QString::number(answer)}});
        focusPage();
        return;
    }
    QPointer<TextSearchBridge> self(this);
    // Only the last step passes true as the fourth argument: with three steps left the calls pass
    // false, false, true.
    FindNextMatch(view, text, forward, stepsLeft == 1,
                  [self, view, text, stepsLeft, forward, answer](bool) {
                      if (self)
                          self->step(view, text, stepsLeft - 1, forward, answer);
                  });
}

void TextSearchBridge::focusPage() {
    if (focusPage_)
        focusPage_();
}

}  // namespace ferulo::ui
