#include "core/text/cp932.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ferulo::text {
namespace {

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Converts one short sequence with iconv; empty result means "no mapping".
std::string IconvOne(iconv_t cd, std::string_view in) {
    char inbuf[8];
    char outbuf[16];
    in.copy(inbuf, sizeof inbuf);
    char* ip = inbuf;
    char* op = outbuf;
    size_t il = in.size();
    size_t ol = sizeof outbuf;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) {
        return {};
    }
    return std::string(outbuf, op);
}

// Both directions built once from glibc's CP932 tables, so that conversion is a table lookup.
struct Tables {
    std::array<char32_t, 256> single{};  // 0 = not a character
    std::vector<char32_t> dbcs = std::vector<char32_t>(65536, 0);
    std::unordered_map<char32_t, uint16_t> encode;  // values < 0x100 are single bytes
    iconv_t toCp932 = reinterpret_cast<iconv_t>(-1);

    Tables() {
        iconv_t fromCp932 = iconv_open("UTF-8", "CP932");
        toCp932 = iconv_open("CP932", "UTF-8");
        if (fromCp932 == reinterpret_cast<iconv_t>(-1) ||
            toCp932 == reinterpret_cast<iconv_t>(-1)) {
            for (char32_t b = 0; b < 0x80; ++b) {
                single[b] = b;
                encode[b] = static_cast<uint16_t>(b);
            }
            return;
        }
        auto decodeOne = [&](std::string_view in) -> char32_t {
            std::string u = IconvOne(fromCp932, in);
            if (u.empty())
                return 0;
            size_t pos = 0;
            char32_t cp = NextCodePoint(u, pos);
            return pos == u.size() ? cp : 0;
        };
        for (int b = 0; b < 256; ++b) {
            if (IsLeadByte(static_cast<unsigned char>(b)))
                continue;
            char c = static_cast<char>(b);
            single[b] = b == 0 ? 0 : decodeOne(std::string_view(&c, 1));
        }
        single[0] = 0;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLeadByte(static_cast<unsigned char>(lead)))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                dbcs[(lead << 8) | trail] = decodeOne(std::string_view(pair, 2));
            }
        }
        iconv_close(fromCp932);
        // The encode direction asks iconv again, so that characters with several codes get the
        // canonical one.
        auto addEncoding = [&](char32_t cp) {
            if (cp == 0 || encode.count(cp))
                return;
            std::string u;
            AppendUtf8(u, cp);
            std::string bytes = IconvOne(toCp932, u);
            if (bytes.size() == 1) {
                encode[cp] = static_cast<unsigned char>(bytes[0]);
            } else if (bytes.size() == 2) {
                encode[cp] = static_cast<uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                                   static_cast<unsigned char>(bytes[1]));
            }
        };
        for (char32_t cp : single)
            addEncoding(cp);
        for (char32_t cp : dbcs)
            addEncoding(cp);
    }

    // Characters outside the tables that iconv still maps (rare compatibility mappings).
    std::optional<uint16_t> Encode(char32_t cp) const {
        if (cp == 0)
            return 0;
        auto it = encode.find(cp);
        if (it != encode.end())
            return it->second;
        if (toCp932 == reinterpret_cast<iconv_t>(-1))
            return std::nullopt;
        std::string u;
        AppendUtf8(u, cp);
        std::string bytes = IconvOne(toCp932, u);
        // Best-fit mappings onto ASCII ("¥" to "\\", "‾" to "~") would change the character.
        if (bytes.size() == 1)
            return std::nullopt;
        if (bytes.size() == 2) {
            return static_cast<uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                         static_cast<unsigned char>(bytes[1]));
        }
        return std::nullopt;
    }
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

void AppendCp932(std::string& out, uint16_t code, char32_t cp) {
    if (code > 0xFF) {
        out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
    } else if (code != 0 || cp == 0) {
        out.push_back(static_cast<char>(code));
    }
}

}  // namespace

char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = b0 >= 0xF5 ? 0 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 ? 2 : 0;
    if (len == 0 || pos + len > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    char32_t cp = b0 & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += len;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Cp932ToUtf8(std::string_view bytes) {
    const Tables& t = GetTables();
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (size_t i = 0; i < bytes.size();) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        char32_t cp = 0;
        if (IsLeadByte(b) && i + 1 < bytes.size()) {
            cp = t.dbcs[(b << 8) | static_cast<unsigned char>(bytes[i + 1])];
            if (cp != 0) {
                AppendUtf8(out, cp);
                i += 2;
                continue;
            }
        } else if (!IsLeadByte(b)) {
            cp = t.single[b];
        }
        AppendUtf8(out, cp != 0 ? cp : kRawByteBase + b);
        ++i;
    }
    return out;
}

bool AppendCp932Char(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
        return true;
    }
    if (cp >= kRawByteBase && cp <= kRawByteBase + 0xFF) {
        out.push_back(static_cast<char>(cp - kRawByteBase));
        return true;
    }
    std::optional<uint16_t> code = GetTables().Encode(cp);
    if (!code)
        return false;
    AppendCp932(out, *code, cp);
    return true;
}

std::string Utf8ToCp932(std::string_view utf8,
                        const std::function<std::string(char32_t)>& unmappable) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[pos]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++pos;
            continue;
        }
        char32_t cp = NextCodePoint(utf8, pos);
        if (!AppendCp932Char(out, cp))
            out += unmappable(cp);
    }
    return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    bool ok = true;
    std::string out = Utf8ToCp932(utf8, [&](char32_t) {
        ok = false;
        return std::string();
    });
    if (!ok)
        return std::nullopt;
    return out;
}

namespace {
std::size_t Cp932Width(char32_t cp) {
    if (cp < 0x80)
        return 1;
    if (cp >= 0xFF61 && cp <= 0xFF9F)
        return 1;  // half-width katakana
    if (cp >= kRawByteBase && cp <= kRawByteBase + 0xFF)
        return 1;
    return 2;
}
}  // namespace

std::size_t Cp932Length(std::string_view utf8) {
    std::size_t n = 0;
    for (size_t pos = 0; pos < utf8.size();)
        n += Cp932Width(NextCodePoint(utf8, pos));
    return n;
}

std::string_view Cp932Prefix(std::string_view utf8, std::size_t maxBytes) {
    std::size_t n = 0;
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t next = pos;
        n += Cp932Width(NextCodePoint(utf8, next));
        if (n > maxBytes)
            break;
        pos = next;
    }
    return utf8.substr(0, pos);
}

std::string DecodeTextFile(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        // Keep invalid UTF-8 bytes the same way as invalid code page 932 bytes.
        std::string_view body = bytes.substr(3);
        std::string out;
        out.reserve(body.size());
        for (size_t pos = 0; pos < body.size();) {
            size_t start = pos;
            char32_t cp = NextCodePoint(body, pos);
            if (cp == 0xFFFD && pos == start + 1 && body.substr(start, 3) != "\xEF\xBF\xBD") {
                cp = kRawByteBase + static_cast<unsigned char>(body[start]);
            }
            AppendUtf8(out, cp);
        }
        return out;
    }
    return Cp932ToUtf8(bytes);
}

std::string EncodeTextFile(std::string_view utf8) {
    if (auto cp932 = Utf8ToCp932(utf8))
        return *cp932;
    std::string out = "\xEF\xBB\xBF";
    for (size_t pos = 0; pos < utf8.size();) {
        size_t start = pos;
        char32_t cp = NextCodePoint(utf8, pos);
        if (cp >= kRawByteBase && cp <= kRawByteBase + 0xFF) {
            out.push_back(static_cast<char>(cp - kRawByteBase));
        } else {
            out.append(utf8.substr(start, pos - start));
        }
    }
    return out;
}

}  // namespace ferulo::text
