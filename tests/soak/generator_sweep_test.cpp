// The generator over a hundred seeds at every difficulty: a level for each
// seed, inside its band by the measure that defines it, its fort off the
// map's edge, its fastest route no more than 40 % along the edge, and above
// the first difficulty no win with fewer than three turns. Part of the soak
// tier: it runs in the dev tree only (about 80 s of processor time there,
// several times that under the sanitizers, where the fast tier's table of
// seeds covers the same code).
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "tools/kolvane-map/generate.h"
#include "tools/kolvane-map/level_measures.h"

namespace kolvane {
namespace {

class GeneratorSweep : public ::testing::TestWithParam<int> {};

TEST_P(GeneratorSweep, EverySeedGivesALevelInItsBand) {
  constexpr int kSweepSeeds = 100;
  const int d = GetParam();
  int fortsOnEdge = 0;
  for (int seed = 1; seed <= kSweepSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const GeneratedLevel g = GenerateLevel(static_cast<uint64_t>(seed), d);
    ASSERT_TRUE(g.found);
    const LevelMeasures& m = g.measures;
    EXPECT_TRUE(WithinBand(m, BandOf(d)));
    EXPECT_EQ(DifficultyOf(m), d);
    EXPECT_LE(BorderPercent(m.solution.route), kMaxBorderPercent);
    if (d > kEasiestDifficulty) {
      EXPECT_GE(m.turns, 3);
    }
    const int fort = m.solution.route.fields.back();
    const int x = fort / kMapSize, y = fort % kMapSize;
    fortsOnEdge += x == 0 || y == 0 || x == kMapSize - 1 || y == kMapSize - 1;
  }
  EXPECT_EQ(fortsOnEdge, 0);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, GeneratorSweep,
                         ::testing::Range(kEasiestDifficulty, kHardestDifficulty + 1),
                         [](const auto& param) {
                           return "Difficulty" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace kolvane
