// Which program edits a page's source. The editor setting is a program path or name, possibly
// with arguments; "notepad.exe" (kept from the original registry value) or nothing means the
// desktop's own text editor.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferulo::tab {

inline constexpr const char* kDefaultEditorSetting = "notepad.exe";
// Debian's choice of terminal; it runs what follows "-e" as a program and its arguments.
inline constexpr const char* kTerminal = "x-terminal-emulator";

struct EditorCommand {
    std::string program;
    std::vector<std::string> arguments;

    bool operator==(const EditorCommand&) const = default;
};

// What the desktop offers when the setting means its own editor.
struct DesktopEditor {
    std::string entryPath;  // the .desktop file of the text/plain default, empty when none
    std::string entryText;
    std::string visual;  // $VISUAL
    std::string editor;  // $EDITOR
};

bool IsDefaultEditorSetting(std::string_view setting);

// Splits text into words as a POSIX shell does, without any expansion: blanks separate words,
// '...' is taken as it is, "..." keeps its blanks and lets a backslash escape " \ $ ` and the
// line end, a backslash outside quotes takes the next character as it is. nullopt for an
// unclosed quote.
std::optional<std::vector<std::string>> SplitWords(std::string_view text);

// The program that edits `file`, with `file` as its last argument (or where the desktop entry
// puts it). For the desktop's editor: the entry's Exec line (in a terminal when the entry asks
// for one), else $VISUAL or $EDITOR in a terminal. nullopt when there is no editor.
std::optional<EditorCommand> EditorCommandFor(std::string_view setting, const std::string& file,
                                              const DesktopEditor& desktop);

// The file of `desktopId` in the first of `applicationDirs` that holds it; "kde-foo.desktop"
// may also live as kde/foo.desktop. Empty when none does.
std::string FindDesktopEntry(std::string_view desktopId,
                             const std::vector<std::string>& applicationDirs);

}  // namespace ferulo::tab
