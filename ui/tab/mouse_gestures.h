// Mouse gestures over every tab's page: the strokes, rockers and double click run the actions the
// settings give them, on the tab they were made on, and the strokes show in the status bar.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class CChildFrame;

class MouseGestures : public QObject {
    Q_OBJECT
public:
    explicit MouseGestures(const FeatureContext& context);

private:
    void watch(CChildFrame* tab);
    void run(CChildFrame* tab, int action, Qt::KeyboardModifiers modifiers);

    const FeatureContext context_;
};

}  // namespace ferulo::ui
