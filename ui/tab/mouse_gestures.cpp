#include "ui/tab/mouse_gestures.h"

#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include "core/tab/mouse_gesture.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/page_gesture_filter.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

MouseGestures::MouseGestures(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    connect(&context.tabs, &TabHost::tabRegistered, this, [this](CChildFrame* tab) { watch(tab); });
    for (CChildFrame* tab : context.tabs.tabs())
        watch(tab);
}

void MouseGestures::watch(CChildFrame* tab) {
    CFeruloView* view = tab->view();
    if (!view)
        return;
    auto* filter = new PageGestureFilter(view->engine()->widget(), context_.settings);
    connect(filter, &PageGestureFilter::statusTextChanged, this,
            [this](const QString& text) { context_.window.statusBar()->showMessage(text); });
    QPointer<CChildFrame> target(tab);
    connect(filter, &PageGestureFilter::actionRequested, this,
            [this, target](int action, Qt::KeyboardModifiers modifiers) {
                // After the mouse event is done with: an action may close the page it came from.
                QTimer::singleShot(0, this, [this, target, action, modifiers] {
                    if (target && target->view())
                        run(target, action, modifiers);
                });
            });
}

void MouseGestures::run(CChildFrame* tab, int action, Qt::KeyboardModifiers modifiers) {
    CFeruloView* view = tab->view();
    BrowserEngine* engine = view->engine();
    TabHost& tabs = context_.tabs;
    switch (action) {
        case tab::kGestureBack:
            engine->GoBack();
            break;
        case tab::kGestureForward:
            engine->GoForward();
            break;
        case tab::kGestureRefresh:
            engine->Refresh2((modifiers & Qt::ControlModifier) ? BrowserEngine::kRefreshCompletely
                                                               : 0);
            break;
        case tab::kGestureParentDirectory:
            view->goToParentDirectory();
            break;
        case tab::kGesturePreviousTab:
            tabs.activate(tabs.neighbour(tab, -1));
            break;
        case tab::kGestureNextTab:
            tabs.activate(tabs.neighbour(tab, 1));
            break;
        case tab::kGestureClose:
            engine->Stop();
            tab->close();
            break;
        default:
            break;
    }
}

}  // namespace ferulo::ui
