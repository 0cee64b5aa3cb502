// The active tab's content switches: images, sounds, videos, scripts, Java, ActiveX, the cache
// and dialogs, with their check marks.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class ContentSwitches : public QObject {
    Q_OBJECT
public:
    explicit ContentSwitches(const FeatureContext& context);

private:
    void updateStates();

    const FeatureContext context_;
};

}  // namespace ferulo::ui
