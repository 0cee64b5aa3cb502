// What a feature of the main window is given when it is made: the window with its places, the
// tab host, the command owner, the settings and the profile folder.
#pragma once

#include <QString>

namespace ferulo::app {
struct AppSettings;
}

namespace ferulo::ui {

class CMainFrame;
class CommandHost;
class TabHost;

struct FeatureContext {
    CMainFrame& window;
    TabHost& tabs;
    CommandHost& commands;
    app::AppSettings& settings;
    QString profileDir;
};

}  // namespace ferulo::ui
