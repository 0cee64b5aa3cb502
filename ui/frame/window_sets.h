// Saving the open tabs as a window set and opening a set again (the saved one or the one left at
// the last exit), adding the page to the start-up list, and the switch for several instances.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"
#include "ui/settings/url_completion.h"

namespace ferulo::ui {

class WindowSets : public QObject {
    Q_OBJECT
public:
    // The start-up URL dialog completes from `completion`.
    WindowSets(const FeatureContext& context, UrlCompletion completion);

private:
    void save();
    void restore(const char* fileName, const QString& question);
    void addStartUpUrl();
    void toggleSeveralInstances();

    const FeatureContext context_;
    const UrlCompletion completion_;
};

}  // namespace ferulo::ui
