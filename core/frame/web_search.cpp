#include "core/frame/web_search.h"

#include "core/text/cp932.h"

namespace ferulo::frame {
namespace {

// Services that are gone keep their old host, so that the URL still says what was meant.
constexpr std::string_view kEnginePrefixes[] = {
    // The query is sent in code page 932, which Google reads only when told so.
    "https://www.google.co.jp/search?ie=Shift_JIS&lr=lang_ja&hl=ja&q=",
    "https://www.infoseek.co.jp/Titles?qt=",
    "https://search.yahoo.co.jp/bin/search?p=",
    "http://www.lycos.co.jp/main.html?query=",
    "https://search.goo.ne.jp/default.asp?SDB=PG&MT=",
    "https://www.excite.co.jp/search.gw?search=",
};
constexpr std::string_view kDictionaryPrefix = "https://dic.yahoo.co.jp/bin/dsearch?t=f&all=d&p=";

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsAsciiAlnum(unsigned char b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

void AppendPercent(std::string& out, unsigned char b) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
}

}  // namespace

std::string EncodeSearchQuery(std::string_view contextText) {
    const std::string bytes =
        text::Utf8ToCp932(contextText, [](char32_t) { return std::string("?"); });
    std::string query;
    query.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // A trail byte may look like a letter ("ア" is 0x83 'A'); it is encoded with its lead.
        if (IsLeadByte(b) && i + 1 < bytes.size()) {
            AppendPercent(query, b);
            AppendPercent(query, static_cast<unsigned char>(bytes[++i]));
        } else if (IsAsciiAlnum(b)) {
            query += static_cast<char>(b);
        } else if (b == ' ') {
            query += '+';
        } else {
            AppendPercent(query, b);
        }
    }
    return query;
}

std::optional<std::string> SearchUrl(int engineId, std::string_view contextText) {
    if (!IsSearchEngine(engineId))
        return std::nullopt;
    return std::string(kEnginePrefixes[engineId - kCmdSearchGoogle]) +
           EncodeSearchQuery(contextText);
}

std::string DictionaryUrl(std::string_view contextText) {
    return std::string(kDictionaryPrefix) + EncodeSearchQuery(contextText);
}

std::optional<std::string> RunWebSearchCommand(int commandId, std::string_view contextText,
                                               app::AppSettings& settings) {
    if (commandId == kCmdDictionary)
        return DictionaryUrl(contextText);
    if (IsSearchEngine(commandId)) {
        settings.SearchIndex = static_cast<uint16_t>(commandId);
        return SearchUrl(commandId, contextText);
    }
    if (commandId == kCmdSearch)
        return SearchUrl(settings.SearchIndex, contextText);
    return std::nullopt;
}

}  // namespace ferulo::frame
