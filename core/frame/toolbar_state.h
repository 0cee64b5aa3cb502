// The toolbar's button set as the user arranged it, kept in "toolbar.dat": UTF-8 text, one line
// per slot, the decimal command id or "-" for a separator, CR LF line ends.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ferulo::frame {

inline constexpr size_t kMaxToolbarSlots = 200;

// The slots in order, kToolbarSeparator for separators, at most kMaxToolbarSlots. Lines that
// are not a toolbar button's id or "-", and repeats of a button, are skipped. nullopt when the
// file cannot be read, or when it has text but not one usable line (a file from another program,
// say), so that the caller falls back to the default layout; an empty file is an empty toolbar.
std::optional<std::vector<int>> ReadToolbarState(const std::string& path);

// Replaces the file atomically; false when it cannot be written.
bool WriteToolbarState(const std::string& path, std::span<const int> order);

}  // namespace ferulo::frame
