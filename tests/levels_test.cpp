// The game's shipped levels: each .map is built from its source with its
// name and band, has one start and one fort, is won by the game with the
// solver's arrows, and keeps what matters out from under the status panel.
// The first five each teach one thing; from the fourth on neither the
// shortest route nor the fastest one that ignores the cannons wins; from
// the sixth on the levels climb by the measures players feel, and the
// hardest band's levels are the hardest by every measure. The README's
// table says what check finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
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

constexpr int kShippedLevels = 25;
// The levels that teach one thing each, and the climb after them.
constexpr int kTeachingLevels = 5;
// From this level on the cannons matter: the obvious ways lose.
constexpr int kFirstCannonLevel = 4;
// How far trap share (in points) and forced fields may fall from one level
// of the climb to the next.
constexpr int kTrapStepBack = 10;
constexpr int kForcedStepBack = 3;
// The view the game opens with: fields at least half on the 800 x 600 screen.
constexpr int kFirstViewColumns = 16, kFirstViewRows = 12;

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

int Count(const MapGrid& map, const std::function<bool(const MapCell&)>& what) {
  return static_cast<int>(std::count_if(map.cells.begin(), map.cells.end(), what));
}

int Count(const MapGrid& map, Object object) {
  return Count(map, [object](const MapCell& c) { return c.object == object; });
}

struct Shipped {
  GameState state;
  LevelMeasures measures;
};

// Every level loaded and measured once for the whole test program.
const Shipped& Level(int n) {
  static std::vector<std::unique_ptr<Shipped>> levels(kShippedLevels + 1);
  std::unique_ptr<Shipped>& level = levels[static_cast<size_t>(n)];
  if (!level) {
    level = std::make_unique<Shipped>();
    std::string error;
    EXPECT_TRUE(LoadLevelFile(MapPath(n), level->state, error)) << error;
    level->measures = MeasureLevel(level->state);
  }
  return *level;
}

std::string MeasuresText(int n) {
  std::ostringstream text;
  PrintMeasures(Level(n).measures, text);
  return MapPath(n) + ": " + text.str();
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, MapIsBuiltFromItsSourceWithNameAndBand) {
  const std::string text = ReadAll(SourcePath(GetParam()));
  LevelData level;
  std::string error;
  ASSERT_TRUE(ParseLevelText(text, SourcePath(GetParam()), level, error)) << error;
  ASSERT_FALSE(level.info.name.empty()) << "the source names the level";
  level.info.difficulty = DifficultyOf(Level(GetParam()).measures);
  EXPECT_NE(level.info.difficulty, 0) << MeasuresText(GetParam());
  const std::vector<uint8_t> built = LevelFileBytes(level);
  const std::string shipped = ReadAll(MapPath(GetParam()));
  EXPECT_EQ(std::string(built.begin(), built.end()), shipped);
  const LevelInfo info = LevelInfoFromFile({shipped.begin(), shipped.end()});
  EXPECT_EQ(info.name, level.info.name);
  EXPECT_EQ(info.difficulty, level.info.difficulty);
  EXPECT_EQ(Level(GetParam()).state.levelName, level.info.name) << "the game finds the name";
}

TEST_P(ShippedLevel, HasOneStartAndOneFortAndKeepsThemInSight) {
  const Shipped& level = Level(GetParam());
  EXPECT_EQ(Count(level.state.map, kStart), 1);
  EXPECT_EQ(Count(level.state.map, kFort), 1);
  EXPECT_EQ(level.state.health, 3);
  EXPECT_FALSE(level.measures.startHidden);
  EXPECT_FALSE(level.measures.fortHidden);
  EXPECT_FALSE(level.measures.routeHidden);
  for (int x = 0; x < kMapSize; ++x)
    for (int y = 0; y < kMapSize; ++y)
      if (HiddenByStatusPanel(x, y)) {
        EXPECT_NE(level.state.map.cell(x, y).object, kCannon) << x << ", " << y;
      }
}

TEST_P(ShippedLevel, IsWonByTheGameWithTheSolversArrows) {
  const Solution& solution = Level(GetParam()).measures.solution;
  ASSERT_TRUE(solution.winnable) << solution.reason;
  const PlayResult played = PlayLayout(MapPath(GetParam()), solution.layout);
  EXPECT_TRUE(played.laid) << played.problem;
  EXPECT_EQ(played.outcome, kWon);
  EXPECT_EQ(played.seconds, solution.seconds);
  EXPECT_EQ(played.health, solution.health);
}

std::string LevelName(const ::testing::TestParamInfo<int>& param) {
  return "Level" + std::to_string(param.param);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, kShippedLevels + 1), LevelName);

class CannonLevel : public ::testing::TestWithParam<int> {};

TEST_P(CannonLevel, NeitherTheShortestNorTheCarelessFastestRouteWins) {
  const LevelMeasures& m = Level(GetParam()).measures;
  EXPECT_FALSE(m.fewestFieldsWins) << MeasuresText(GetParam());
  EXPECT_FALSE(m.fastestIgnoringFireWins) << MeasuresText(GetParam());
}

INSTANTIATE_TEST_SUITE_P(FromTheFourth, CannonLevel,
                         ::testing::Range(kFirstCannonLevel, kShippedLevels + 1), LevelName);

// Counted in full on the climb, so that the curve compares real figures;
// the open maps of the teaching levels have more ways than that.
class ClimbLevel : public ::testing::TestWithParam<int> {};

TEST_P(ClimbLevel, HasItsRoutesCountedInFull) {
  const LevelMeasures& m = Level(GetParam()).measures;
  EXPECT_FALSE(m.routes.winningCapped) << MeasuresText(GetParam());
  EXPECT_FALSE(m.routes.fastCapped) << MeasuresText(GetParam());
}

// The climb is made by the generator, and each level says so in its source,
// with the seed and difficulty; the generator, run again on any machine,
// makes the same map.
TEST_P(ClimbLevel, IsWhatItsSourceSaysMadeIt) {
  const std::string text = ReadAll(SourcePath(GetParam()));
  unsigned long long seed = 0;
  int difficulty = 0;
  const size_t made = text.find("# Made with: kolvane-map generate");
  ASSERT_NE(made, std::string::npos) << "no \"# Made with\" line in its source";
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

INSTANTIATE_TEST_SUITE_P(FromTheSixth, ClimbLevel,
                         ::testing::Range(kTeachingLevels + 1, kShippedLevels + 1), LevelName);

bool InFirstView(int x, int y) {
  return x < kFirstViewColumns && y < kFirstViewRows && !HiddenByStatusPanel(x, y);
}

bool OnRoute(const LevelMeasures& m, const std::function<bool(const MapCell&)>& what,
             const MapGrid& map) {
  const std::vector<int>& fields = m.solution.route.fields;
  return std::any_of(fields.begin(), fields.end() - 1,
                     [&](int field) { return what(map.cells[static_cast<size_t>(field)]); });
}

// A teaching level changed as told, measured without the route counts.
LevelMeasures Without(int n, const std::function<void(MapCell&)>& change) {
  LevelData level{Level(n).state.timeLeft, Level(n).state.map, {}};
  for (MapCell& cell : level.map.cells) change(cell);
  GameState state;
  StartLevel(level, state);
  return MeasureLevel(state, 0);
}

// Each teaching level shows its one idea in the view the game opens with,
// and the idea is what makes it: the route turns; without the forest the
// short way would win; the ford is the only way over the water; without
// the cannons the short way would win; without the forest's shield no way
// wins at all.
TEST(ShippedLevels, TheFirstFiveEachTeachOneThingInTheFirstView) {
  const auto cannon = [](const MapCell& c) { return c.object == kCannon; };
  const auto shieldedFire = [](const MapCell& c) { return c.terrain == kForest && c.threat > 0; };
  for (int n = 1; n <= kTeachingLevels; ++n) {
    const Shipped& level = Level(n);
    SCOPED_TRACE(MeasuresText(n));
    EXPECT_TRUE(InFirstView(level.state.convoyX, level.state.convoyY));
    const int fort = level.measures.solution.route.fields.back();
    EXPECT_TRUE(InFirstView(fort / kMapSize, fort % kMapSize));
    EXPECT_EQ(level.measures.bestHealth, 3) << "a win that keeps all health";
    // The cannons come with the fourth level, and only then.
    EXPECT_EQ(Count(level.state.map, cannon) > 0, n >= kFirstCannonLevel);
  }
  EXPECT_GE(Level(1).measures.turns, 2);

  EXPECT_FALSE(Level(2).measures.fewestFieldsWins) << "forest slows the short way";
  EXPECT_TRUE(Without(2, [](MapCell& c) {
                if (c.terrain == kForest) c.terrain = kGrass;
              }).fewestFieldsWins);

  EXPECT_GE(Level(3).measures.forcedFields, 1) << "every win takes the ford";
  const std::vector<int>& route = Level(3).measures.solution.route.fields;
  LevelData dammed{Level(3).state.timeLeft, Level(3).state.map, {}};
  for (size_t i = 1; i + 1 < route.size(); ++i) {
    FieldSet blocked;
    blocked.set(static_cast<size_t>(route[i]));
    GameState state;
    StartLevel(dammed, state);
    const StepTable table = MeasureSteps(state.map);
    if (FastestRoute(table, state.map, route.front(), 3, blocked).found) continue;
    dammed.map.cells[static_cast<size_t>(route[i])].terrain = kWater;  // a forced field
  }
  GameState closed;
  StartLevel(dammed, closed);
  EXPECT_EQ(SolveLevel(closed).reason, std::string(kNoRoute)) << "the water closes every other way";

  EXPECT_GT(Level(4).measures.trapPercent, 0) << "some quick ways die to fire";
  EXPECT_FALSE(Level(4).measures.fewestFieldsWins);
  EXPECT_TRUE(Without(4, [](MapCell& c) {
                if (c.object == kCannon) c.object = kNoObject;
              }).fewestFieldsWins);

  EXPECT_TRUE(OnRoute(Level(5).measures, shieldedFire, Level(5).state.map))
      << "the win passes the cannons in the forest";
  const LevelMeasures unshielded = Without(5, [](MapCell& c) {
    if (c.terrain == kForest) c.terrain = kGrass;
  });
  EXPECT_FALSE(unshielded.solution.winnable);
  EXPECT_EQ(unshielded.solution.reason, std::string(kEveryRouteFatal));
}

// Levels 6 to 25: the band never falls, nor the slack grow; the trap share
// and the forced fields fall by no more than the tolerance.
TEST(ShippedLevels, ClimbFromTheSixthToTheLast) {
  for (int n = kTeachingLevels + 2; n <= kShippedLevels; ++n) {
    const LevelMeasures &before = Level(n - 1).measures, &m = Level(n).measures;
    SCOPED_TRACE(MeasuresText(n - 1) + MeasuresText(n));
    EXPECT_GE(DifficultyOf(m), DifficultyOf(before));
    EXPECT_LE(m.slack, before.slack);
    EXPECT_GE(m.trapPercent, before.trapPercent - kTrapStepBack);
    EXPECT_GE(m.forcedFields, before.forcedFields - kForcedStepBack);
  }
  EXPECT_EQ(DifficultyOf(Level(kShippedLevels).measures), kHardestDifficulty);
}

// Every level of the hardest band beats every easier level of the climb on
// every measure: less slack, more traps, more forced fields, more turns and
// arrows, no more health to keep and no more winning routes.
TEST(ShippedLevels, TheHardestBandIsHardestByEveryMeasure) {
  for (int hard = kTeachingLevels + 1; hard <= kShippedLevels; ++hard) {
    const LevelMeasures& h = Level(hard).measures;
    if (DifficultyOf(h) != kHardestDifficulty) continue;
    for (int easy = kTeachingLevels + 1; easy <= kShippedLevels; ++easy) {
      const LevelMeasures& e = Level(easy).measures;
      if (DifficultyOf(e) == kHardestDifficulty) continue;
      SCOPED_TRACE(MeasuresText(hard) + MeasuresText(easy));
      EXPECT_LE(h.slack, e.slack);
      EXPECT_GE(h.trapPercent, e.trapPercent);
      EXPECT_GE(h.forcedFields, e.forcedFields);
      EXPECT_GE(h.turns, e.turns);
      EXPECT_GE(h.effort, e.effort);
      EXPECT_LE(h.bestHealth, e.bestHealth);
      EXPECT_LE(h.routes.winning, e.routes.winning);
    }
  }
}

// The README's table of the shipped levels gives each level's name, band,
// fastest win, health left, time limit and the check command's measures; it
// must say what check finds.
TEST(ShippedLevels, ReadmeTableMatchesCheck) {
  std::istringstream readme(ReadAll("README.md"));
  int rows = 0;
  for (std::string line; std::getline(readme, line);) {
    int n = 0, difficulty = 0, seconds = 0, health = 0, limit = 0, trap = 0, slack = 0, best = 0,
        forced = 0, turns = 0, effort = 0;
    long long routes = 0;
    char name[64] = {}, routesText[32] = {}, trapText[32] = {};
    if (std::sscanf(line.c_str(),
                    "| %d | %63[^|] | %d | %d s | %d | %d s | %31[^|] | %31[^|] | %d s | %d | %d | "
                    "%d | %d |",
                    &n, name, &difficulty, &seconds, &health, &limit, routesText, trapText, &slack,
                    &best, &forced, &turns, &effort) != 13)
      continue;
    // "≥" marks a count that stopped at its cap, as check prints it.
    const std::string routesCell(routesText), trapCell(trapText);
    const bool routesAtLeast = routesCell.find("≥") != std::string::npos;
    const bool trapAtLeast = trapCell.find("≥") != std::string::npos;
    routes = std::stoll(routesCell.substr(routesAtLeast ? routesCell.find("≥") + 3 : 0));
    trap = std::stoi(trapCell.substr(trapAtLeast ? trapCell.find("≥") + 3 : 0));
    SCOPED_TRACE(line);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, kShippedLevels);
    std::string levelName(name);
    levelName.erase(levelName.find_last_not_of(' ') + 1);
    const Shipped& level = Level(n);
    const LevelMeasures& m = level.measures;
    EXPECT_EQ(level.state.levelName, levelName);
    EXPECT_EQ(DifficultyOf(m), difficulty);
    EXPECT_EQ(m.solution.seconds, seconds);
    EXPECT_EQ(m.solution.health, health);
    EXPECT_EQ(level.state.timeLeft, limit);
    EXPECT_EQ(m.routes.winning, routes);
    EXPECT_EQ(m.routes.winningCapped, routesAtLeast);
    EXPECT_EQ(m.trapPercent, trap);
    EXPECT_EQ(m.trapAtLeast, trapAtLeast);
    EXPECT_TRUE(m.trapKnown);
    EXPECT_EQ(m.slack, slack);
    EXPECT_EQ(m.bestHealth, best);
    EXPECT_EQ(m.forcedFields, forced);
    EXPECT_EQ(m.turns, turns);
    EXPECT_EQ(m.effort, effort);
    ++rows;
  }
  EXPECT_EQ(rows, kShippedLevels);
}

}  // namespace
}  // namespace kolvane
