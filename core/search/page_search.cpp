#include "core/search/page_search.h"

#include <cstdio>

#include "core/text/text_utils.h"

namespace ferulo::search {

namespace {
constexpr std::size_t kContextBytes = 50;

std::string WithoutBlanks(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n' && c != '\t' && c != ' ')
            kept.push_back(c);
    }
    return kept;
}
}  // namespace

std::string ContextList(const std::vector<HitContext>& hits, std::string_view searchText) {
    std::string list;
    for (const HitContext& hit : hits) {
        if (hit.inBody) {
            list += text::ShortenText(searchText, kContextBytes) + "\n";
            continue;
        }
        const std::string kept = WithoutBlanks(text::TrimBlanks(hit.text));
        if (!kept.empty())
            list += text::ShortenText(kept, kContextBytes) + "\n";
    }
    return list;
}

std::string_view FirstWord(std::string_view text) {
    return text.substr(0, text.find(' '));
}

std::string HighlightResultMessage(int count, std::string_view text) {
    if (count < 0)
        return "検索を中止しました。";
    if (count == 0)
        return "見つかりませんでした。: '" + std::string(text) + "'";
    return std::to_string(count) + "個見つかりました。: '" + std::string(text) + "'";
}

}  // namespace ferulo::search
