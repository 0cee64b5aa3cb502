// The active tab's own switches: auto reload and its interval, the navigate and domain locks,
// and the text size.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class TabSwitches : public QObject {
    Q_OBJECT
public:
    explicit TabSwitches(const FeatureContext& context);

private:
    void setAutoReloadChoice(int command);
    void updateStates();

    const FeatureContext context_;
};

}  // namespace ferulo::ui
