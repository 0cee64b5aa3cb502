// The per-tab record. The Document window, the tab strip and the session files read it.
#pragma once

#include <string>

namespace ferulo::tab {

struct TabState {
    bool autoReload = false;
    bool navigateLock = false;
    bool domainLock = false;
    int reloadCountdown = 0;
    int reloadInterval = 0;  // seconds
    std::string title;
    std::string domain;
    std::string url;
    std::string referrer;
    std::string fileSize;
    std::string cookie;
    std::string requestLog;
    std::string ipAddress;
    std::string reloadUrl;
    int listNumber = 0;
    int dlControlFlags = 0;
    int closedByRule = 0;
};

}  // namespace ferulo::tab
