// In-page search and markup: the markers, a tab's search record and the texts the user sees.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferulo::search {

inline constexpr std::string_view kSearchMarkerId = "CHtmlView_Search";
inline constexpr std::string_view kSearchMarkerStyle = "color: black; background-color: #ffff66";
inline constexpr std::string_view kCommentMarkerId = "CHtmlView_Comment";
inline constexpr std::string_view kCommentMarkerStyle =
    "font-size: x-small; font-weight: bold; color: black; background-color:#a0ffff";

// Where the last step through the hits stopped: the frame and the hit in it. A bookmark names
// the document, so a step never takes a position of one document for another.
struct SearchPosition {
    int frameIndex = 0;    // 0 for the top document or the first frame
    std::string bookmark;  // empty: none
};

// What a tab keeps of its last search.
struct PageSearchState {
    std::string searchText;
    std::string markerStyle;
    std::string markerId;
    int flags = 0;
    std::string contextList;  // one line per hit of the last highlight
    SearchPosition position;
};

// One hit's surroundings as the page gives them: the text of the element around the hit, or
// nothing when that element is the body itself.
struct HitContext {
    bool inBody = false;
    std::string text;
};

// The context list: per hit the element's text without blanks and line breaks, shortened to 50
// bytes, or the search text for a hit straight in the body; hits whose element has no text
// give no line.
std::string ContextList(const std::vector<HitContext>& hits, std::string_view searchText);

// The word a step through the hits looks for: the text up to its first space.
std::string_view FirstWord(std::string_view text);

// The message after a keyword highlight.
std::string HighlightResultMessage(int count, std::string_view text);

}  // namespace ferulo::search
