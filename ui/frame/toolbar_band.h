// The band of toolbar buttons: its layout comes from "toolbar.dat", the user arranges it in the
// customise dialog, and it is written back when the window layout is.
#pragma once

#include <QObject>
#include <vector>

#include "ui/frame/feature_context.h"

class QToolBar;

namespace ferulo::ui {

class ToolbarBand : public QObject {
    Q_OBJECT
public:
    explicit ToolbarBand(const FeatureContext& context);

private:
    void customize();
    void save() const;

    const FeatureContext context_;
    QToolBar* bar_ = nullptr;
    std::vector<int> layout_;
    // A file there that could not be read is kept as it is until the user arranges the buttons.
    bool keepStoredFile_ = false;
};

}  // namespace ferulo::ui
