// The p-th percentile (p from 0 to 1) of a benchmark's samples, the nearest
// sample by rank; 0 without samples.
#pragma once

#include <algorithm>
#include <vector>

inline double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  size_t at = (size_t)(p * (double)(samples.size() - 1) + 0.5);
  return samples[std::min(at, samples.size() - 1)];
}
