// The level measures: which fields the status panel hides, and the arrows,
// clicks and tempting wrong ways of small levels worked out by hand.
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
  int seconds, arrows, clicks, wrongWays;
  friend void PrintTo(const Worked& w, std::ostream* os) { *os << w.name; }
};

class MeasuresWorkedByHand : public ::testing::TestWithParam<Worked> {};

TEST_P(MeasuresWorkedByHand, CountArrowsClicksAndWrongWays) {
  const Worked& w = GetParam();
  const LevelMeasures m = Measure(Pond(w.timeLimit, w.rows));
  ASSERT_TRUE(m.solution.winnable) << m.solution.reason;
  EXPECT_EQ(m.solution.seconds, w.seconds);
  EXPECT_EQ(m.arrows, w.arrows);
  EXPECT_EQ(m.clicks, w.clicks);
  EXPECT_EQ(m.wrongWays, w.wrongWays);
  EXPECT_DOUBLE_EQ(m.spare, static_cast<double>(w.timeLimit - w.seconds) / w.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Ponds, MeasuresWorkedByHand,
    ::testing::Values(
        // Three arrows right, two clicks each; no other way at all.
        Worked{"StraightRoad", 10, {"S . . F"}, 3, 3, 6, 0},
        // Down, right, right, right, up: 3 + 2 + 2 + 2 + 1 clicks (right
        // first and down after costs the same). No turn looks nearer.
        Worked{"RoundTheWater", 20, {"S . ~ F", ". . . ."}, 5, 5, 10, 0},
        // The open road looks short and has three hits from the cannon: the
        // turn right at the start is fatal; the forest road is safe: down,
        // down, four times right, up, up (3 + 3 + 4 x 2 + 1 + 1 clicks).
        Worked{"FatalShortcut", 60, {"s . . . F", "f ~ K ~ f", "f f f f f"}, 16, 8, 16, 1},
        // The forest straight to the fort looks shortest and takes 7 s, the
        // grass road below it 6 s. With a 7 s limit every turn up into the
        // forest is too late; with 8 s only the two that meet it earliest are.
        Worked{"SlowForestTooLate", 7, {"S f f f F", ". . . . ."}, 6, 6, 12, 4},
        Worked{"SlowForestInTime", 8, {"S f f f F", ". . . . ."}, 6, 6, 12, 2},
        Worked{"SlowForestWithTimeToSpare", 20, {"S f f f F", ". . . . ."}, 6, 6, 12, 0}));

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
  EXPECT_NE(run.out.find("spare 329 %, arrows 7, clicks 14, wrong ways 0\n"), std::string::npos);
}

}  // namespace
}  // namespace kolvane
