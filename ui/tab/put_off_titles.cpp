/*
 * Listens for tab lifecycle changes and gives a tab that is put off and still untitled the title
 * the history store last had for its address.
 */
#include "ui/tab/put_off_titles.h"

#include "core/app/history_store.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

PutOffTitles::PutOffTitles(const FeatureContext& context, const app::HistoryStore* history)
    : QObject(&context.window) {
    // A null store makes no connection, so the lambda can use the pointer unchecked.
    if (!history)
        return;
    connect(&context.tabs, &TabHost::tabLifecycleChanged, this, [history](CChildFrame* tab) {
        CFeruloView* view = tab->view();
        if (!view->loadPutOff() || !view->state().title.empty())
            return;
        const std::string title = history->LastTitleOf(view->state().url);
        if (!title.empty())
            view->setTitleWhilePutOff(QString::fromStdString(title));
    });
}

}  // namespace ferulo::ui
