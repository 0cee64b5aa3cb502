/*
 * Builds a docking pane around one page widget and delays that widget's browser engine until
 * page() is first called. The pane is the Qt parent of both the page widget and the gripper, and
 * page() adds the engine's view to a layout without margins.
 */
#include "ui/panes/favorite_bar.h"

#include <QVBoxLayout>

#include "ui/panes/favorite_page_engine.h"
#include "ui/panes/pane_gripper.h"

namespace ferulo::ui {

CDlgFavorite::CDlgFavorite(const FeatureContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

FavoritePageEngine* CDlgFavorite::page() {
    if (!page_) {
        page_ = new FavoritePageEngine(context_, FavoritePageEngine::kNotAPopup, this);
        layout()->addWidget(page_->widget());
        // Focus given to this widget passes to the engine's view, so callers can simply focus the
        // dialog.
        setFocusProxy(page_->widget());
    }
    return page_;
}

CFavoriteBar::CFavoriteBar(const FeatureContext& context, QWidget* parent)
    : QDockWidget(QStringLiteral("Favorite"), parent),
      dialog_(new CDlgFavorite(context, this)),
      gripper_(new PaneGripper(this)) {
    setObjectName(QStringLiteral("FavoriteBar"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setWidget(dialog_);
}

}  // namespace ferulo::ui
