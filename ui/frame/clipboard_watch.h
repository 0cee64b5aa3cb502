// Opens every URL copied to the clipboard in a new tab while the quick setting bClipBordCheck
// is on. Only the clipboard counts, never the X selection that marking text fills.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class ClipboardWatch : public QObject {
    Q_OBJECT
public:
    explicit ClipboardWatch(const FeatureContext& context);

private:
    void clipboardChanged();

    const FeatureContext context_;
};

}  // namespace ferulo::ui
