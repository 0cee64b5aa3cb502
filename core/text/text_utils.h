// Small text rules shared across the program. Texts are UTF-8; byte counts are code page 932
// bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ferulo::text {

// ASCII letters in lower case; every other byte, also of multi-byte UTF-8 characters, as it is.
std::string AsciiLower(std::string_view text);

// The value of one hexadecimal digit, -1 for any other character.
int HexDigitValue(char c);

// Without spaces, tabs, carriage returns and line feeds at either end.
std::string_view TrimBlanks(std::string_view text);

// A text longer than n bytes is cut to at most n - 2 bytes, never inside a character, and "…"
// is appended, so the result takes at most n bytes (for n >= 2). Shorter texts come back as they
// are.
std::string ShortenText(std::string_view text, std::size_t n);

// "+" becomes a space and "%" with two hexadecimal digits becomes that byte, except that a
// decoded carriage return is dropped; every other byte is copied. The result is raw bytes, not
// necessarily UTF-8.
std::string PercentDecode(std::string_view text);

// True when the text begins, with case, with one of the URL prefixes accepted from outside the
// program (clipboard, drops, dragged tabs).
bool IsKnownSchemeUrl(std::string_view text);

// Copied addresses often lose their first letter; "ttp://" and "ttps://" get their "h" back.
std::string RepairClipboardUrl(std::string_view text);

// Full-width grave accent, the field separator of the program's list files.
inline constexpr std::string_view kFieldSeparator = "｀";

// Fields of a list-file line: one separator is appended and the line is cut at each separator,
// so "a｀b" gives two fields, "a" one and "a｀" two (the second empty).
std::vector<std::string> SplitFields(std::string_view line);

// A menu text as a menu shows it: each "&" that marks the next letter as the item's key goes,
// "&&" shows one "&". "リンク抽出(&L)" gives "リンク抽出(L)".
std::string WithoutMnemonicMarks(std::string_view text);

}  // namespace ferulo::text
