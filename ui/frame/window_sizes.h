// Fixed or chosen sizes for the active tab window and the main window. Sizes are those of the
// restored window: a maximised window is restored to the new size.
#pragma once

#include <QObject>
#include <QSize>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class WindowSizes : public QObject {
    Q_OBJECT
public:
    explicit WindowSizes(const FeatureContext& context);

private:
    // At the top-left corner of the tab area, in normal state.
    void sizeTab(QSize size);
    // The size dialog; the window keeps its top-left corner.
    void askTabSize();
    // At the top-left corner of the screen's free area, in normal state.
    void sizeMainWindow(QSize size);
    void askMainWindowSize();

    const FeatureContext context_;
};

}  // namespace ferulo::ui
