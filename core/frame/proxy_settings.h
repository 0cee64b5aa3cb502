// "Proxy.ini": the user's proxy list, the chosen entry, the way the program reaches the network
// (the desktop's proxy settings, direct, or the chosen proxy) and the bypass list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/profile_file.h"

namespace ferulo::frame {

inline constexpr const char* kProxyFile = "Proxy.ini";
inline constexpr int kMaxProxyEntries = 200;

enum class ProxyMode { System, Direct, Proxy };

// What the desktop says when the file leaves a value empty.
struct SystemProxy {
    std::string server;
    std::string bypass;
};

// The entries in order, up to the first missing or empty one, at most 200.
std::vector<std::string> ReadProxyList(const app::ProfileFile& file);
// UseProxyIndex; 0 when missing or below 0.
int ChosenProxyIndex(const app::ProfileFile& file);

// Extended_Style's bits 0-2: bit 1 direct, else bit 2 proxy, else the desktop's settings.
ProxyMode ReadProxyMode(const app::ProfileFile& file);
// Replaces bits 0-2 of Extended_Style (1, 2 or 4), keeping the others.
void WriteProxyMode(app::ProfileFile& file, ProxyMode mode);
void WriteChosenProxyIndex(app::ProfileFile& file, int index);

// The proxy of entry `index` (below 0: the chosen one), else the desktop's proxy server.
std::string ProxyText(const app::ProfileFile& file, int index, const SystemProxy& system);
// Bypass, else the desktop's bypass list.
std::string BypassText(const app::ProfileFile& file, const SystemProxy& system);

// Writes `rows` as the list, leaving out empty rows, and empties the keys the old list used
// beyond them, so that nothing of it remains.
void WriteProxyList(app::ProfileFile& file, const std::vector<std::string>& rows);

// The bulk entry: one entry per line that has text before a ":" and after the last ":"; at most
// 200.
std::vector<std::string> BulkProxyEntries(std::string_view text);

}  // namespace ferulo::frame
