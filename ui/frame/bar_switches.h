// The switches of the bars: toolbar, address, Go button, animation and status bar.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class BarSwitches : public QObject {
    Q_OBJECT
public:
    explicit BarSwitches(const FeatureContext& context);

private:
    void apply();

    const FeatureContext context_;
    bool goBandShown_ = true;  // kept only in the band layout, not in the settings
};

}  // namespace ferulo::ui
