// Web search and dictionary look-up of the page's selected text (the context text).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/app/app_settings.h"

namespace ferulo::frame {

inline constexpr int kCmdSearch = 32838;      // "検索(&F)": the chosen engine
inline constexpr int kCmdDictionary = 32840;  // "辞書(&G)"
inline constexpr int kCmdSearchGoogle = 32844;
inline constexpr int kCmdSearchInfoseek = 32845;
inline constexpr int kCmdSearchYahoo = 32846;
inline constexpr int kCmdSearchLycos = 32847;
inline constexpr int kCmdSearchGoo = 32848;
inline constexpr int kCmdSearchExcite = 32849;

inline bool IsSearchEngine(int id) {
    return id >= kCmdSearchGoogle && id <= kCmdSearchExcite;
}

// The text as a query value, over its code page 932 bytes: ASCII letters and digits stay, a
// space becomes "+", every other byte (both bytes of a double-byte character too) becomes "%XX".
// A character code page 932 cannot hold is searched as "?".
std::string EncodeSearchQuery(std::string_view contextText);

// The search page of an engine (32844-32849) for the text; nullopt for any other id.
std::optional<std::string> SearchUrl(int engineId, std::string_view contextText);

std::string DictionaryUrl(std::string_view contextText);

// The page a web-search command opens in a new tab (open source 0); nullopt when it opens
// nothing. An engine command first becomes the chosen engine (SearchIndex); the search command
// uses the chosen one, and nothing when SearchIndex names no engine.
std::optional<std::string> RunWebSearchCommand(int commandId, std::string_view contextText,
                                               app::AppSettings& settings);

}  // namespace ferulo::frame
