#include "core/panes/text_search_bridge.h"

#include <algorithm>

#include "core/text/cp932.h"
#include "core/text/text_utils.h"

namespace ferulo::panes {

TextSearchPost ParseTextSearchPost(std::string_view data) {
    TextSearchPost post;
    std::size_t start = 0;
    while (start <= data.size()) {
        const std::size_t end = std::min(data.find('&', start), data.size());
        const std::string_view piece = data.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos ||
            piece.find('=', equals + 1) != std::string_view::npos)
            continue;
        const std::string name = text::AsciiLower(piece.substr(0, equals));
        const std::string value = text::Cp932ToUtf8(text::PercentDecode(piece.substr(equals + 1)));
        if (name == "op")
            post.op = value;
        else if (name == "text")
            post.text = value;
        else if (name == "textres")
            post.textres = value;
        else if (name == "nowpos")
            post.nowpos = value;
        else if (name == "url")
            post.url = value;
        else if (name == "hwnd")
            post.hwnd = value;
    }
    return post;
}

MovePlan PlanMove(int textres, int nowpos) {
    if (textres == 0 && nowpos == 0)
        return {1, true};
    if (nowpos < textres)
        return {textres - nowpos, true};
    return {nowpos - textres, false};
}

std::vector<PageCall> NewSearchAnswers(int count, std::string_view contextList,
                                       std::string_view text, std::string_view url,
                                       std::string_view tabHandle) {
    std::vector<PageCall> calls;
    std::string result = "見つかりません";
    if (count > 0) {
        result = std::to_string(count) + "個見つかりました";
        calls.emplace_back("SetTextAreaAll", std::string(contextList));
        calls.emplace_back("setURL", std::string(url));
        calls.emplace_back("sethWnd", std::string(tabHandle));
    }
    calls.emplace_back("SetFindText", std::string(text));
    calls.emplace_back("SetFindResult", result);
    return calls;
}

}  // namespace ferulo::panes
