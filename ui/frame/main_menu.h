// The menu bar: the menu without tabs or the one with them, as tabs come and go, and the list of
// tab windows at the end of the window menu.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

class QMenu;

namespace ferulo::ui {

class MainMenu : public QObject {
    Q_OBJECT
public:
    explicit MainMenu(const FeatureContext& context);

private:
    void update();
    void listTabs(QMenu* windowMenu);

    const FeatureContext context_;
    int menuId_ = 0;
};

}  // namespace ferulo::ui
