/*
 * Picks values by rank: median sorts its own copy, percentile99 partly orders the caller's list.
 */
#include "Percentiles.h"

#include <algorithm>
#include <cstddef>

namespace kov::bench {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double percentile99(std::vector<double>& values) {
    // 150 samples give index 148 (148.5 cut), leaving one value above it.
    const std::size_t p99 = std::min(values.size() - 1, std::size_t(double(values.size()) * 0.99));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(p99), values.end());
    return values[p99];
}

}  // namespace kov::bench
