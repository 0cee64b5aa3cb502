// Internet shortcut files ("*.url") as Windows writes them: an INI-like text whose "URL=" line
// names the page.
#pragma once

#include <string>
#include <string_view>

#include "core/panes/page_run.h"

namespace ferulo::panes {

inline constexpr std::string_view kShortcutExtension = ".url";

bool IsShortcutFile(std::string_view fileName);

// The file name without its last extension: "a.b.url" shows as "a.b".
std::string ShortcutDisplayName(std::string_view fileName);

// The rest of the first line that begins with exactly "URL=", as it stands; empty when no line
// does. The text is code page 932, or UTF-8 after a byte-order mark.
std::string ShortcutUrlOf(std::string_view fileBytes);

// A file that cannot be read gives the empty URL and is noted in `warning`.
std::string ReadShortcutUrl(const std::string& path, WarnOnce& warning);

}  // namespace ferulo::panes
