// The level measures: which fields the status panel hides, the routes, traps,
// slack, health, forced fields, turns and effort of small levels worked out
// by hand, the same for a map turned or mirrored, and route counts that stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/codes.h"
#include "level/level_file.h"
#include "level/level_text.h"
#include "tests/support/map_tool_run.h"
#include "tests/support/scripted_game.h"
#include "tools/kolvane-map/generate.h"
#include "tools/kolvane-map/level_measures.h"
#include "tools/kolvane-map/map_tool.h"

namespace kolvane {
namespace {

using testing::TempDir;

// The rows given at the map's top-left, everything else water.
LevelData Pond(int timeLimit, const std::vector<std::string>& rows) {
  std::string text = "time " + std::to_string(timeLimit) + "\n";
  for (int y = 0; y < kMapSize; ++y) {
    std::string row = y < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(y)] : "";
    const size_t fields = row.size() - static_cast<size_t>(std::count(row.begin(), row.end(), ' '));
    for (size_t f = fields; f < kMapSize; ++f) row += " ~";
    text += row + "\n";
  }
  LevelData level;
  std::string error;
  EXPECT_TRUE(ParseLevelText(text, "pond.txt", level, error)) << error;
  return level;
}

LevelMeasures Measure(const LevelData& level) {
  GameState state;
  StartLevel(level, state);
  return MeasureLevel(state);
}

TEST(HiddenByStatusPanel, CoversTheBottomLeftFieldsOfBothViews) {
  struct Field {
    int x, y;
    bool hidden;
  };
  for (const Field& f : std::vector<Field>{{0, 9, true},
                                           {3, 11, true},
                                           {3, 14, true},
                                           {0, 16, true},  // under the panel
                                           {4, 10, false},
                                           {4, 15, false},  // right of it
                                           {0, 8, false},   // only its bottom strip is covered
                                           {2, 12, false},
                                           {1, 13, false},  // between the two views
                                           {0, 0, false},
                                           {16, 16, false}}) {
    EXPECT_EQ(HiddenByStatusPanel(f.x, f.y), f.hidden) << f.x << ", " << f.y;
  }
}

struct Worked {
  const char* name;
  int timeLimit;
  std::vector<std::string> rows;
  int seconds, health;   // the fastest win and what it leaves
  int64_t routes, fast;  // winning routes, routes in time
  int trap, slack, bestHealth, forced, turns, effort;
  bool fewestFieldsWins, fastestIgnoringFireWins;
  friend void PrintTo(const Worked& w, std::ostream* os) { *os << w.name; }
};

class MeasuresWorkedByHand : public ::testing::TestWithParam<Worked> {};

TEST_P(MeasuresWorkedByHand, MatchTheCountsOnPaper) {
  const Worked& w = GetParam();
  const LevelMeasures m = Measure(Pond(w.timeLimit, w.rows));
  ASSERT_TRUE(m.solution.winnable) << m.solution.reason;
  EXPECT_EQ(m.solution.seconds, w.seconds);
  EXPECT_EQ(m.solution.health, w.health);
  EXPECT_EQ(m.routes.winning, w.routes);
  EXPECT_EQ(m.routes.fast, w.fast);
  EXPECT_FALSE(m.routes.winningCapped || m.routes.fastCapped);
  EXPECT_TRUE(m.trapKnown);
  EXPECT_EQ(m.trapPercent, w.trap);
  EXPECT_EQ(m.slack, w.slack);
  EXPECT_EQ(m.bestHealth, w.bestHealth);
  EXPECT_EQ(m.forcedFields, w.forced);
  EXPECT_EQ(m.turns, w.turns);
  EXPECT_EQ(m.effort, w.effort);
  EXPECT_EQ(m.fewestFieldsWins, w.fewestFieldsWins);
  EXPECT_EQ(m.fastestIgnoringFireWins, w.fastestIgnoringFireWins);
}

// Coordinates below are (column, row) of the pond's top-left corner.
const std::vector<std::string> kTwoRows{"S . F", ". . ."};
// The top road passes the cannon at (2, 1) on three grass fields: three
// hits, fatal. The forest road round the water is shielded and slow: down,
// down, four times right, up, up, 8 forest fields of 2 s each.
const std::vector<std::string> kFatalShortcut{"s . . . F", "f ~ K ~ f", "f f f f f"};
// The top road takes two hits from the cannon at (3, 1) and arrives in 4 s
// with health 1; the forest road round it takes 1 + 8 x 2 + 1 = 18 s and
// keeps all three.
const std::vector<std::string> kHealthOrSpeed{"S . . . F .", "f ~ ~ K ~ f", "f f f f f f"};

INSTANTIATE_TEST_SUITE_P(
    Ponds, MeasuresWorkedByHand,
    ::testing::Values(
        // One way only; the two fields between start and fort are forced.
        Worked{"StraightRoad", 10, {"S . . F"}, 3, 3, 1, 1, 0, 7, 3, 2, 0, 3, true, true},
        // Four routes: right, right (2 s); and three of four fields (4 s):
        // down-right-up-right... round the lower row. None is forced.
        Worked{"TwoRowsInTime", 20, kTwoRows, 2, 3, 4, 4, 0, 18, 3, 0, 0, 2, true, true},
        // With 4 s only the top road arrives in time: its middle is forced.
        Worked{"TwoRowsTight", 4, kTwoRows, 2, 3, 1, 1, 0, 2, 3, 1, 0, 2, true, true},
        // Two routes in time, one a trap: 50 %. The one win forces all 7
        // fields between, and turns twice; neither the short nor the fast
        // road wins.
        Worked{"FatalShortcut", 60, kFatalShortcut, 16, 3, 1, 2, 50, 44, 3, 7, 2, 8, false, false},
        Worked{"FatalShortcutTight", 17, kFatalShortcut, 16, 3, 1, 2, 50, 1, 3, 7, 2, 8, false,
               false},
        // The fastest win keeps health 1, the slow one all three.
        Worked{"HealthOrSpeed", 30, kHealthOrSpeed, 4, 1, 2, 2, 0, 26, 3, 0, 0, 4, true, true},
        // At 18 s the forest road is too late: one win, its three middle fields forced.
        Worked{"HealthOrSpeedTight", 18, kHealthOrSpeed, 4, 1, 1, 1, 0, 14, 1, 3, 0, 4, true,
               true}),
    [](const auto& param) { return std::string(param.param.name); });

// The map turned and mirrored in all eight ways.
LevelData Transformed(const LevelData& level, int how) {
  LevelData out;
  out.timeLimit = level.timeLimit;
  constexpr int kLast = kMapSize - 1;
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      int tx = (how & 1) ? kLast - x : x, ty = (how & 2) ? kLast - y : y;
      if (how & 4) std::swap(tx, ty);
      out.map.cell(tx, ty) = level.map.cell(x, y);
    }
  }
  return out;
}

// The game's rules know no direction, nor must the measures: the old click
// count did, up 1 to left 4.
TEST(Measures, AreTheSameForTheMapTurnedOrMirrored) {
  std::vector<LevelData> levels{Pond(17, kFatalShortcut), Pond(30, kHealthOrSpeed)};
  LevelData shipped;
  std::string error;
  ASSERT_TRUE(ReadLevelFile("levels/level9.map", shipped, error)) << error;
  levels.push_back(shipped);
  for (const LevelData& level : levels) {
    const LevelMeasures first = Measure(level);
    ASSERT_TRUE(first.solution.winnable);
    for (int how = 1; how < 8; ++how) {
      SCOPED_TRACE(how);
      const LevelMeasures m = Measure(Transformed(level, how));
      std::ostringstream a, b;
      PrintMeasures(first, a);
      PrintMeasures(m, b);
      EXPECT_EQ(b.str(), a.str());
      EXPECT_EQ(m.solution.seconds, first.solution.seconds);
      EXPECT_EQ(m.solution.health, first.solution.health);
      EXPECT_EQ(m.fewestFieldsWins, first.fewestFieldsWins);
      EXPECT_EQ(m.fastestIgnoringFireWins, first.fastestIgnoringFireWins);
    }
  }
}

// An open map of grass has more routes than anyone could count: the count
// stops at its cap, or at its work limit, and says so.
TEST(CountRoutes, StopsAtTheCapOrTheWorkLimitAndSaysSo) {
  LevelData level;
  level.timeLimit = 200;
  level.map.cell(0, 0).object = kStart;
  level.map.cell(16, 16).object = kFort;
  GameState state;
  StartLevel(level, state);
  const StepTable table = MeasureSteps(state.map);
  // 40 s for 32 steps: more than C(32, 16) routes, the cap comes at once.
  const RouteCount capped = CountRoutes(table, state.map, 0, 3, 40, 1000);
  EXPECT_EQ(capped.winning, 1000);
  EXPECT_TRUE(capped.winningCapped);
  EXPECT_TRUE(capped.fastCapped);
  const RouteCount worked = CountRoutes(table, state.map, 0, 3, 200, kRouteCap, 10'000);
  EXPECT_TRUE(worked.winningCapped);
  EXPECT_LT(worked.winning, kRouteCap);
  // With 200 s the search loses itself in long detours and finds almost
  // nothing before its work limit; left at its defaults, it ends all the
  // same (the bench times it).
  const RouteCount full = CountRoutes(table, state.map, 0, 3, 200);
  EXPECT_TRUE(full.winningCapped);
  std::ostringstream line;
  LevelMeasures m;
  m.routes = full;
  PrintMeasures(m, line);
  EXPECT_EQ(line.str().substr(0, 10), "routes ≥");
  EXPECT_NE(line.str().find("trap ?"), std::string::npos);
}

TEST(CheckCommand, WarnsWhenTheStartAndTheRouteLieUnderTheStatusPanel) {
  TempDir dir;
  LevelData level;
  level.timeLimit = 30;
  level.map.cell(1, 15).object = kStart;
  level.map.cell(8, 15).object = kFort;
  std::string error;
  const std::string path = dir.File("corner.map");
  ASSERT_TRUE(WriteLevelFile(path, level, error)) << error;
  const testing::ToolRun run = testing::RunTool({"check", path});
  EXPECT_EQ(run.exitCode, kToolOk);
  EXPECT_NE(run.err.find("warning: the Start lies under the status panel"), std::string::npos);
  EXPECT_NE(run.err.find("warning: the fastest route runs under the status panel"),
            std::string::npos);
  EXPECT_EQ(run.err.find("the Fort lies"), std::string::npos);
  EXPECT_NE(run.out.find("\nroutes "), std::string::npos);
}

}  // namespace
}  // namespace kolvane
