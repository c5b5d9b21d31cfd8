// The level generator's speed: the time for `kolvane-map generate` to make
// one level, from its first drawn map to the measured, accepted one, for 20
// seeds at each difficulty. Prints the median over all of them and the
// slowest as result lines, and per difficulty as notes.
//
// Usage: kolvane_bench_generate [seeds per difficulty]   (default 20)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_stats.h"
#include "tools/kolvane-map/generate.h"

int main(int argc, char** argv) {
  using namespace kolvane;
  const int seeds = argc > 1 ? std::atoi(argv[1]) : 20;
  std::vector<double> all;
  for (int d = kEasiestDifficulty; d <= kHardestDifficulty; ++d) {
    std::vector<double> times;
    int attempts = 0, missed = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
      const auto t0 = std::chrono::steady_clock::now();
      const GeneratedLevel level = GenerateLevel(static_cast<uint64_t>(seed), d);
      const auto t1 = std::chrono::steady_clock::now();
      times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      attempts += level.attempts;
      missed += level.found ? 0 : 1;
    }
    std::printf(
        "difficulty %d: median %.2f ms, slowest %.2f ms, %.1f maps drawn a level, %d not found\n",
        d, bench::Median(times), bench::Percentile(times, 100), 1.0 * attempts / seeds, missed);
    all.insert(all.end(), times.begin(), times.end());
  }
  bench::PrintResult("generate_ms_median", bench::Median(all));
  bench::PrintResult("generate_ms_max", bench::Percentile(all, 100));
  return 0;
}
