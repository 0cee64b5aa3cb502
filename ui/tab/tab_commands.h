// The commands on tabs as a whole: new tabs, closing, switching, arranging the tab windows,
// going to an address, copying a tab's address or title, stopping or reloading them all.
#pragma once

#include <QObject>

#include "ui/frame/feature_context.h"
#include "ui/settings/url_completion.h"

namespace ferulo::ui {

class TabCommands : public QObject {
    Q_OBJECT
public:
    // The address dialog of "移動" completes from `completion`.
    TabCommands(const FeatureContext& context, UrlCompletion completion);

private:
    void openNewPage(int command);
    void closeAll();
    void goTo();
    // Cascaded, or tiled side by side or one above the other.
    void arrange(bool cascade, bool sideBySide);
    void updateStates();

    const FeatureContext context_;
    const UrlCompletion completion_;
};

}  // namespace ferulo::ui
