#include "core/plugins/plugin_registry.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>

#include "core/app/file_io.h"
#include "core/text/cp932.h"

namespace ferulo::plugins {
namespace {

constexpr char kSeparator = '?';
constexpr std::string_view kLineEnd = "\r\n";

// Appending one separator and cutting at each: "a?b" gives two fields, "a" one, "a?b?" three.
std::vector<std::string_view> SplitAtSeparators(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t sep = line.find(kSeparator, start);
        if (sep == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, sep - start));
        start = sep + 1;
    }
}

// A path holding the separator or a line break would read back as another row, or as several.
bool Storable(const std::string& path) {
    return path.find_first_of("?\r\n") == std::string::npos;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

// Names of the entries directly in `folder` that are not folders (a link counts as what it
// leads to).
std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError))
            names.push_back(it->path().filename().string());
    }
    return names;
}

// Letter case aside, as file names are matched where plug-ins come from.
bool EndsWith(std::string_view name, std::string_view extension) {
    if (name.size() < extension.size())
        return false;
    const std::string_view end = name.substr(name.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

std::vector<RegisteredPlugin> ParsePluginList(std::string_view bytes) {
    std::vector<RegisteredPlugin> rows;
    for (const std::string& line : app::SplitLines(text::DecodeTextFile(bytes))) {
        std::vector<std::string_view> fields = SplitAtSeparators(line);
        if (fields.size() == 2)
            rows.push_back(RegisteredPlugin{std::string(fields[0]), std::string(fields[1])});
    }
    return rows;
}

std::string FormatPluginList(const std::vector<RegisteredPlugin>& rows) {
    std::string content;
    for (const RegisteredPlugin& row : rows) {
        if (!Storable(row.path))
            continue;
        content += row.path;
        content += kSeparator;
        content += row.enabled() ? '1' : '0';
        content += kLineEnd;
    }
    return text::EncodeTextFile(content);
}

std::string PluginFolderOf(std::string_view profileDir) {
    return app::JoinPath(profileDir, kPluginFolder);
}

std::string PluginListPath(const std::string& pluginFolder) {
    return app::JoinPath(pluginFolder, kPluginListFile);
}

std::vector<FoundPlugin> FindPlugins(const std::string& pluginFolder) {
    std::vector<FoundPlugin> found;
    std::set<std::string> registered;
    for (RegisteredPlugin& row : ReadPluginList(pluginFolder)) {
        if (!Exists(row.path))
            continue;
        registered.insert(row.path);
        bool enabled = row.enabled();
        found.push_back(FoundPlugin{std::move(row.path), true, enabled});
    }

    std::vector<std::string> names = FileNames(pluginFolder);
    // The listing order of the file system is arbitrary; byte order keeps the menus stable.
    std::sort(names.begin(), names.end());
    for (const char* extension : kPluginExtensions) {
        for (const std::string& name : names) {
            if (!EndsWith(name, extension))
                continue;
            std::string path = app::JoinPath(pluginFolder, name);
            if (!registered.contains(path))
                found.push_back(FoundPlugin{std::move(path), false, true});
        }
    }
    return found;
}

std::vector<RegisteredPlugin> ReadPluginList(const std::string& pluginFolder) {
    std::optional<std::string> bytes = app::ReadWholeFile(PluginListPath(pluginFolder));
    if (!bytes)
        return {};
    return ParsePluginList(*bytes);
}

bool WritePluginList(const std::string& pluginFolder, const std::vector<RegisteredPlugin>& rows) {
    return app::WriteFileAtomically(PluginListPath(pluginFolder), FormatPluginList(rows));
}

}  // namespace ferulo::plugins
