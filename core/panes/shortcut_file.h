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

// A file that cannot be read gives the empty URL and is noted in `warning`. A file far larger than
// any shortcut (a link to a log or a disk image) counts as unreadable rather than being read whole.
std::string ReadShortcutUrl(const std::string& path, WarnOnce& warning);

// Whether a shortcut's URL may be a link in a generated page. The pages run with access to local
// files, so an address that runs script or carries a document of its own ("javascript:",
// "vbscript:", "data:", "blob:" and the like) is not, nor one without a scheme, which would
// resolve into the page's folder. The URL is read as the engine reads an address: leading and
// trailing blanks and control characters and every tab and line break left out.
bool IsLiveShortcutUrl(std::string_view url);

}  // namespace ferulo::panes
