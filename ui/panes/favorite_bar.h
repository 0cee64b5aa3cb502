// The Favorite window: a docking pane titled "Favorite" whose one page, CDlgFavorite, shows the
// Favorite folder's pages in an engine of its own.
#pragma once

#include <QDockWidget>
#include <QWidget>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class FavoritePageEngine;
class PaneGripper;

class CDlgFavorite : public QWidget {
    Q_OBJECT
public:
    CDlgFavorite(const FeatureContext& context, QWidget* parent);
    // Made on first use: a pane that never shows costs no engine.
    FavoritePageEngine* page();

private:
    const FeatureContext context_;
    FavoritePageEngine* page_ = nullptr;
};

class CFavoriteBar : public QDockWidget {
    Q_OBJECT
public:
    CFavoriteBar(const FeatureContext& context, QWidget* parent);
    CDlgFavorite* dialog() const { return dialog_; }
    PaneGripper* gripper() const { return gripper_; }

private:
    CDlgFavorite* dialog_;
    PaneGripper* gripper_;
};

}  // namespace ferulo::ui
