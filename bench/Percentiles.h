// The statistics the tables print: the median of repetitions, the 99th percentile of call times.
#pragma once

#include <vector>

namespace kov::bench {

double median(std::vector<double> values);
// Of a non-empty list; reorders it.
double percentile99(std::vector<double>& values);

}  // namespace kov::bench
