// One loaded plug-in library and the application's ordered list of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ferulo_plugin.h"

namespace ferulo::plugins {

// A plug-in library as loaded from its file. Every text is UTF-8 (the library gives code page
// 932). An entry whose library failed to load, or that lacks an export, keeps empty fields.
class PluginEntry {
public:
    // Loads the file with dlopen (RTLD_NOW | RTLD_LOCAL) and reads its name, picture and version
    // texts. Never fails: a file that is no library for this machine gives an entry that is not
    // loaded.
    static std::unique_ptr<PluginEntry> Load(const std::string& path);
    ~PluginEntry();  // unloads the library
    PluginEntry(const PluginEntry&) = delete;
    PluginEntry& operator=(const PluginEntry&) = delete;

    const std::string& path() const { return path_; }
    bool loaded() const { return module_ != nullptr; }
    const std::string& name() const { return name_; }
    const std::string& version() const { return version_; }
    const std::string& legalText() const { return legalText_; }
    // The picture's file bytes as the library gave them; empty without one.
    const std::vector<uint8_t>& icon() const { return icon_; }
    bool hasIcon() const { return !icon_.empty(); }

    // Looks up PluginExecute afresh and keeps it; null when the library has none.
    FeruloPluginExecuteFunction lookUpExecute();

private:
    PluginEntry() = default;
    void* symbol(const char* name) const;

    std::string path_;
    void* module_ = nullptr;
    FeruloPluginExecuteFunction execute_ = nullptr;
    std::string name_;
    std::string version_;
    std::string legalText_;
    std::vector<uint8_t> icon_;
};

// The application's plug-ins in discovery order; position i answers command 36297 + i.
using PluginList = std::vector<std::unique_ptr<PluginEntry>>;

// Only the first entries of the list are ever offered in menus and on the bar.
inline constexpr std::size_t kOfferedPlugins = 100;

// Empties `list`, then, unless plug-ins are off, loads every enabled plug-in of the folder in
// discovery order.
void LoadPlugins(PluginList& list, const std::string& pluginFolder, bool enabled);

}  // namespace ferulo::plugins
