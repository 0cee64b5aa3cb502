// The popup blocker's rules: the PopClose.dat file, the pattern matcher and the application's
// ordered rule list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ferulo::tab {

struct PopupRule {
    uint8_t titleEnabled = 1;
    uint8_t urlEnabled = 1;
    std::string titlePattern;
    std::string urlPattern;

    bool operator==(const PopupRule&) const = default;
};

inline constexpr const char* kPopupRuleFile = "PopClose.dat";

// Lines of exactly four fields become rules; the flags keep the low byte of their integer. A
// missing or unreadable file gives no rules.
std::vector<PopupRule> ReadPopupRules(const std::string& path);

// Replaces the whole file. Flags are written as "1" or "0".
bool WritePopupRules(const std::string& path, const std::vector<PopupRule>& rules);

// Adds one line at the end, keeping the lines already there.
bool AppendPopupRule(const std::string& path, const PopupRule& rule);

// A pattern without "*" and "?" must equal the text exactly, letter case included. Otherwise
// it is a wildcard over code page 932 bytes: "*" any run of bytes, "?" one byte (a Japanese
// character needs "??"), ASCII letters compared without case. Only real ASCII characters are
// folded: the second byte of a Japanese character that happens to be a letter is not, so one
// Japanese character never matches another.
bool PatternMatches(std::string_view pattern, std::string_view text);

// The engine's error pages; their titles never count as a match.
bool IsErrorPageTitle(std::string_view title);

// The application's rule list, in order, with each pattern converted once for matching.
class PopupRules {
public:
    void assign(std::vector<PopupRule> rules);
    const std::vector<PopupRule>& rules() const { return rules_; }

    void append(const PopupRule& rule);
    bool removeFirstEqual(const PopupRule& rule);
    bool replaceFirstEqual(const PopupRule& old, const PopupRule& now);

    // Some rule with its flag set matches. An empty pattern never matches: it would close every
    // tab that has no title yet.
    bool matchesUrl(std::string_view url) const;
    bool matchesTitle(std::string_view title) const;  // false for the error-page titles

private:
    struct Pattern {
        bool wildcard = false;
        std::string bytes;  // code page 932; ASCII letters lower-cased when wildcard
    };
    struct CompiledRule {
        Pattern title;
        Pattern url;
    };
    static Pattern CompilePattern(std::string_view pattern);
    static CompiledRule Compile(const PopupRule& rule);
    bool matches(std::string_view text, bool byTitle) const;

    std::vector<PopupRule> rules_;
    std::vector<CompiledRule> compiled_;
};

// The add-rule dialog's checks on OK: the message to show (empty when the rule may be kept) and
// the field that gets the focus.
struct RuleCheck {
    std::string message;
    enum Field { None, Title, Url } focus = None;
};
RuleCheck CheckNewRule(std::string_view title, std::string_view url);

}  // namespace ferulo::tab
