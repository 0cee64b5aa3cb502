// Simple (one-to-one) Unicode upper-casing from a table kept in the source, so that the result
// is the same on every machine whatever its locales.
#pragma once

namespace ferulo::text {

// The capital of a letter ("ä" gives "Ä", "ǆ" gives "Ǆ"); every other code point comes back as
// it is. Mappings to several characters ("ß" to "SS") are not made.
char32_t SimpleUpperCase(char32_t cp);

}  // namespace ferulo::text
