// The level tool: the solver on small levels whose answers are known by hand,
// the game-played check of its layouts, and the commands with their exit
// codes, in-process and through the binary itself.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "core/codes.h"
#include "core/game.h"
#include "level/level_file.h"
#include "level/level_loader.h"
#include "level/level_text.h"
#include "tests/support/scripted_game.h"
#include "tools/kolvane-map/layout_play.h"
#include "tools/kolvane-map/level_preview.h"
#include "tools/kolvane-map/level_solver.h"
#include "tools/kolvane-map/map_tool.h"

namespace kolvane {
namespace {

using testing::TempDir;

// A small island: the rows given, padded with water to the full map, so that
// no way leads round the fixture.
std::string IslandText(int timeLimit, const std::vector<std::string>& rows) {
  std::string text = "time " + std::to_string(timeLimit) + "\n";
  for (int y = 0; y < kMapSize; ++y) {
    std::string row = y < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(y)] : "~";
    int fields = 0;
    for (size_t i = 0; i < row.size(); ++i) {
      if (row[i] == ' ') continue;
      ++fields;
      if (row[i] == '{') i = row.find('}', i);
    }
    for (; fields < kMapSize; ++fields) row += " ~";
    text += row + "\n";
  }
  return text;
}

std::string WriteIsland(const TempDir& dir, int timeLimit, const std::vector<std::string>& rows) {
  LevelData level;
  std::string error;
  EXPECT_TRUE(ParseLevelText(IslandText(timeLimit, rows), "island.txt", level, error)) << error;
  const std::string path = dir.File("island.map");
  EXPECT_TRUE(WriteLevelFile(path, level, error)) << error;
  return path;
}

Solution Solve(const std::string& path) {
  GameState state;
  std::string error;
  EXPECT_TRUE(LoadLevelFile(path, state, error)) << error;
  return SolveLevel(state);
}

struct Known {
  const char* name;
  int timeLimit;
  std::vector<std::string> rows;
  const char* reason;  // "" when winnable
  int seconds;
  int health;
  friend void PrintTo(const Known& known, std::ostream* os) { *os << known.name; }
};

class SolverKnownAnswers : public ::testing::TestWithParam<Known> {};

TEST_P(SolverKnownAnswers, FindTheFastestWinOrSayWhyNot) {
  TempDir dir;
  const Known& known = GetParam();
  const std::string path = WriteIsland(dir, known.timeLimit, known.rows);
  const Solution solution = Solve(path);
  EXPECT_EQ(solution.reason, known.reason);
  EXPECT_EQ(solution.winnable, std::string(known.reason).empty());
  if (!solution.winnable) return;
  EXPECT_EQ(solution.seconds, known.seconds);
  EXPECT_EQ(solution.health, known.health);
  // The game, played with that layout, agrees.
  const PlayResult played = PlayLayout(path, solution.layout);
  EXPECT_TRUE(played.laid) << played.problem;
  EXPECT_EQ(played.outcome, kWon);
  EXPECT_EQ(played.seconds, known.seconds);
  EXPECT_EQ(played.health, known.health);
}

INSTANTIATE_TEST_SUITE_P(
    Islands, SolverKnownAnswers,
    ::testing::Values(
        Known{"TwoSteps", 10, {"S . F"}, "", 2, 3},
        Known{"TimeEqualToTravelLoses", 2, {"S . F"}, kTimeTooShort, 0, 0},
        Known{"OneMoreSecondWins", 3, {"S . F"}, "", 2, 3},
        Known{"NoTimeAtAll", 0, {"S F"}, kTimeTooShort, 0, 0},
        Known{"NoStart", 10, {". . F"}, kNoStart, 0, 0},
        Known{"NoFort", 10, {"S . ."}, kNoFort, 0, 0},
        Known{"FortBehindWater", 10, {"S . ~ F"}, kNoRoute, 0, 0},
        Known{"FortBehindACannon", 10, {"S K F"}, kNoRoute, 0, 0},
        Known{"StartOnWaterNeverMoves", 10, {"{2,10} . F"}, kNoRoute, 0, 0},
        // The field before the fort has three cannons round it: the convoy
        // dies on it in the frame it would reach the fort.
        Known{
            "ThreeCannonsAreFatal", 60, {"~ ~ K ~", "s f . F", "~ K ~ K"}, kEveryRouteFatal, 0, 0},
        Known{"ForestShieldsTheSameWay", 60, {"~ ~ K ~", "s f f F", "~ K ~ K"}, "", 6, 3},
        // Three hits on the open road; the forest road is slow but safe.
        Known{"ForestDetourSurvives", 60, {"s . . . F", "f ~ K ~ f", "f f f f f"}, "", 16, 3},
        // One tree on the road cuts the hits to two: faster beats healthier.
        Known{"TwoHitsAreWorthIt", 60, {"s . f . F", "f ~ K ~ f", "f f f f f"}, "", 6, 1},
        Known{
            "HitsAreNotWorthItWhenTimeIsEqual", 60, {". . .", "S ~ F", ". . .", "~ ~ K"}, "", 4, 3},
        Known{"SlowTimeLimitStillCountsTheDetour",
              16,
              {"s . . . F", "f ~ K ~ f", "f f f f f"},
              kTimeTooShort,
              0,
              0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Solver, LaysTheRouteOnTheMapAndNothingElse) {
  TempDir dir;
  const std::string path = WriteIsland(dir, 60, {". . .", "S ~ F", ". . .", "~ ~ K"});
  const Solution solution = Solve(path);
  ASSERT_TRUE(solution.winnable);
  const LevelData drawn{60, solution.layout};
  const std::string start = "time 60\n> > v ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~\n^ ~ F ~";
  EXPECT_EQ(FormatLevelText(drawn, true).substr(0, start.size()), start);
  int arrows = 0;
  for (const MapCell& cell : solution.layout.cells) arrows += cell.arrow != kNoArrow;
  EXPECT_EQ(arrows, 4);
}

struct StepCase {
  const char* name;
  std::vector<std::string> rows;  // the convoy stands on (1, 1)
  int8_t arrow;
  bool moves;
  int ticks;        // when it moves
  int healthAfter;  // when it moves
};

TEST(MeasureFieldStep, RunsTheGamesClockAndStep) {
  const StepCase cases[] = {
      {"GrassStepsAfterOneTick", {". . .", ". . .", ". . ."}, kArrowRight, true, 1, 3},
      {"ForestAfterTwo", {". . .", ". f .", ". . ."}, kArrowDown, true, 2, 3},
      {"OneCannonHitsOnGrass", {"K . .", ". . .", ". . ."}, kArrowDown, true, 1, 2},
      {"ForestShields", {"K . K", ". f .", "K . K"}, kArrowUp, true, 2, 3},
      {"WaterBlocks", {". ~ .", ". . .", ". . ."}, kArrowUp, false, 0, 3},
      {"CannonBlocks", {". . .", ". . K", ". . ."}, kArrowRight, false, 0, 0},
      {"NoArrowWaits", {". . .", ". . .", ". . ."}, kNoArrow, false, 0, 3},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    LevelData level;
    std::string error;
    ASSERT_TRUE(ParseLevelText(IslandText(60, c.rows), "s.txt", level, error)) << error;
    CountThreats(level.map);
    const FieldStep step = MeasureFieldStep(level.map, 1, 1, c.arrow, 3);
    EXPECT_EQ(step.moves, c.moves);
    if (!c.moves) continue;
    EXPECT_EQ(step.ticks, c.ticks);
    EXPECT_EQ(step.healthAfter, c.healthAfter);
  }
}

TEST(MeasureFieldStep, AnArrowOffTheMapLeavesTheConvoyWhereItIs) {
  MapGrid map;
  EXPECT_FALSE(MeasureFieldStep(map, 0, 0, kArrowUp, 3).moves);
  EXPECT_FALSE(MeasureFieldStep(map, 16, 16, kArrowRight, 3).moves);
  EXPECT_TRUE(MeasureFieldStep(map, 15, 16, kArrowRight, 3).moves);
}

TEST(PlayLayout, ReportsAnArrowThePlayerCannotLay) {
  TempDir dir;
  const std::string path = WriteIsland(dir, 60, {"S ~ F"});
  GameState state;
  std::string error;
  ASSERT_TRUE(LoadLevelFile(path, state, error));
  MapGrid layout = state.map;
  layout.cell(0, 0).arrow = kArrowRight;
  layout.cell(1, 0).arrow = kArrowRight;  // on the water
  const PlayResult played = PlayLayout(path, layout);
  EXPECT_FALSE(played.laid);
  EXPECT_EQ(played.problem, "no arrow can be laid on field (1, 0)");
}

TEST(PlayLayout, PlaysALosingLayoutToItsEnd) {
  TempDir dir;
  const std::string path = WriteIsland(dir, 5, {"S . F"});
  GameState state;
  std::string error;
  ASSERT_TRUE(LoadLevelFile(path, state, error));
  MapGrid layout = state.map;
  layout.cell(0, 0).arrow = kArrowDown;  // into the water: the convoy waits
  const PlayResult played = PlayLayout(path, layout);
  EXPECT_TRUE(played.laid);
  EXPECT_EQ(played.outcome, kLost);
  EXPECT_EQ(played.seconds, 5);
}

// --- The commands, in-process ---

struct ToolRun {
  int exitCode;
  std::string out, err;
};

ToolRun RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = RunMapTool(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(MapTool, CheckPrintsTheWinAndTheLayout) {
  TempDir dir;
  const ToolRun run = RunTool({"check", WriteIsland(dir, 10, {"S . F"})});
  EXPECT_EQ(run.exitCode, kToolOk);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n', run.out.find('\n') + 1) + 1),
            "winnable: 2 s, health 3\ntime 10\n");
  EXPECT_NE(run.out.find("> > F ~"), std::string::npos);
  EXPECT_EQ(run.err, "");
}

TEST(MapTool, CheckSaysWhyALevelCannotBeWon) {
  TempDir dir;
  const ToolRun run = RunTool({"check", WriteIsland(dir, 10, {"S . ~ F"})});
  EXPECT_EQ(run.exitCode, kToolNotWinnable);
  EXPECT_EQ(run.out, "not winnable: no route\n");
}

TEST(MapTool, CheckWarnsAboutSeveralStartsAndShortFiles) {
  TempDir dir;
  const std::string path = WriteIsland(dir, 10, {"S . F S"});
  std::filesystem::resize_file(path, 2000);
  const ToolRun run = RunTool({"check", path});
  EXPECT_NE(run.err.find("has 2000 bytes"), std::string::npos);
  EXPECT_NE(run.err.find("the convoy starts on the last, (3, 0)"), std::string::npos);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "winnable: 1 s, health 3");
}

TEST(MapTool, TextThenBuildGivesTheSameFile) {
  TempDir dir;
  const std::string map = WriteIsland(dir, 33, {"S f {9,9} F"});
  const ToolRun text = RunTool({"text", map});
  ASSERT_EQ(text.exitCode, kToolOk);
  EXPECT_EQ(text.out, IslandText(33, {"S f {9,9} F"}));
  std::ofstream(dir.File("again.txt")) << text.out;
  EXPECT_EQ(RunTool({"build", dir.File("again.txt"), dir.File("again.map")}).exitCode, kToolOk);
  std::ifstream a(map, std::ios::binary), b(dir.File("again.map"), std::ios::binary);
  std::stringstream bytesA, bytesB;
  bytesA << a.rdbuf();
  bytesB << b.rdbuf();
  EXPECT_EQ(bytesA.str(), bytesB.str());
}

TEST(MapTool, BuildErrorLeavesTheOutputAlone) {
  TempDir dir;
  std::ofstream(dir.File("bad.txt")) << "time 5\n. . x\n";
  std::ofstream(dir.File("old.map")) << "old";
  const ToolRun run = RunTool({"build", dir.File("bad.txt"), dir.File("old.map")});
  EXPECT_EQ(run.exitCode, kToolFailed);
  EXPECT_EQ(run.err, "bad.txt:2:5: unknown field 'x'\n");
  std::ifstream old(dir.File("old.map"));
  std::string content;
  old >> content;
  EXPECT_EQ(content, "old");
  EXPECT_EQ(RunTool({"build", dir.File("bad.txt"), dir.File("new.map")}).exitCode, kToolFailed);
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.map")));
}

TEST(MapTool, UnreadableInputAndBadUsageExitWithTwo) {
  TempDir dir;
  const std::vector<std::vector<std::string>> runs = {
      {},
      {"frobnicate"},
      {"text"},
      {"text", dir.File("missing.map")},
      {"check", dir.File("missing.map")},
      {"check", dir.path().string()},
      {"build", dir.File("missing.txt"), dir.File("out.map")},
      {"build", dir.path().string(), dir.File("out.map")},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args.empty() ? "(none)" : args.back());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.exitCode, kToolFailed);
    EXPECT_NE(run.err, "");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.map")));
}

TEST(MapTool, HelpForTheToolAndEachCommand) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"text", "--help"}, {"build", "-h"}, {"check", "--help"}}) {
    SCOPED_TRACE(args.front());
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.exitCode, kToolOk);
    EXPECT_EQ(run.out.rfind("usage: kolvane-map", 0), 0u);
  }
}

// --- The preview ---

TEST(LevelPreview, StitchesTheWholeMapFromTheGamesFrames) {
  TempDir dir;
  const std::string path = WriteIsland(dir, 60, {"S . f K", "f ~ . F"});
  GameState state;
  std::string error;
  ASSERT_TRUE(LoadLevelFile(path, state, error));
  MapGrid arrows = state.map;
  arrows.cell(0, 0).arrow = kArrowRight;
  const PixelBuffer preview = RenderLevelPreview(path, arrows);
  ASSERT_EQ(preview.width, kMapPixels);
  ASSERT_EQ(preview.height, kMapPixels);

  // The game's own frame at a view offset the preview never uses shows the
  // same map pixels.
  testing::ScriptedPlatform scripted;
  Game game(scripted.platform);
  LoadPlayfieldSprites(game);
  LoadConvoySprite(game);
  LoadLevel(game, path);
  game.state.map.cell(0, 0).arrow = kArrowRight;
  game.state.scrollX = 25;
  game.state.scrollY = 200;
  DrawMapFrame(game);
  const PixelBuffer& frame = scripted.platform.canvas().Frame();
  int differing = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      differing += frame.Row(y)[x] != preview.Row(y + 200)[x + 25];
  EXPECT_EQ(differing, 0);
}

TEST(MapTool, PreviewWritesAMapSizedPng) {
  TempDir dir;
  const std::string level = WriteIsland(dir, 10, {"S . F"});
  for (const std::vector<std::string>& extra :
       std::vector<std::vector<std::string>>{{}, {"--solution"}}) {
    std::vector<std::string> args{"preview", level, dir.File("map.png")};
    args.insert(args.end(), extra.begin(), extra.end());
    std::filesystem::remove(dir.File("map.png"));
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.exitCode, kToolOk) << run.err;
    std::ifstream png(dir.File("map.png"), std::ios::binary);
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char*>(head), sizeof head);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, head));
    // IHDR: width and height, big-endian, 850 each.
    EXPECT_EQ((head[18] << 8) | head[19], kMapPixels);
    EXPECT_EQ((head[22] << 8) | head[23], kMapPixels);
  }
  EXPECT_EQ(RunTool({"preview", dir.File("none.map"), dir.File("x.png")}).exitCode, kToolFailed);
  EXPECT_EQ(RunTool({"preview", level, dir.File("no/such/dir.png")}).exitCode, kToolFailed);
  EXPECT_EQ(RunTool({"preview", level}).exitCode, kToolFailed);
  EXPECT_EQ(RunTool({"preview", "--help"}).exitCode, kToolOk);
}

// --- The binary ---

int RunBinary(const std::string& arguments, std::string& output) {
  const std::string command = std::string(KOLVANE_MAP_TOOL) + " " + arguments + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  output.clear();
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MapToolBinary, ExitCodesZeroOneTwo) {
  TempDir dir;
  std::string output;
  const std::string winnable = WriteIsland(dir, 10, {"S . F"});
  EXPECT_EQ(RunBinary("check " + winnable, output), 0);
  EXPECT_EQ(output.rfind("winnable: 2 s, health 3\n", 0), 0u);
  std::filesystem::rename(winnable, dir.File("win.map"));
  const std::string fatal = WriteIsland(dir, 60, {"~ ~ K ~", "s f . F", "~ K ~ K"});
  EXPECT_EQ(RunBinary("check " + fatal, output), 1);
  EXPECT_EQ(output, "not winnable: every route fatal\n");
  EXPECT_EQ(RunBinary("check " + dir.File("none.map"), output), 2);
  EXPECT_EQ(RunBinary("text " + dir.path().string(), output), 2);
  EXPECT_EQ(RunBinary("text " + dir.File("win.map"), output), 0);
  EXPECT_EQ(output, IslandText(10, {"S . F"}));
}

}  // namespace
}  // namespace kolvane
