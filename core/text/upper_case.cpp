#include "core/text/upper_case.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace ferulo::text {
namespace {

// Every stride-th code point from first to last maps to itself + delta.
struct UpperCaseRun {
    char32_t first;
    char32_t last;
    uint8_t stride;
    int32_t delta;
};

constexpr UpperCaseRun kRuns[] = {
#include "core/text/upper_case_table.inc"
};

}  // namespace

char32_t SimpleUpperCase(char32_t cp) {
    if (cp < 0x80)
        return cp >= 'a' && cp <= 'z' ? cp - ('a' - 'A') : cp;
    const auto run = std::lower_bound(std::begin(kRuns), std::end(kRuns), cp,
                                      [](const UpperCaseRun& r, char32_t c) { return r.last < c; });
    if (run == std::end(kRuns) || cp < run->first || (cp - run->first) % run->stride != 0)
        return cp;
    return static_cast<char32_t>(static_cast<int32_t>(cp) + run->delta);
}

}  // namespace ferulo::text
