// The file plugin/plugin.dat and the order in which plug-ins are found: the registered ones in
// file order, then the rest of the plug-in folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ferulo::plugins {

inline constexpr const char* kPluginFolder = "plugin";
inline constexpr const char* kPluginListFile = "plugin.dat";
// A profile's plug-in folder, and the path of plugin.dat in a plug-in folder.
std::string PluginFolderOf(std::string_view profileDir);
std::string PluginListPath(const std::string& pluginFolder);

// The file kinds the folder scan takes, in this order.
inline constexpr const char* kPluginExtensions[] = {".dll", ".frp", ".so"};

// One line of plugin.dat: a path, "?", then the flag ("1" is enabled, anything else is not).
struct RegisteredPlugin {
    std::string path;  // UTF-8
    std::string flag;

    bool enabled() const { return flag == "1"; }
    bool operator==(const RegisteredPlugin&) const = default;
};

// The lines that split into exactly two fields, in file order. `bytes` is the file as stored.
std::vector<RegisteredPlugin> ParsePluginList(std::string_view bytes);
// The file's bytes for these rows: path + "?" + "1" or "0", one line each. A row whose path
// holds "?" or a line break is left out, as it would not read back as itself.
std::string FormatPluginList(const std::vector<RegisteredPlugin>& rows);

// A plug-in to load or to list, in the order they are found.
struct FoundPlugin {
    std::string path;
    bool registered = false;  // listed in plugin.dat
    bool enabled = true;      // its flag, or true when only the folder scan found it
};

// Every plug-in of `pluginFolder` in discovery order: the lines of plugin.dat whose path exists
// (disabled ones too), then the files of the folder with one of kPluginExtensions that plugin.dat
// does not name, each kind sorted by name.
std::vector<FoundPlugin> FindPlugins(const std::string& pluginFolder);

// Reads plugin.dat of `pluginFolder`; empty when it is missing.
std::vector<RegisteredPlugin> ReadPluginList(const std::string& pluginFolder);
// Replaces plugin.dat of `pluginFolder` at once; false when it could not be written.
bool WritePluginList(const std::string& pluginFolder, const std::vector<RegisteredPlugin>& rows);

}  // namespace ferulo::plugins
