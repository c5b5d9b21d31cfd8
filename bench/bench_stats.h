// Order statistics for the benchmark harnesses, and the one line format in
// which every harness hands a figure to the driver (run_bench.sh).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace kolvane::bench {

// The p-th percentile (0..100) by the nearest-rank rule; 0 for no samples.
inline double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  const double rank = std::ceil(p / 100.0 * static_cast<double>(samples.size()));
  const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
  return samples[std::min(index, samples.size() - 1)];
}

inline double Median(std::vector<double> samples) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  const size_t n = samples.size();
  return n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
}

// "result <key> <value>": the driver collects these lines into results.json.
inline void PrintResult(const char* key, double value) {
  std::printf("result %s %.4f\n", key, value);
  std::fflush(stdout);
}

}  // namespace kolvane::bench
