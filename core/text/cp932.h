// Code page 932 (Shift-JIS as Windows writes it). Texts live in memory as UTF-8; files and
// byte limits use code page 932.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ferulo::text {

// Bytes that are not valid code page 932 are kept as the code point U+10FF00 + byte, so that a
// text read and written back comes out byte for byte as it went in.
inline constexpr char32_t kRawByteBase = 0x10FF00;

std::string Cp932ToUtf8(std::string_view bytes);

// nullopt when some character has no code page 932 form.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// Each character without a code page 932 form is replaced by what `unmappable` returns.
std::string Utf8ToCp932(std::string_view utf8,
                        const std::function<std::string(char32_t)>& unmappable);

// Appends the code page 932 form of one character (a kept raw byte as that byte); false, with
// nothing appended, when it has none.
bool AppendCp932Char(std::string& out, char32_t cp);

// Bytes the text takes in code page 932 (a Japanese character counts two).
std::size_t Cp932Length(std::string_view utf8);

// The longest leading part of the text that takes at most maxBytes bytes; never splits a character.
std::string_view Cp932Prefix(std::string_view utf8, std::size_t maxBytes);

// Files: code page 932, or UTF-8 with a byte-order mark when some character needs it.
std::string DecodeTextFile(std::string_view bytes);
std::string EncodeTextFile(std::string_view utf8);

// UTF-8 helpers shared by the text functions.
// Decodes one code point at `pos` and advances it; invalid UTF-8 yields U+FFFD for one byte.
char32_t NextCodePoint(std::string_view utf8, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace ferulo::text
