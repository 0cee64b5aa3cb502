// The way the program reaches the network, chosen from the proxy menus: the desktop's proxy
// settings (from the next start), a direct connection, or an entry of the user's proxy list in
// "Proxy.ini". Direct and proxy take effect at once for every tab.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "core/frame/proxy_settings.h"
#include "ui/frame/feature_context.h"

namespace ferulo::ui {

class ProxyChoice : public QObject {
    Q_OBJECT
public:
    explicit ProxyChoice(const FeatureContext& context);

private:
    void chooseDesktopSettings();
    void chooseDirect();
    void chooseProxy();
    void chooseEntry(int index);
    void useProxy(app::ProfileFile file);
    // The entry commands the menus show after the mode commands, in list order.
    std::vector<int> entryCommands();
    void passChangeToEngine();
    // Writes the mode into `file` as read and saves it: one write for the mode and the entry.
    void writeMode(frame::ProxyMode mode, app::ProfileFile file);
    void showMode();
    QString filePath() const;
    app::ProfileFile readFile() const;

    FeatureContext context_;
    frame::ProxyMode mode_ = frame::ProxyMode::System;
    int registeredEntries_ = 0;
};

}  // namespace ferulo::ui
