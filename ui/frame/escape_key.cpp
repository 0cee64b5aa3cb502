#include "ui/frame/escape_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

EscapeKey::EscapeKey(const FeatureContext& context) : QObject(&context.window), context_(context) {
    qApp->installEventFilter(this);
}

bool EscapeKey::eventFilter(QObject*, QEvent* event) {
    // A shortcut is offered to the focused object first (and on to its parents while nobody
    // accepts it): accepting the offer keeps the key there.
    if (event->type() != QEvent::ShortcutOverride || event->isAccepted())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    if (takenByFocus())
        event->accept();
    return false;
}

bool EscapeKey::takenByFocus() {
    if (QApplication::activePopupWidget())
        return true;  // a menu, a drop-down list, a completion list
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    if (focus->window() != &context_.window || qobject_cast<QMenuBar*>(focus))
        return true;
    CFeruloView* view = context_.tabs.activeView();
    if (view && view->engine()->Busy()) {
        view->engine()->Stop();
        return true;
    }
    return false;
}

}  // namespace ferulo::ui
