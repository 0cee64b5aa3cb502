// The text-search page's side of a search: what its form post asks for, how a move steps through
// the hits, and which page functions answer a new search, in their order.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ferulo::panes {

// The fields of the page's post, decoded to UTF-8; a missing field is empty.
struct TextSearchPost {
    std::string op;  // "1" a new search, "2" a move
    std::string text;
    std::string textres;  // a move: the hit to go to
    std::string nowpos;   // a move: the hit the page shows as current
    std::string url;      // a move: the page that was searched
    std::string hwnd;     // a move: the searched tab
};

// URL-encoded form data as the page posts it, in code page 932: pieces split at "&", each at
// "="; a piece without exactly one "=" is left out; names compare without case; a repeated field
// keeps its last value.
TextSearchPost ParseTextSearchPost(std::string_view data);

// A move from hit `nowpos` to hit `textres`: that many steps in that direction, the last one
// selecting. Both 0 is one step forward; equal positions do not move.
struct MovePlan {
    int steps = 0;
    bool forward = true;
};
MovePlan PlanMove(int textres, int nowpos);

// The page functions that answer a new search, in order, each with its one argument.
using PageCall = std::pair<std::string, std::string>;
std::vector<PageCall> NewSearchAnswers(int count, std::string_view contextList,
                                       std::string_view text, std::string_view url,
                                       std::string_view tabHandle);

}  // namespace ferulo::panes
