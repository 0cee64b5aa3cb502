#include "ui/app/rendering.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace ferulo::ui {

namespace {
bool HasRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    }
    return false;
}
}  // namespace

bool PreferSoftwareRendering() {
    if (const char* choice = std::getenv("FERULO_RENDERING")) {
        if (std::strcmp(choice, "software") == 0)
            return true;
        if (std::strcmp(choice, "hardware") == 0)
            return false;
    }
    if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        soft && std::strcmp(soft, "0") != 0) {
        return true;
    }
    return !HasRenderNode();
}

}  // namespace ferulo::ui
