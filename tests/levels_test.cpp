// The game's shipped levels: each .map is built from its source, has one
// start and one fort, can be won with arrows the player lays, and leaves a
// human some seconds to spare, fewer in the later levels; by the measures of
// the level tool they grow harder level by level, and nothing that matters
// lies under the status panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/codes.h"
#include "level/level_file.h"
#include "level/level_info.h"
#include "level/level_loader.h"
#include "level/level_text.h"
#include "tools/kolvane-map/generate.h"
#include "tools/kolvane-map/layout_play.h"
#include "tools/kolvane-map/level_measures.h"
#include "tools/kolvane-map/level_solver.h"

namespace kolvane {
namespace {

constexpr int kShippedLevels = 20;
// Seconds over the fastest win, as a share of it: half of it in the first
// level, a tenth in the last.
constexpr double kLeastMargin = 0.10;
constexpr double kMostMargin = 0.50;
// The most a measure may step back from one level to the next, the way to
// an easier level: spare time up by 2 points of the fastest win, 2 arrows
// fewer, 8 clicks fewer, one wrong way fewer; health left never more.
constexpr double kSpareStepBack = 0.02;
constexpr int kArrowsStepBack = 2, kClicksStepBack = 8, kWrongWaysStepBack = 1;
// The first levels start in the view the game opens with: the map's
// top-left at (1, 1) on the 800 x 600 screen, the start in its upper left.
constexpr int kEarlyLevels = 3;
constexpr int kUpperLeftColumns = 8, kUpperLeftRows = 6;
// The levels of the hardest part of the curve, where every fast way is
// under fire.
constexpr int kCannonLevels[] = {15, 16, 17, 18, 19, 20};

std::string MapPath(int n) {
  return "levels/level" + std::to_string(n) + ".map";
}
std::string SourcePath(int n) {
  return "levels-src/level" + std::to_string(n) + ".txt";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

int Count(const MapGrid& map, Object object) {
  return static_cast<int>(std::count_if(map.cells.begin(), map.cells.end(),
                                        [object](const MapCell& c) { return c.object == object; }));
}

double Margin(int timeLimit, int seconds) {
  return static_cast<double>(timeLimit - seconds) / seconds;
}

class ShippedLevel : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadLevelFile(MapPath(GetParam()), state_, error)) << error;
  }
  GameState state_;
};

TEST_P(ShippedLevel, MapIsBuiltFromItsSource) {
  const std::string text = ReadAll(SourcePath(GetParam()));
  LevelData level;
  std::string error;
  ASSERT_TRUE(ParseLevelText(text, SourcePath(GetParam()), level, error)) << error;
  const std::vector<uint8_t> built = LevelFileBytes(level);
  const std::string shipped = ReadAll(MapPath(GetParam()));
  EXPECT_EQ(std::string(built.begin(), built.end()), shipped);
  EXPECT_FALSE(level.info.name.empty()) << "the source names the level";
  EXPECT_EQ(LevelInfoFromFile(built).name, level.info.name);
  EXPECT_EQ(state_.levelName, level.info.name) << "the game finds the name in the file";
}

// A level made by the generator says so in its source, with the seed and
// difficulty; the generator, run again on any machine, makes the same map.
TEST_P(ShippedLevel, IsWhatItsSourceSaysMadeIt) {
  const std::string text = ReadAll(SourcePath(GetParam()));
  unsigned long long seed = 0;
  int difficulty = 0;
  const size_t made = text.find("# Made with: kolvane-map generate");
  if (made == std::string::npos) GTEST_SKIP() << "made by hand";
  ASSERT_EQ(std::sscanf(text.c_str() + made,
                        "# Made with: kolvane-map generate --seed %llu --difficulty %d", &seed,
                        &difficulty),
            2);
  const GeneratedLevel generated = GenerateLevel(seed, difficulty);
  ASSERT_TRUE(generated.found);
  // The name is given afterwards; the level's own bytes are the generator's.
  const std::vector<uint8_t> bytes = LevelFileBytes(generated.level);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + kLevelFileBytes),
            ReadAll(MapPath(GetParam())).substr(0, kLevelFileBytes));
}

TEST_P(ShippedLevel, HasOneStartAndOneFort) {
  EXPECT_EQ(Count(state_.map, kStart), 1);
  EXPECT_EQ(Count(state_.map, kFort), 1);
  EXPECT_EQ(state_.health, 3);
}

TEST_P(ShippedLevel, IsWinnableWithSecondsToSpare) {
  const Solution solution = SolveLevel(state_);
  ASSERT_TRUE(solution.winnable) << solution.reason;
  const double margin = Margin(state_.timeLeft, solution.seconds);
  EXPECT_GE(margin, kLeastMargin) << solution.seconds << " s of " << state_.timeLeft;
  EXPECT_LE(margin, kMostMargin) << solution.seconds << " s of " << state_.timeLeft;
  const PlayResult played = PlayLayout(MapPath(GetParam()), solution.layout);
  EXPECT_TRUE(played.laid) << played.problem;
  EXPECT_EQ(played.outcome, kWon);
  EXPECT_EQ(played.seconds, solution.seconds);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, kShippedLevels + 1),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

TEST(ShippedLevels, EarlyLevelsStartInTheUpperLeftOfTheFirstView) {
  for (int n = 1; n <= kEarlyLevels; ++n) {
    GameState state;
    std::string error;
    ASSERT_TRUE(LoadLevelFile(MapPath(n), state, error)) << error;
    EXPECT_LT(state.convoyX, kUpperLeftColumns) << MapPath(n);
    EXPECT_LT(state.convoyY, kUpperLeftRows) << MapPath(n);
  }
}

TEST(ShippedLevels, LaterLevelsGiveLessTimeToSpare) {
  std::vector<double> margins;
  for (int n = 1; n <= kShippedLevels; ++n) {
    GameState state;
    std::string error;
    ASSERT_TRUE(LoadLevelFile(MapPath(n), state, error)) << error;
    const Solution solution = SolveLevel(state);
    ASSERT_TRUE(solution.winnable) << MapPath(n);
    margins.push_back(Margin(state.timeLeft, solution.seconds));
  }
  EXPECT_LT(*std::max_element(margins.end() - 3, margins.end()),
            *std::min_element(margins.begin(), margins.begin() + 3));
}

// The cannon levels cannot be won without taking fire: with no hit to spare
// (health 1) they are lost, the safe ways being too slow or none at all.
TEST(ShippedLevels, CannonLevelsCannotBeWonWithoutTakingFire) {
  for (int n : kCannonLevels) {
    GameState state;
    std::string error;
    ASSERT_TRUE(LoadLevelFile(MapPath(n), state, error)) << error;
    state.health = 1;
    const Solution solution = SolveLevel(state);
    EXPECT_FALSE(solution.winnable) << MapPath(n) << ": " << solution.seconds << " s";
  }
}

std::vector<LevelMeasures> MeasureAll() {
  std::vector<LevelMeasures> all;
  for (int n = 1; n <= kShippedLevels; ++n) {
    GameState state;
    std::string error;
    EXPECT_TRUE(LoadLevelFile(MapPath(n), state, error)) << error;
    all.push_back(MeasureLevel(state));
  }
  return all;
}

TEST(ShippedLevels, GrowHarderWithoutStepsBackBeyondTheTolerance) {
  const std::vector<LevelMeasures> all = MeasureAll();
  for (size_t i = 1; i < all.size(); ++i) {
    const LevelMeasures &before = all[i - 1], &m = all[i];
    SCOPED_TRACE(MapPath(static_cast<int>(i + 1)));
    ASSERT_TRUE(m.solution.winnable);
    EXPECT_LE(m.spare, before.spare + kSpareStepBack);
    EXPECT_GE(m.arrows, before.arrows - kArrowsStepBack);
    EXPECT_GE(m.clicks, before.clicks - kClicksStepBack);
    EXPECT_GE(m.wrongWays, before.wrongWays - kWrongWaysStepBack);
    EXPECT_LE(m.solution.health, before.solution.health);
  }
  // And over the whole set: the last level asks for much more than the first.
  EXPECT_GE(all.back().arrows, 3 * all.front().arrows);
  EXPECT_GT(all.back().wrongWays, all.front().wrongWays);
}

TEST(ShippedLevels, KeepWhatMattersOutFromUnderTheStatusPanel) {
  const std::vector<LevelMeasures> all = MeasureAll();
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(MapPath(static_cast<int>(i + 1)));
    EXPECT_FALSE(all[i].startHidden);
    EXPECT_FALSE(all[i].fortHidden);
    EXPECT_FALSE(all[i].routeHidden);
  }
}

// The README's table of the shipped levels gives each level's fastest win,
// health left, time limit and the check command's measures; it must say what
// the solver finds.
TEST(ShippedLevels, ReadmeTableMatchesTheSolver) {
  std::istringstream readme(ReadAll("README.md"));
  int rows = 0;
  for (std::string line; std::getline(readme, line);) {
    int n = 0, seconds = 0, health = 0, limit = 0, spare = 0, arrows = 0, clicks = 0, wrong = 0;
    char name[64] = {};
    if (std::sscanf(line.c_str(), "| %d | %63[^|] | %d s | %d | %d s | %d %% | %d | %d | %d |", &n,
                    name, &seconds, &health, &limit, &spare, &arrows, &clicks, &wrong) != 9)
      continue;
    SCOPED_TRACE(line);
    std::string levelName(name);
    levelName.erase(levelName.find_last_not_of(' ') + 1);
    GameState state;
    std::string error;
    ASSERT_TRUE(LoadLevelFile(MapPath(n), state, error)) << error;
    const LevelMeasures m = MeasureLevel(state);
    EXPECT_EQ(m.solution.seconds, seconds);
    EXPECT_EQ(m.solution.health, health);
    EXPECT_EQ(state.timeLeft, limit);
    EXPECT_EQ(std::lround(100 * m.spare), spare);
    EXPECT_EQ(m.arrows, arrows);
    EXPECT_EQ(m.clicks, clicks);
    EXPECT_EQ(m.wrongWays, wrong);
    EXPECT_EQ(state.levelName, levelName);
    ++rows;
  }
  EXPECT_EQ(rows, kShippedLevels);
}

}  // namespace
}  // namespace kolvane
