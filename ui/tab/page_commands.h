// The commands that act on the active tab's page: travel, stop and reload, home, saving and
// printing, editing, find, source and the engine's options.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

class QMenu;

namespace ferulo::ui {

class CFeruloView;

class PageCommands : public QObject {
    Q_OBJECT
public:
    explicit PageCommands(const FeatureContext& context);

private:
    void updateStates();
    void fillTravelMenu(QMenu* menu, bool back);

    const FeatureContext context_;
};

}  // namespace ferulo::ui
