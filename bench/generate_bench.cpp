// The level tool's speed: the time for `kolvane-map generate` to make one
// level, from its first drawn map to the measured, accepted one, for 20
// seeds at each difficulty; and the time the route count takes where it has
// to stop (an open map whose routes no one could count, once stopped by the
// cap and once by the work limit) and for the measures of every shipped
// level. Prints the medians and the slowest as result lines, and per
// difficulty as notes.
//
// Usage: kolvane_bench_generate [seeds per difficulty]   (default 20)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_stats.h"
#include "level/level_file.h"
#include "tools/kolvane-map/generate.h"
#include "tools/kolvane-map/level_measures.h"

namespace {

using namespace kolvane;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Start and fort in opposite corners of a map of grass: a limit of 40 s lets
// more than C(32, 16) routes in, so the cap stops the count; with 200 s the
// search loses itself in detours and the work limit stops it.
double WorstRouteCountMs() {
  LevelData level;
  level.map.cell(0, 0).object = kStart;
  level.map.cell(kMapSize - 1, kMapSize - 1).object = kFort;
  double worst = 0;
  for (int limit : {40, 200}) {
    level.timeLimit = limit;
    GameState state;
    StartLevel(level, state);
    const auto t0 = Clock::now();
    const LevelMeasures m = MeasureLevel(state);
    const double ms = MsSince(t0);
    std::printf("open map, %d s: measured in %.1f ms, %s%lld winning routes\n", limit, ms,
                m.routes.winningCapped ? "at least " : "",
                static_cast<long long>(m.routes.winning));
    worst = std::max(worst, ms);
  }
  return worst;
}

double SlowestShippedLevelMs() {
  double slowest = 0;
  for (int n = 1; std::filesystem::exists("levels/level" + std::to_string(n) + ".map"); ++n) {
    GameState state;
    std::string error;
    if (!LoadLevelFile("levels/level" + std::to_string(n) + ".map", state, error)) break;
    const auto t0 = Clock::now();
    MeasureLevel(state);
    slowest = std::max(slowest, MsSince(t0));
  }
  return slowest;
}

}  // namespace

int main(int argc, char** argv) {
  const int seeds = argc > 1 ? std::atoi(argv[1]) : 20;
  std::vector<double> all;
  for (int d = kEasiestDifficulty; d <= kHardestDifficulty; ++d) {
    std::vector<double> times;
    int attempts = 0, missed = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
      const auto t0 = Clock::now();
      const GeneratedLevel level = GenerateLevel(static_cast<uint64_t>(seed), d);
      times.push_back(MsSince(t0));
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
  bench::PrintResult("route_count_ms_max", WorstRouteCountMs());
  bench::PrintResult("check_shipped_ms_max", SlowestShippedLevelMs());
  return 0;
}
