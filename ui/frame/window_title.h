// The main window's title follows the active tab.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class WindowTitle : public QObject {
    Q_OBJECT
public:
    explicit WindowTitle(const FeatureContext& context);
};

}  // namespace ferulo::ui
