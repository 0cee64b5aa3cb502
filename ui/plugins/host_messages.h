// The host side of the plug-in messages 38000-38007: a FeruloHost whose send answers them from the
// tabs, the settings and the document of the plug-in run. Texts go out in code page 932 and live
// in scratch texts of this object until the next message of the same kind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/ferulo_plugin.h"

namespace ferulo::app {
struct AppSettings;
}

namespace ferulo::ui {

class TabHost;

class HostMessages {
public:
    // `document` answers 38006: the active tab's document, or null.
    HostMessages(TabHost& tabs, const app::AppSettings& settings,
                 std::function<const FeruloDocument*()> document);
    HostMessages(const HostMessages&) = delete;
    HostMessages& operator=(const HostMessages&) = delete;

    // What a plug-in is handed as the main window.
    FeruloHost* host() { return &host_; }

    intptr_t answer(uint32_t message, intptr_t lparam);

private:
    static intptr_t Send(FeruloHost* host, uint32_t message, uintptr_t wparam, intptr_t lparam);
    const char* keep(std::string& scratch, const std::string& utf8);

    TabHost& tabs_;
    const app::AppSettings& settings_;
    std::function<const FeruloDocument*()> document_;
    FeruloHost host_{};
    std::string activeUrl_;
    std::string activeTitle_;
    std::string rowText_;  // 38004 and 38005 share it
};

}  // namespace ferulo::ui
