// What every tab of a main window reads: the settings, the popup rules and the Favorites folder.
#pragma once

#include <QString>

namespace ferulo::app {
struct AppSettings;
}
namespace ferulo::tab {
class PopupRules;
}

namespace ferulo::ui {

struct TabEnvironment {
    const app::AppSettings& settings;
    const tab::PopupRules& popupRules;
    QString favoritesFolder;
};

}  // namespace ferulo::ui
