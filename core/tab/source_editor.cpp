#include "core/tab/source_editor.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/app/file_io.h"

namespace ferulo::tab {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

struct DesktopEntry {
    std::string exec;
    std::string name;
    std::string icon;
    bool terminal = false;
};

// The escapes of a desktop entry's string values; the rest stays for the Exec quoting.
std::string UnescapeValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[i + 1]) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                out += value.substr(i, 2);
        }
        ++i;
    }
    return out;
}

// The keys we need from the [Desktop Entry] group; localised keys are left out.
DesktopEntry ParseDesktopEntry(std::string_view text) {
    DesktopEntry entry;
    bool inMainGroup = false;
    for (const std::string& raw : app::SplitLines(text)) {
        const std::string_view line = Trim(raw);
        if (line.starts_with('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inMainGroup || line.starts_with('#') || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string value = UnescapeValue(Trim(line.substr(equals + 1)));
        if (key == "Exec") {
            entry.exec = value;
        } else if (key == "Name") {
            entry.name = value;
        } else if (key == "Icon") {
            entry.icon = value;
        } else if (key == "Terminal") {
            entry.terminal = value == "true";
        }
    }
    return entry;
}

bool IsFileCode(char code) {
    return code == 'f' || code == 'F' || code == 'u' || code == 'U';
}

// The Exec line with its field codes filled in; the file goes last when the line has no place
// for it. Codes that no longer mean anything are dropped.
std::optional<std::vector<std::string>> ExecWords(const DesktopEntry& entry,
                                                  const std::string& entryPath,
                                                  const std::string& file) {
    const std::optional<std::vector<std::string>> words = SplitWords(entry.exec);
    if (!words || words->empty())
        return std::nullopt;
    std::vector<std::string> out;
    bool placedFile = false;
    for (const std::string& word : *words) {
        if (word == "%i") {
            if (!entry.icon.empty()) {
                out.push_back("--icon");
                out.push_back(entry.icon);
            }
            continue;
        }
        std::string expanded;
        bool onlyCodes = !word.empty();
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (word[i] != '%' || i + 1 == word.size()) {
                expanded += word[i];
                onlyCodes = false;
                continue;
            }
            const char code = word[++i];
            if (code == '%') {
                expanded += '%';
                onlyCodes = false;
            } else if (IsFileCode(code)) {
                expanded += file;
                placedFile = true;
            } else if (code == 'c') {
                expanded += entry.name;
            } else if (code == 'k') {
                expanded += entryPath;
            }
        }
        if (!expanded.empty() || !onlyCodes)
            out.push_back(std::move(expanded));
    }
    if (!placedFile)
        out.push_back(file);
    return out;
}

EditorCommand InTerminal(std::vector<std::string> words) {
    words.insert(words.begin(), "-e");
    return {kTerminal, std::move(words)};
}

std::optional<EditorCommand> DesktopEditorCommand(const DesktopEditor& desktop,
                                                  const std::string& file) {
    if (!desktop.entryText.empty()) {
        const DesktopEntry entry = ParseDesktopEntry(desktop.entryText);
        if (auto words = ExecWords(entry, desktop.entryPath, file)) {
            if (entry.terminal)
                return InTerminal(std::move(*words));
            std::string program = std::move(words->front());
            words->erase(words->begin());
            return EditorCommand{std::move(program), std::move(*words)};
        }
    }
    for (const std::string& variable : {desktop.visual, desktop.editor}) {
        std::optional<std::vector<std::string>> words = SplitWords(variable);
        if (words && !words->empty()) {
            words->push_back(file);
            return InTerminal(std::move(*words));
        }
    }
    return std::nullopt;
}

}  // namespace

bool IsDefaultEditorSetting(std::string_view setting) {
    setting = Trim(setting);
    return setting.empty() || EqualsNoCase(setting, kDefaultEditorSetting);
}

std::optional<std::vector<std::string>> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsBlank(c)) {
            if (inWord)
                words.push_back(std::exchange(word, {}));
            inWord = false;
        } else if (c == '\\') {
            if (i + 1 == text.size()) {
                word += c;
                inWord = true;
            } else if (text[++i] != '\n') {  // a backslash before the line end joins lines
                word += text[i];
                inWord = true;
            }
        } else if (c == '\'') {
            const std::size_t end = text.find('\'', i + 1);
            if (end == std::string_view::npos)
                return std::nullopt;
            word += text.substr(i + 1, end - i - 1);
            inWord = true;
            i = end;
        } else if (c == '"') {
            inWord = true;
            for (++i;; ++i) {
                if (i == text.size())
                    return std::nullopt;
                if (text[i] == '"')
                    break;
                const bool escape =
                    text[i] == '\\' && i + 1 < text.size() &&
                    std::string_view("\"\\$`\n").find(text[i + 1]) != std::string_view::npos;
                if (escape && text[++i] == '\n')
                    continue;
                word += text[i];
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::optional<EditorCommand> EditorCommandFor(std::string_view setting, const std::string& file,
                                              const DesktopEditor& desktop) {
    if (IsDefaultEditorSetting(setting))
        return DesktopEditorCommand(desktop, file);
    std::optional<std::vector<std::string>> words = SplitWords(setting);
    if (!words || words->empty())
        return std::nullopt;
    std::string program = std::move(words->front());
    words->erase(words->begin());
    words->push_back(file);
    return EditorCommand{std::move(program), std::move(*words)};
}

std::string FindDesktopEntry(std::string_view desktopId,
                             const std::vector<std::string>& applicationDirs) {
    if (desktopId.empty() || desktopId.find('/') != std::string_view::npos ||
        desktopId.starts_with('.'))
        return {};
    // Each dash may stand for a folder: kde-foo.desktop, then kde/foo.desktop, and so on.
    std::vector<std::string> names{std::string(desktopId)};
    for (std::string name(desktopId); name.find('-') != std::string::npos;) {
        name[name.find('-')] = '/';
        names.push_back(name);
    }
    for (const std::string& dir : applicationDirs) {
        for (const std::string& name : names) {
            const std::string path = dir + '/' + name;
            if (app::IsRegularFile(path))
                return path;
        }
    }
    return {};
}

}  // namespace ferulo::tab
