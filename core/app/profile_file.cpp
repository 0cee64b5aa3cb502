#include "core/app/profile_file.h"

#include "core/app/file_io.h"
#include "core/text/cp932.h"
#include "core/text/text_utils.h"

namespace ferulo::app {
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view Trim(std::string_view s) {
    std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// The name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    std::size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

std::optional<std::string_view> KeyName(std::string_view line) {
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return Trim(line.substr(0, eq));
}

std::string ValueOf(std::string_view line) {
    std::string_view v = Trim(line.substr(line.find('=') + 1));
    if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

// A line break inside a name or value would split it into lines of its own.
std::string SingleLine(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

// Surrounding blanks and quotes would be lost on reading; an extra pair of quotes keeps them.
std::string QuoteIfNeeded(std::string value) {
    if (value.empty())
        return value;
    bool blankAtEnd = kBlanks.find(value.front()) != std::string_view::npos ||
                      kBlanks.find(value.back()) != std::string_view::npos;
    bool quoted = value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
    if (blankAtEnd || quoted)
        return '"' + value + '"';
    return value;
}

}  // namespace

bool ProfileFile::Load(const std::string& path) {
    std::optional<std::string> bytes = ReadWholeFile(path);
    Parse(bytes ? text::DecodeTextFile(*bytes) : std::string());
    return bytes.has_value();
}

void ProfileFile::Parse(std::string_view utf8Text) {
    sections_.assign(1, Section{});
    sectionIndex_.clear();
    for (std::string& line : SplitLines(utf8Text))
        AddLine(std::move(line));
}

void ProfileFile::AddLine(std::string line) {
    if (std::optional<std::string_view> name = SectionName(line)) {
        sectionIndex_.try_emplace(text::AsciiLower(*name), sections_.size());
        sections_.push_back(Section{});
    } else if (sections_.size() > 1) {
        if (std::optional<std::string_view> key = KeyName(line)) {
            Section& section = sections_.back();
            section.keyLines.try_emplace(text::AsciiLower(*key), section.lines.size());
        }
    }
    sections_.back().lines.push_back(std::move(line));
}

const ProfileFile::Section* ProfileFile::FindSection(std::string_view name) const {
    auto it = sectionIndex_.find(text::AsciiLower(name));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

std::optional<std::string> ProfileFile::Get(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (s == nullptr)
        return std::nullopt;
    auto it = s->keyLines.find(text::AsciiLower(key));
    if (it == s->keyLines.end())
        return std::nullopt;
    return ValueOf(s->lines[it->second]);
}

void ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string sectionName = SingleLine(section);
    std::string keyName = SingleLine(key);
    std::string text = QuoteIfNeeded(SingleLine(value));

    auto found = sectionIndex_.find(text::AsciiLower(sectionName));
    if (found == sectionIndex_.end()) {
        found = sectionIndex_.emplace(text::AsciiLower(sectionName), sections_.size()).first;
        sections_.push_back(Section{{'[' + sectionName + ']'}, {}});
    }
    Section& s = sections_[found->second];

    std::string folded = text::AsciiLower(keyName);
    if (auto it = s.keyLines.find(folded); it != s.keyLines.end()) {
        std::string& line = s.lines[it->second];
        line = std::string(*KeyName(line)) + '=' + text;  // keeps the key's spelling
        return;
    }
    // After the section's last non-blank line, so that blank lines keep separating sections.
    // Only blank lines follow that point, so no key index moves.
    std::size_t pos = s.lines.size();
    while (pos > 1 && Trim(s.lines[pos - 1]).empty())
        --pos;
    s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(pos), keyName + '=' + text);
    s.keyLines.emplace(std::move(folded), pos);
}

std::string ProfileFile::Serialize() const {
    std::size_t size = 0;
    for (const Section& s : sections_) {
        for (const std::string& line : s.lines)
            size += line.size() + 2;
    }
    std::string out;
    out.reserve(size);
    for (const Section& s : sections_) {
        for (const std::string& line : s.lines) {
            out += line;
            out += "\r\n";
        }
    }
    return out;
}

bool ProfileFile::Save(const std::string& path) const {
    return WriteFileAtomically(path, text::EncodeTextFile(Serialize()));
}

std::optional<int64_t> GetNumber(const ProfileFile& file, std::string_view section,
                                 std::string_view key) {
    std::optional<std::string> value = file.Get(section, key);
    if (!value || value->empty())
        return std::nullopt;
    return ParseDecimalPrefix(text::Cp932Prefix(*value, 32));
}

int64_t ParseDecimalPrefix(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string_view::npos)
        return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    uint64_t magnitude = 0;  // wraps, keeping the low bits exact
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    return static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
}

}  // namespace ferulo::app
