// Chooses software rendering before the engine starts, when the machine has no usable GPU.
// Plain C++ so that any program can apply the same rule before it creates its QApplication:
// once the application object exists the engine's flags are already fixed.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace ferulo::gl {

// True when Mesa would rasterise on the CPU anyway: told so by the environment, or no DRM
// render node exists (containers, plain Xvfb hosts). Looking for the node is cheap; asking
// OpenGL for its renderer string would need a context, which comes too late.
inline bool SoftwareGlOnly(const std::filesystem::path& dri_dir = "/dev/dri") {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced != nullptr && *forced != '\0' && std::string_view(forced) != "0") {
        return true;
    }
    const char* gallium = std::getenv("GALLIUM_DRIVER");
    if (gallium != nullptr &&
        (std::string_view(gallium) == "llvmpipe" || std::string_view(gallium) == "softpipe")) {
        return true;
    }
    std::error_code error;
    std::filesystem::directory_iterator entries(dri_dir, error);
    if (error) {
        return true;
    }
    for (const auto& entry : entries) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return false;
        }
    }
    return true;
}

// Adds one flag to a space-separated flag list unless the list already holds it.
inline std::string WithFlag(std::string flags, std::string_view flag) {
    std::string_view rest = flags;
    while (!rest.empty()) {
        const auto space = rest.find(' ');
        if (rest.substr(0, space) == flag) {
            return flags;
        }
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    if (!flags.empty()) {
        flags += ' ';
    }
    flags += flag;
    return flags;
}

// The engine's GPU process on llvmpipe costs more than it saves: keep Qt Quick and Chromium on
// their software paths. A QT_QUICK_BACKEND chosen by the user is left alone.
inline void UseSoftwareRendering() {
    setenv("QT_QUICK_BACKEND", "software", 0);
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const std::string merged = WithFlag(flags != nullptr ? flags : "", "--disable-gpu");
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", merged.c_str(), 1);
}

// Applies UseSoftwareRendering() when needed, unless the caller insists on the GPU path.
// Returns whether software rendering was chosen.
inline bool ChooseRendering(bool force_hardware) {
    if (force_hardware || !SoftwareGlOnly()) {
        return false;
    }
    UseSoftwareRendering();
    return true;
}

}  // namespace ferulo::gl
