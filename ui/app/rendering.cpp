#include "ui/app/rendering.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace ferulo::ui {

namespace {
bool HasRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().starts_with("renderD"))
            return true;
    }
    return false;
}

bool EnvIs(const char* name, std::string_view value) {
    const char* v = std::getenv(name);
    return v != nullptr && value == v;
}
}  // namespace

bool PreferSoftwareRendering() {
    if (EnvIs("FERULO_RENDERING", "software"))
        return true;
    if (EnvIs("FERULO_RENDERING", "hardware"))
        return false;
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced != nullptr && *forced != '\0' && std::strcmp(forced, "0") != 0)
        return true;
    if (EnvIs("GALLIUM_DRIVER", "llvmpipe") || EnvIs("GALLIUM_DRIVER", "softpipe"))
        return true;
    return !HasRenderNode();
}

void AddEngineFlag(const char* flag) {
    const char* current = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    std::string flags = current ? current : "";
    std::string_view rest = flags;
    while (!rest.empty()) {
        const auto space = rest.find(' ');
        if (rest.substr(0, space) == flag)
            return;
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    if (!flags.empty())
        flags += ' ';
    if (std::string_view(flag).find(' ') != std::string_view::npos)
        ((flags += '"') += flag) += '"';
    else
        flags += flag;
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

void UseSoftwareRendering() {
    ::setenv("QT_QUICK_BACKEND", "software", 0);
    AddEngineFlag("--disable-gpu");
}

}  // namespace ferulo::ui
