#include "ui/panes/favorite_bar.h"

#include <QVBoxLayout>

#include "ui/panes/favorite_page_engine.h"
#include "ui/panes/pane_gripper.h"

namespace ferulo::ui {

CDlgFavorite::CDlgFavorite(const FeatureContext& context, QWidget* parent)
    : QWidget(parent),
      page_(new FavoritePageEngine(context, FavoritePageEngine::kNotAPopup, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_->widget());
    setFocusProxy(page_->widget());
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
