// Keeps the tab strip in step with the tab host and turns what the user does on it (a click, a
// drag, the wheel, a tab's mouse action) into tab host calls.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class MdiTabStrip;

class TabStripBinding : public QObject {
    Q_OBJECT
public:
    explicit TabStripBinding(const FeatureContext& context);

private:
    void resync();
    void showCurrent();
    void runMouseAction(int index, int clickKind, const QPoint& globalPos);

    const FeatureContext context_;
    MdiTabStrip* strip_ = nullptr;
};

}  // namespace ferulo::ui
