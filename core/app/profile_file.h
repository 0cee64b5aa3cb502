// Profile (.ini) files read and written the way the Windows profile functions do it, so that
// settings files carried over from Windows keep working and keep whatever we do not know.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ferulo::app {

// The file is kept as its lines: unknown sections and keys, comments and odd lines come out on
// saving where they were. Section and key names match without regard to ASCII case; when a
// section or key repeats, the first one counts for reading and writing.
class ProfileFile {
public:
    // False when the file cannot be read (missing, a folder); the content is empty then.
    bool Load(const std::string& path);
    void Parse(std::string_view utf8Text);

    // The text after the first "=", blanks trimmed and one pair of surrounding quotes removed;
    // nullopt when the section or the key is missing.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

    // Replaces the value of an existing key in place, else adds the key at the end of its
    // section, else adds the section at the end of the file.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // Lines ended by CR LF.
    std::string Serialize() const;
    // Code page 932 (UTF-8 with a byte-order mark when some character needs it), replaced
    // atomically. False when the file could not be written.
    bool Save(const std::string& path) const;

private:
    struct Section {
        // The header line first, except in the part before the first header.
        std::vector<std::string> lines;
        // Folded key name -> index in `lines`.
        std::unordered_map<std::string, std::size_t> keyLines;
    };

    void AddLine(std::string line);
    const Section* FindSection(std::string_view name) const;

    // sections_[0] holds the lines before the first header; its keys belong to no section.
    std::vector<Section> sections_ = std::vector<Section>(1);
    std::unordered_map<std::string, std::size_t> sectionIndex_;
};

// A number as the settings read it: the value cut to 32 bytes, then its decimal prefix.
// nullopt when the key is missing or its value is empty.
std::optional<int64_t> GetNumber(const ProfileFile& file, std::string_view section,
                                 std::string_view key);

// Leading blanks, an optional sign, the digits up to the first non-digit; no digits give 0.
// Overlong numbers keep the low bits of the exact value.
int64_t ParseDecimalPrefix(std::string_view text);

}  // namespace ferulo::app
