// Figures the C++ benchmarks report.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ferulo::bench {

// The middle value; for an even count, the mean of the two middle values.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace ferulo::bench
