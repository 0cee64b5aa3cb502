// Which copied text the clipboard watch opens in a new tab.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ferulo::frame {

// The address to open for text copied to the clipboard, empty for none: every carriage return
// and line feed goes (a copied address often ends in a line break or is wrapped), a lost "h" of
// "ttp://" and "ttps://" comes back, and the result must be a known-scheme URL that no open tab
// shows exactly, byte for byte.
std::string ClipboardUrlToOpen(std::string_view copied, const std::vector<std::string>& openUrls);

}  // namespace ferulo::frame
