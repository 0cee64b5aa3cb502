/*
 * Opens the favorite pages as floating windows in answer to commands, one slot per page. open()
 * turns a command into a slot and then either brings the existing popup forward or calls make(),
 * which replaces whatever the slot holds. Commands that remake their popup first ask the active
 * tab for its selected text, and the popup appears only when the answer arrives. The slots are
 * guarded pointers, so a popup destroyed elsewhere leaves its slot empty and is made again next
 * time.
 */
#include "ui/panes/favorite_popups.h"

#include <QAction>
#include <QPointer>
#include <QToolBar>

#include "core/app/app_settings.h"
#include "ui/frame/command_host.h"
#include "ui/frame/main_frame.h"
#include "ui/panes/dlg_favorite_popup.h"
#include "ui/panes/favorite_page_engine.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/page_scripts.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
// Also one of the commands below; anchor() uses it to find the toolbar button that popups open
// under.
constexpr int kBookmarkButton = 36039;
constexpr int kCommands[] = {36037, 36039, 36290, 1080, 1081, 1082, 1083,
                             1084,  1085,  1086,  1087, 1088, 1089};
}  // namespace

FavoritePopups::FavoritePopups(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    for (int id : kCommands)
        context.commands.add(id, QString(), [this, id] { open(id); });
}

// An index outside the slots, such as -1, gives null, as does an empty slot.
CDlgFavoritePopup* FavoritePopups::popup(int pageIndex) const {
    return pageIndex >= 0 && pageIndex < panes::kPopupPageCount ? slots_[pageIndex].data()
                                                                : nullptr;
}

void FavoritePopups::open(int commandId) {
    const std::optional<int> index = panes::PopupIndexForCommand(commandId);
    if (!index)
        return;
    if (panes::RemakesPopup(commandId)) {
        CFeruloView* view = context_.tabs.activeView();
        if (!view) {
            make(commandId, *index, QString());
            return;
        }
        // The script answers later, when this object may be gone; the guarded pointer turns a late
        // answer into nothing.
        QPointer<FavoritePopups> self(this);
        view->engine()->RunProgramScript(
            page_scripts::ReadSelection(page_scripts::SelectionAs::Text),
            [self, commandId, index](const QVariant& text) {
                if (self)
                    self->make(commandId, *index, text.toString());
            });
        return;
    }
    // The popup may be minimized, rolled up or behind other windows, so each state is undone
    // before it takes the focus.
    if (CDlgFavoritePopup* shown = slots_[*index]) {
        shown->showNormal();
        shown->unroll();
        shown->raise();
        shown->activateWindow();
        shown->setFocus();
        if (panes::ReloadsShownPopup(commandId))
            shown->page()->engine()->Refresh();
        return;
    }
    make(commandId, *index, QString());
}

// Deleting first keeps one popup per slot; for an empty slot the delete does nothing. The
// selection is stored before show(), so it is there when the popup appears.
void FavoritePopups::make(int commandId, int pageIndex, const QString& selection) {
    delete slots_[pageIndex].data();
    auto* popup = new CDlgFavoritePopup(context_, pageIndex, &context_.window);
    popup->setPendingSelection(selection);
    slots_[pageIndex] = popup;
    const bool newStyle = context_.settings.bPopUpNewStyle != 0;
    const QPoint under = anchor();
    panes::Point origin = panes::PopupOrigin({under.x(), under.y()}, pageIndex, newStyle);
    // Replaces the origin computed above. It needs the popup's own width and height, which is why
    // the popup is created before its position is chosen.
    if (panes::CentresPopup(commandId)) {
        const QRect window = context_.window.frameGeometry();
        origin = panes::CentreIn(window.x(), window.y(), window.width(), window.height(),
                                 popup->width(), popup->height());
    }
    popup->move(origin.x, origin.y);
    popup->show();
    popup->activateWindow();
}

// Takes the first toolbar that shows the button. For a button 24 pixels high whose top-left corner
// is at (100, 50) on the screen, the result is (100, 74). Toolbars without the action, or where it
// is not visible, are passed over.
QPoint FavoritePopups::anchor() const {
    // Under the favorites button of the toolbar, or under the window's top-left corner.
    QAction* button = context_.commands.action(kBookmarkButton);
    for (QToolBar* bar : context_.window.findChildren<QToolBar*>()) {
        QWidget* widget = bar->widgetForAction(button);
        if (widget && widget->isVisible())
            return widget->mapToGlobal(QPoint(0, widget->height()));
    }
    return context_.window.mapToGlobal(QPoint(0, 0));
}

}  // namespace ferulo::ui
