// What the text-search page asks of the program, carried out on the active tab: a new search
// marks every hit and selects the first, a move steps to the hit the page names. The answers go
// back to the page through its functions. One bridge per pane or popup: each remembers where its
// own last step stopped.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "core/search/page_search.h"
#include "ui/frame/feature_context.h"

namespace ferulo::panes {
struct TextSearchPost;
}

namespace ferulo::ui {

class CChildFrame;
class CFeruloView;

class TextSearchBridge : public QObject {
    Q_OBJECT
public:
    // Calls page functions, each with one text, in order in the search page(s) of the pane.
    using PageCalls = std::vector<std::pair<QString, QString>>;
    using PageCaller = std::function<void(const PageCalls& calls)>;

    // `focusPage` runs when an answer is complete (the popup takes the keyboard back); may be
    // empty.
    TextSearchBridge(const FeatureContext& context, PageCaller callPage,
                     std::function<void()> focusPage, QObject* parent);

    void handle(const panes::TextSearchPost& post);

    // The number by which the page names a tab; unique for the program's run.
    static QString handleOf(CChildFrame* tab);

private:
    void search(const QString& text);
    void move(const panes::TextSearchPost& post);
    void step(QPointer<CFeruloView> view, const QString& text, int stepsLeft, bool forward,
              int answer);
    void focusPage();

    const FeatureContext context_;
    PageCaller callPage_;
    std::function<void()> focusPage_;
    search::SearchPosition position_;
};

}  // namespace ferulo::ui
