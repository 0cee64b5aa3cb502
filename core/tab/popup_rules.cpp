#include "core/tab/popup_rules.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include "core/app/file_io.h"
#include "core/text/cp932.h"
#include "core/text/text_utils.h"

namespace ferulo::tab {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

constexpr std::array<std::string_view, 3> kErrorPageTitles = {
    "表示するページなし",
    "ページを表示できません",
    "サーバーがみつかりません",
};

bool HasWildcard(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

// The code page 932 bytes the matcher works on. A character without a code page 932 form keeps
// its UTF-8 bytes, so it still matches itself. Folding before the conversion lower-cases ASCII
// characters only, never the second byte of a Japanese character.
std::string MatchBytes(std::string_view utf8, bool foldCase) {
    std::string folded;
    if (foldCase) {
        folded = text::AsciiLower(utf8);
        utf8 = folded;
    }
    return text::Utf8ToCp932(utf8, [](char32_t cp) {
        std::string bytes;
        text::AppendUtf8(bytes, cp);
        return bytes;
    });
}

// Greedy matching that only ever returns to the latest "*": linear for the usual patterns and
// never worse than pattern length times text length.
bool WildcardMatch(std::string_view pattern, std::string_view text) {
    constexpr std::size_t kNoStar = std::string_view::npos;
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t afterStar = kNoStar;
    std::size_t starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            afterStar = ++p;
            starText = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (afterStar != kNoStar) {
            p = afterStar;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The file cannot hold a line break or the separator inside a pattern; "??" still matches the
// separator character, which takes two bytes.
std::string FieldText(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.substr(i).starts_with(text::kFieldSeparator)) {
            out += "??";
            i += text::kFieldSeparator.size();
            continue;
        }
        if (pattern[i] != '\r' && pattern[i] != '\n')
            out.push_back(pattern[i]);
        ++i;
    }
    return out;
}

std::string RuleLine(const PopupRule& rule) {
    std::string line = FieldText(rule.titlePattern);
    line += text::kFieldSeparator;
    line += FieldText(rule.urlPattern);
    line += text::kFieldSeparator;
    line += rule.titleEnabled != 0 ? '1' : '0';
    line += text::kFieldSeparator;
    line += rule.urlEnabled != 0 ? '1' : '0';
    line += kLineEnd;
    return line;
}

// Leading blanks, a sign and digits, as atoi reads them; only the low byte is kept, so the
// arithmetic may wrap.
uint8_t LowByteOfInteger(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    uint32_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = value * 10 + static_cast<uint32_t>(field[i] - '0');
    return static_cast<uint8_t>(negative ? 0u - value : value);
}

}  // namespace

std::vector<PopupRule> ReadPopupRules(const std::string& path) {
    std::optional<std::string> bytes = app::ReadWholeFile(path);
    if (!bytes)
        return {};
    std::vector<PopupRule> rules;
    for (const std::string& line : app::SplitLines(text::DecodeTextFile(*bytes))) {
        std::vector<std::string> fields = text::SplitFields(line);
        if (fields.size() != 4)
            continue;
        rules.push_back(PopupRule{LowByteOfInteger(fields[2]), LowByteOfInteger(fields[3]),
                                  std::move(fields[0]), std::move(fields[1])});
    }
    return rules;
}

bool WritePopupRules(const std::string& path, const std::vector<PopupRule>& rules) {
    std::string content;
    for (const PopupRule& rule : rules)
        content += RuleLine(rule);
    return app::WriteFileAtomically(path, text::EncodeTextFile(content));
}

bool AppendPopupRule(const std::string& path, const PopupRule& rule) {
    std::string content;
    if (std::optional<std::string> bytes = app::ReadWholeFile(path)) {
        content = text::DecodeTextFile(*bytes);
    } else {
        // A file that is there but cannot be read must not be replaced by the one new line.
        std::error_code ec;
        if (std::filesystem::exists(path, ec) || ec)
            return false;
    }
    app::EndLastLine(content);
    content += RuleLine(rule);
    return app::WriteFileAtomically(path, text::EncodeTextFile(content));
}

bool PatternMatches(std::string_view pattern, std::string_view text) {
    if (!HasWildcard(pattern))
        return MatchBytes(pattern, false) == MatchBytes(text, false);
    return WildcardMatch(MatchBytes(pattern, true), MatchBytes(text, true));
}

bool IsErrorPageTitle(std::string_view title) {
    return std::find(kErrorPageTitles.begin(), kErrorPageTitles.end(), title) !=
           kErrorPageTitles.end();
}

PopupRules::Pattern PopupRules::CompilePattern(std::string_view pattern) {
    const bool wildcard = HasWildcard(pattern);
    return Pattern{wildcard, MatchBytes(pattern, wildcard)};
}

PopupRules::CompiledRule PopupRules::Compile(const PopupRule& rule) {
    return CompiledRule{CompilePattern(rule.titlePattern), CompilePattern(rule.urlPattern)};
}

void PopupRules::assign(std::vector<PopupRule> rules) {
    rules_ = std::move(rules);
    compiled_.clear();
    compiled_.reserve(rules_.size());
    for (const PopupRule& rule : rules_)
        compiled_.push_back(Compile(rule));
}

void PopupRules::append(const PopupRule& rule) {
    rules_.push_back(rule);
    compiled_.push_back(Compile(rule));
}

bool PopupRules::removeFirstEqual(const PopupRule& rule) {
    auto it = std::find(rules_.begin(), rules_.end(), rule);
    if (it == rules_.end())
        return false;
    compiled_.erase(compiled_.begin() + (it - rules_.begin()));
    rules_.erase(it);
    return true;
}

bool PopupRules::replaceFirstEqual(const PopupRule& old, const PopupRule& now) {
    auto it = std::find(rules_.begin(), rules_.end(), old);
    if (it == rules_.end())
        return false;
    compiled_[it - rules_.begin()] = Compile(now);
    *it = now;
    return true;
}

bool PopupRules::matchesUrl(std::string_view url) const {
    return matches(url, false);
}

bool PopupRules::matchesTitle(std::string_view title) const {
    return !IsErrorPageTitle(title) && matches(title, true);
}

bool PopupRules::matches(std::string_view text, bool byTitle) const {
    // The text is converted at most once per form, however many rules there are.
    std::optional<std::string> plainText;
    std::optional<std::string> foldedText;
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        const PopupRule& rule = rules_[i];
        if ((byTitle ? rule.titleEnabled : rule.urlEnabled) == 0)
            continue;
        const Pattern& pattern = byTitle ? compiled_[i].title : compiled_[i].url;
        if (pattern.bytes.empty())
            continue;
        if (pattern.wildcard) {
            if (!foldedText)
                foldedText = MatchBytes(text, true);
            if (WildcardMatch(pattern.bytes, *foldedText))
                return true;
        } else {
            if (!plainText)
                plainText = MatchBytes(text, false);
            if (pattern.bytes == *plainText)
                return true;
        }
    }
    return false;
}

RuleCheck CheckNewRule(std::string_view title, std::string_view url) {
    if (IsErrorPageTitle(title)) {
        std::string message;
        for (std::string_view errorTitle : kErrorPageTitles) {
            message += "「";
            message += errorTitle;
            message += "」\n";
        }
        message += "は、設定できません。";
        return {std::move(message), RuleCheck::Title};
    }
    if (title.empty())
        return {"Titleを入力して下さい。", RuleCheck::Title};
    if (url.empty())
        return {"URLを入力して下さい。", RuleCheck::Url};
    return {};
}

}  // namespace ferulo::tab
