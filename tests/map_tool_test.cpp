// The level tool: the solver on small levels whose answers are known by hand,
// the game-played check of its layouts, and the commands with their exit
// codes, in-process and through the binary itself.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "core/codes.h"
#include "core/game.h"
#include "level/level_file.h"
#include "level/level_info.h"
#include "level/level_loader.h"
#include "level/level_text.h"
#include "platform/files/data_paths.h"
#include "platform/text/font_face.h"
#include "render/playfield.h"
#include "tests/support/folder_state.h"
#include "tests/support/map_tool_run.h"
#include "tests/support/scripted_game.h"
#include "tools/kolvane-map/layout_play.h"
#include "tools/kolvane-map/level_preview.h"
#include "tools/kolvane-map/level_solver.h"
#include "tools/kolvane-map/map_tool.h"
#include "tools/kolvane-map/safe_files.h"

namespace kolvane {
namespace {

using testing::FolderState;
using testing::RunTool;
using testing::Snapshot;
using testing::TempDir;
using testing::ToolRun;

// A small island: the rows given, padded with water to the full map, so that
// no way leads round the fixture.
std::string IslandText(int timeLimit, const std::vector<std::string>& rows) {
  std::string text = "time " + std::to_string(timeLimit) + "\n";
  for (int y = 0; y < kMapSize; ++y) {
    // A row past the end of the list starts as a single water field and is filled up by the same
    // padding as the others, so callers give only the rows that matter.
    std::string row = y < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(y)] : "~";
    // Fields are counted, not characters. In "S f {9,9} F" the braced group is one field, so the
    // row has 4 and gets kMapSize - 4 water fields.
    int fields = 0;
    for (size_t i = 0; i < row.size(); ++i) {
      if (row[i] == ' ') continue;
      ++fields;
      // Jumps to the closing brace, so that the digits and the comma inside do not count as fields
      // of their own. Each '{' in a fixture row needs its '}'.
      if (row[i] == '{') i = row.find('}', i);
    }
    // Goes on from the count above. A row that already has kMapSize fields is left as it is.
    for (; fields < kMapSize; ++fields) row += " ~";
    text += row + "\n";
  }
  return text;
}

// Writes the island as a level file and returns its path. The file name is fixed, so a second call
// with the same folder overwrites the first level; a test that needs both must rename the first
// before it writes the second.
std::string WriteIsland(const TempDir& dir, int timeLimit, const std::vector<std::string>& rows) {
  LevelData level;
  std::string error;
  // EXPECT and not ASSERT, here and in Solve: ASSERT returns without a value, which a function
  // that returns a string or a Solution cannot do.
  EXPECT_TRUE(ParseLevelText(IslandText(timeLimit, rows), "island.txt", level, error)) << error;
  const std::string path = dir.File("island.map");
  EXPECT_TRUE(WriteLevelFile(path, level, error)) << error;
  return path;
}

// Goes through the level file and LoadLevelFile instead of handing the parsed map to the solver,
// so the solver starts from the same kind of state that a level loaded from disk gives.
Solution Solve(const std::string& path) {
  GameState state;
  std::string error;
  EXPECT_TRUE(LoadLevelFile(path, state, error)) << error;
  return SolveLevel(state);
}

// One island with its answer worked out by hand. For a level that cannot be won, seconds and
// health are not compared, and the rows give 0 for both.
struct Known {
  const char* name;
  int timeLimit;
  std::vector<std::string> rows;
  const char* reason;  // "" when winnable
  int seconds;
  int health;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
  // failure would show the raw bytes of the struct.
  friend void PrintTo(const Known& known, std::ostream* os) { *os << known.name; }
};

class SolverKnownAnswers : public ::testing::TestWithParam<Known> {};

// Holds the solver to the hand-made answer first and then the game to the same numbers. Comparing
// only solver and game with each other would let an error that both share go through.
TEST_P(SolverKnownAnswers, FindTheFastestWinOrSayWhyNot) {
  TempDir dir;
  const Known& known = GetParam();
  const std::string path = WriteIsland(dir, known.timeLimit, known.rows);
  const Solution solution = Solve(path);
  EXPECT_EQ(solution.reason, known.reason);
  EXPECT_EQ(solution.winnable, std::string(known.reason).empty());
  // Without a win there is no route to lay, so the game is not asked.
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

// Leaving grass takes 1 s and leaving forest 2 s; the fort itself costs nothing.
// ForestDetourSurvives leaves eight forest fields, 8 x 2 = 16 s, because the straight road passes
// three fields beside the cannon and health is 3. TwoHitsAreWorthIt takes 2 + 1 + 2 + 1 = 6 s and
// ends with health 3 - 2 = 1. The limit must be greater than the travel time: 2 s of travel lose
// with a limit of 2 and win with 3. The last row gives the 16 s detour a limit of 16, so the
// reason is the time, not the fire.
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

// Both ways round the water take 4 s, but the lower one passes two fields beside the cannon, so
// the arrows must lie on the upper one: up from the start, right, right, down into the fort.
TEST(Solver, LaysTheRouteOnTheMapAndNothingElse) {
  TempDir dir;
  const std::string path = WriteIsland(dir, 60, {". . .", "S ~ F", ". . .", "~ ~ K"});
  const Solution solution = Solve(path);
  ASSERT_TRUE(solution.winnable);
  // The solver's layout is a whole map with arrows, so it can be formatted like a level; passing
  // true draws the arrows in place of the terrain.
  const LevelData drawn{60, solution.layout, {}};
  const std::string start = "time 60\n> > v ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~\n^ ~ F ~";
  EXPECT_EQ(FormatLevelText(drawn, true).substr(0, start.size()), start);
  // The text above covers only the top two rows. The count over the whole map shows that there is
  // no stray arrow elsewhere: four fields are left on the way, and the fort needs none.
  int arrows = 0;
  for (const MapCell& cell : solution.layout.cells) arrows += cell.arrow != kNoArrow;
  EXPECT_EQ(arrows, 4);
}

// One 3 x 3 neighbourhood with the convoy in its middle, so that each of the eight fields round it
// can hold a cannon or an obstacle.
struct StepCase {
  const char* name;
  std::vector<std::string> rows;  // the convoy stands on (1, 1)
  Arrow arrow;
  bool moves;
  int ticks;        // when it moves
  int healthAfter;  // when it moves
};

// Measures a single step on its own. The solver's answers are sums of such steps, so a wrong tick
// count or a wrong hit shows here without a route round it.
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
    // The map comes straight from the parser and has not been through LoadLevelFile, so the threat
    // of the cannons is counted here before the step is measured.
    CountThreats(level.map);
    // The convoy enters the step with health 3. One cannon at a corner takes it to 2 on grass,
    // while four cannons leave it at 3 in the forest.
    const FieldStep step = MeasureFieldStep(level.map, 1, 1, c.arrow, 3);
    EXPECT_EQ(step.moves, c.moves);
    // A step that does not happen has no ticks or health worth comparing; the values in those rows
    // are only fillers.
    if (!c.moves) continue;
    EXPECT_EQ(step.ticks, c.ticks);
    EXPECT_EQ(step.healthAfter, c.healthAfter);
  }
}

// Fields run from 0 to 16 in both directions. The first two steps would leave the map at opposite
// corners; the third, from 15 to 16, shows that the last column itself can still be entered.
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
  // The layout begins as a copy of the loaded map, so the arrows are all that differs from the
  // level that PlayLayout loads itself.
  MapGrid layout = state.map;
  layout.cell(0, 0).arrow = kArrowRight;
  layout.cell(1, 0).arrow = kArrowRight;  // on the water
  const PlayResult played = PlayLayout(path, layout);
  // The arrow on (0, 0) can be laid, so the message must name the second field. Coordinates are x,
  // then y, both from 0.
  EXPECT_FALSE(played.laid);
  EXPECT_EQ(played.problem, "no arrow can be laid on field (1, 0)");
}

// A lost game must come back as a result and not as a problem with the layout. No cannon is near,
// so the loss comes from the clock alone, when all 5 seconds of the limit have gone by.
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

TEST(MapTool, CheckPrintsTheWinAndTheLayout) {
  TempDir dir;
  const ToolRun run = RunTool({"check", WriteIsland(dir, 10, {"S . F"})});
  EXPECT_EQ(run.exitCode, kToolOk);
  // The lines are read in the order in which check prints them: result, measures, difficulty, then
  // the level text. A new line of output in between shifts all that follow.
  std::istringstream lines(run.out);
  std::string win, measures, difficulty, time;
  std::getline(lines, win);
  std::getline(lines, measures);
  std::getline(lines, difficulty);
  std::getline(lines, time);
  EXPECT_EQ(win, "winnable: 2 s, health 3");
  // One way, no fire, eight seconds to spare; the field between is forced.
  EXPECT_EQ(measures, "routes 1, trap 0 %, slack 8 s, best health 3, forced 1, turns 0, effort 2");
  EXPECT_EQ(difficulty, "difficulty 1");
  EXPECT_EQ(time, "time 10");
  EXPECT_NE(run.out.find("> > F ~"), std::string::npos);
  EXPECT_EQ(run.err, "");
}

TEST(MapTool, CheckSaysWhyALevelCannotBeWon) {
  TempDir dir;
  // Compares the whole output, so no measures, difficulty or layout may follow the reason when
  // there is no win to describe.
  const ToolRun run = RunTool({"check", WriteIsland(dir, 10, {"S . ~ F"})});
  EXPECT_EQ(run.exitCode, kToolNotWinnable);
  EXPECT_EQ(run.out, "not winnable: no route\n");
}

// Both defects bring only warnings, on stderr, and the level is still solved. The start that
// counts is the one at (3, 0), right beside the fort at (2, 0), which gives 1 s; the start at (0,
// 0) would need 2 s.
TEST(MapTool, CheckWarnsAboutSeveralStartsAndShortFiles) {
  TempDir dir;
  const std::string path = WriteIsland(dir, 10, {"S . F S"});
  // Shortens the file from its end; the fields of the fixture are still there, as the win below
  // needs them.
  std::filesystem::resize_file(path, 2000);
  const ToolRun run = RunTool({"check", path});
  EXPECT_NE(run.err.find("has 2000 bytes"), std::string::npos);
  EXPECT_NE(run.err.find("the convoy starts on the last, (3, 0)"), std::string::npos);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "winnable: 1 s, health 3");
}

TEST(MapTool, TextThenBuildGivesTheSameFile) {
  TempDir dir;
  // The braced field lies on the only way to the fort. The byte comparison below holds only while
  // build adds no section behind this level, since WriteIsland writes none; a plain "S . F" gets
  // one with its band and would not match.
  const std::string map = WriteIsland(dir, 33, {"S f {9,9} F"});
  const ToolRun text = RunTool({"text", map});
  ASSERT_EQ(text.exitCode, kToolOk);
  EXPECT_EQ(text.out, IslandText(33, {"S f {9,9} F"}));
  // The stream is a temporary, closed at the end of this statement, so the text is complete on
  // disk before build reads it. The other tests that write a file in one statement rely on the
  // same.
  std::ofstream(dir.File("again.txt")) << text.out;
  EXPECT_EQ(RunTool({"build", dir.File("again.txt"), dir.File("again.map")}).exitCode, kToolOk);
  // Opened as binary so that the comparison sees the bytes as they are stored.
  std::ifstream a(map, std::ios::binary), b(dir.File("again.map"), std::ios::binary);
  std::stringstream bytesA, bytesB;
  bytesA << a.rdbuf();
  bytesB << b.rdbuf();
  EXPECT_EQ(bytesA.str(), bytesB.str());
}

// The name goes from the text into the file and is shown by text and check;
// bytes after the level that are no name leave it nameless, with a warning.
TEST(MapTool, NameTravelsFromTextThroughBuildToTextAndCheck) {
  TempDir dir;
  // The name line stands before the time line, and text must print it there again for the outputs
  // to be equal.
  const std::string named = "name Am Fluss\n" + IslandText(10, {"S . F"});
  std::ofstream(dir.File("named.txt")) << named;
  ASSERT_EQ(RunTool({"build", dir.File("named.txt"), dir.File("named.map")}).exitCode, kToolOk);
  const ToolRun text = RunTool({"text", dir.File("named.map")});
  EXPECT_EQ(text.out, named);
  EXPECT_EQ(text.err, "");
  const ToolRun check = RunTool({"check", dir.File("named.map")});
  // The newline in front makes sure that the name has a line of its own, directly before the time.
  EXPECT_NE(check.out.find("\nname Am Fluss\ntime 10\n"), std::string::npos) << check.out;

  std::filesystem::copy_file(WriteIsland(dir, 10, {"S . F"}), dir.File("garbage.map"),
                             std::filesystem::copy_options::overwrite_existing);
  // Appends 4 + 2 + 2 = 8 bytes to the 2316 of the level, hence the 2324 in the warning. The
  // literal is split because a hex escape takes in every hex digit that follows, and the 'A' of
  // "Am" is one.
  std::ofstream(dir.File("garbage.map"), std::ios::app | std::ios::binary) << "KVLN\x01\x09"
                                                                              "Am";
  const ToolRun cut = RunTool({"text", dir.File("garbage.map")});
  EXPECT_EQ(cut.exitCode, kToolOk);
  // The level in front of the extra bytes is read as usual, and no name line appears.
  EXPECT_EQ(cut.out, IslandText(10, {"S . F"}));
  EXPECT_NE(cut.err.find("has 2324 bytes, a level file has 2316"), std::string::npos) << cut.err;
}

// Covers an output that exists, which must keep its content, and one that does not, which must not
// appear.
TEST(MapTool, BuildErrorLeavesTheOutputAlone) {
  TempDir dir;
  std::ofstream(dir.File("bad.txt")) << "time 5\n. . x\n";
  std::ofstream(dir.File("old.map")) << "old";
  const ToolRun run = RunTool({"build", dir.File("bad.txt"), dir.File("old.map")});
  EXPECT_EQ(run.exitCode, kToolFailed);
  // Line and column count from 1: the second line is ". . x", and its 'x' is the fifth character.
  // The message shortens the path to the file's name.
  EXPECT_EQ(run.err, "kolvane-map: bad.txt:2:5: unknown field 'x'\n");
  std::ifstream old(dir.File("old.map"));
  std::string content;
  old >> content;
  EXPECT_EQ(content, "old");
  EXPECT_EQ(RunTool({"build", dir.File("bad.txt"), dir.File("new.map")}).exitCode, kToolFailed);
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.map")));
}

// Covers missing and unknown commands, missing operands, missing files and folders given as files.
// Each must give the same exit code and some message.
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
  // The two build runs name this output but cannot read their input, so it must not have been
  // created.
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.map")));
}

// Help is a success and goes to stdout, even for a command whose file operands are missing. The
// rfind call with position 0 tests only the beginning of the text.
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
  // The same arrow is set on the map for the preview and, further down, in the game's state;
  // otherwise the two pictures would differ at that field.
  arrows.cell(0, 0).arrow = kArrowRight;
  const PixelBuffer preview = RenderLevelPreview(path, arrows);
  ASSERT_EQ(preview.width, kMapPixels);
  ASSERT_EQ(preview.height, kMapPixels);

  // The game's own frame at a view offset the preview never uses shows the
  // same map pixels.
  HeadlessPlatform scripted{LoadFontFace};
  // Prepares a second game by hand for a single frame: the sprites go to the canvas first, then
  // the level is loaded, and only then are arrow and view set, so that loading cannot undo them.
  Game game(scripted.platform);
  LoadPlayfieldSprites(game.pf.canvas());
  LoadConvoySprite(game.pf.canvas());
  LoadLevel(game.state, game.pf.files(), path);
  game.state.map.cell(0, 0).arrow = kArrowRight;
  // The frame is 800 x 600 and the map 850 x 850, so this view ends at 25 + 800 = 825 and 200 +
  // 600 = 800. It stays inside the map, and the shifted lookup below stays inside the preview.
  game.state.scrollX = 25;
  game.state.scrollY = 200;
  DrawMapFrame(game.state, game.pf.canvas());
  const PixelBuffer& frame = scripted.platform.canvas().Frame();
  // Differences are summed so that a wrong picture fails once, not once for each of up to 480,000
  // pixels.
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
    // Without this the second run could pass on the picture that the first one left behind.
    std::filesystem::remove(dir.File("map.png"));
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.exitCode, kToolOk) << run.err;
    std::ifstream png(dir.File("map.png"), std::ios::binary);
    // 24 bytes reach to the end of the height in a PNG header. They start as zeros, so a file that
    // is empty or too short fails the signature check.
    unsigned char head[24] = {};
    png.read(reinterpret_cast<char*>(head), sizeof head);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, head));
    // IHDR: width and height, big-endian, 850 each.
    EXPECT_EQ((head[18] << 8) | head[19], kMapPixels);
    EXPECT_EQ((head[22] << 8) | head[23], kMapPixels);
  }
  // Three failures: the level is missing, the output's folder is missing, and no output is named.
  EXPECT_EQ(RunTool({"preview", dir.File("none.map"), dir.File("x.png")}).exitCode, kToolFailed);
  EXPECT_EQ(RunTool({"preview", level, dir.File("no/such/dir.png")}).exitCode, kToolFailed);
  EXPECT_EQ(RunTool({"preview", level}).exitCode, kToolFailed);
  EXPECT_EQ(RunTool({"preview", "--help"}).exitCode, kToolOk);
}

// --- The binary ---

// Runs the tool through the shell: before it (e.g. "cd DIR && "), its
// arguments and how its output is led into output.
int RunBinary(const std::string& arguments, std::string& output, const std::string& before = "",
              const std::string& redirect = " 2>&1") {
  // The arguments go into the shell line unquoted, so the shell splits them at spaces; a path that
  // contains one would have to be quoted by the caller.
  const std::string command = before + std::string(KOLVANE_MAP_TOOL) + " " + arguments + redirect;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  // Callers use one string for several runs, so what an earlier run printed is dropped.
  output.clear();
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // Waits for the shell to end and gives a wait status, not an exit code. A shell ended by a
  // signal counts as -1, like a pipe that cannot be opened, which no expected code equals.
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Uses plain numbers where the in-process tests use the constants, because scripts see the
// numbers: 0 for success, 1 for a level that cannot be won, 2 for a failure.
TEST(MapToolBinary, ExitCodesZeroOneTwo) {
  TempDir dir;
  std::string output;
  const std::string winnable = WriteIsland(dir, 10, {"S . F"});
  EXPECT_EQ(RunBinary("check " + winnable, output), 0);
  EXPECT_EQ(output.rfind("winnable: 2 s, health 3\n", 0), 0u);
  // Moves the first level out of the way, because the next WriteIsland writes to the same file
  // name; it is read again at the end.
  std::filesystem::rename(winnable, dir.File("win.map"));
  const std::string fatal = WriteIsland(dir, 60, {"~ ~ K ~", "s f . F", "~ K ~ K"});
  EXPECT_EQ(RunBinary("check " + fatal, output), 1);
  EXPECT_EQ(output, "not winnable: every route fatal\n");
  EXPECT_EQ(RunBinary("check " + dir.File("none.map"), output), 2);
  EXPECT_EQ(RunBinary("text " + dir.path().string(), output), 2);
  EXPECT_EQ(RunBinary("text " + dir.File("win.map"), output), 0);
  EXPECT_EQ(output, IslandText(10, {"S . F"}));
}

// --- Bad invocations: refused with a reason, and nothing destroyed ---

enum class Needs { kAnyone, kRoot, kNotRoot, kNoInstalledPictures };

// One command line with what it may do. Despite the test's name, rows with exit code 0 are allowed
// too: they are built or printed, some with a warning. An empty fragment in said is found in any
// output, so such a row checks the code and the files alone.
struct BadRun {
  const char* name;
  std::string args;  // run in the fixture folder
  int exitCode;
  const char* said;     // a fragment of stderr
  const char* creates;  // the one file the run may add, or ""
  Needs needs = Needs::kAnyone;
  friend void PrintTo(const BadRun& run, std::ostream* os) { *os << run.name; }
};

// Writes a file in the test's folder and returns its full path. Permissions are set after the
// content, so even a file that nobody may read or write can be filled first, and the result does
// not depend on the umask.
std::string Fixture(const TempDir& dir, const std::string& name, const std::string& content,
                    std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_write) {
  std::ofstream(dir.File(name), std::ios::binary) << content;
  std::filesystem::permissions(dir.File(name), perms);
  return dir.File(name);
}

// Gives every row its own folder with one file of each awkward kind. GoogleTest makes a new
// fixture object for each row, so no run sees what another one left.
class MapToolRefuses : public ::testing::TestWithParam<BadRun> {
 protected:
  // A row that the machine cannot test is skipped before any file is made; GTEST_SKIP leaves this
  // function, and the test body does not run.
  void SetUp() override {
    const BadRun& run = GetParam();
    const bool root = ::geteuid() == 0;
    if (run.needs == Needs::kRoot && !root) GTEST_SKIP() << "only root can make a device node";
    if (run.needs == Needs::kNotRoot && root) GTEST_SKIP() << "root may read any file";
    if (run.needs == Needs::kNoInstalledPictures) {
      std::vector<std::string> roots = DataRoots();
      roots.erase(std::remove(roots.begin(), roots.end(), std::string()), roots.end());
      // When no root has the picture, the path comes back as just the relative name with its slash
      // turned. Any other result means that the pictures were found, and the missing-pictures row
      // could not fail as it expects.
      if (ResolveGamePath("gfx\\grass.bmp", roots) != "gfx/grass.bmp")
        GTEST_SKIP() << "the installed game's pictures are found from any folder";
    }
    const std::string text = IslandText(10, {"S . F"});
    Fixture(dir_, "level.txt", text);
    Fixture(dir_, "bom.txt", std::string(kUtf8ByteOrderMark) + text);
    Fixture(dir_, "named.txt", "name Die Furt\n" + text);
    // A second name for the same file: comparing paths cannot show that the two are one, so the
    // tool has to compare the files themselves.
    std::filesystem::create_hard_link(dir_.File("level.txt"), dir_.File("link.txt"));
    Fixture(dir_, "zero.txt", IslandText(0, {"S . F"}));
    Fixture(dir_, "minus.txt", IslandText(-5, {"S . F"}));
    // The padding alone is as large as the limit, so the text in front of it takes the file over
    // by its own length.
    Fixture(dir_, "big.txt", text + std::string(kMaxInputBytes, ' '));
    LevelData level;
    std::string error;
    ASSERT_TRUE(ParseLevelText(text, "level.txt", level, error)) << error;
    ASSERT_TRUE(WriteLevelFile(dir_.File("level.map"), level, error)) << error;
    std::filesystem::copy_file(dir_.File("level.map"), dir_.File("short.map"));
    std::filesystem::resize_file(dir_.File("short.map"), 2000);
    Fixture(dir_, "old.png", "old picture");
    // The content of this file and the next is known, so a refused run that changed it would show
    // in the snapshot.
    Fixture(dir_, "protected.map", "old level", std::filesystem::perms::owner_read);
    Fixture(dir_, "secret.map", "old level", std::filesystem::perms::none);
    std::filesystem::create_directory(dir_.File("folder"));
    // Opening a FIFO for reading normally waits for a writer, and here there is none. The tool has
    // to look at the kind of file first, or the test would hang.
    ASSERT_EQ(::mkfifo(dir_.File("fifo").c_str(), 0600), 0);
    // Only root may make a device node, so the row that writes to it is marked kRoot and is
    // skipped for other users.
    if (root) {
      ASSERT_EQ(::mknod(dir_.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
  }
  TempDir dir_;
};

// The tool's stderr alone, run from folder; the exit code.
int RunBinaryIn(const std::filesystem::path& folder, const std::string& arguments,
                std::string& said) {
  // The order of the redirections matters: stderr is led to the pipe first, and only then is
  // stdout sent to /dev/null. The other way round, both would vanish. The folder stands in single
  // quotes, so its path must not contain one.
  return RunBinary(arguments, said, "cd '" + folder.string() + "' && ", " 2>&1 >/dev/null");
}

TEST_P(MapToolRefuses, WithAReasonAndLeavesEveryFileAsItWas) {
  const BadRun& run = GetParam();
  // Taken after SetUp has made all the files and before the tool runs, so whatever differs later
  // comes from the run.
  const FolderState before = Snapshot(dir_.path());
  std::string said;
  EXPECT_EQ(RunBinaryIn(dir_.path(), run.args, said), run.exitCode) << said;
  EXPECT_NE(said.find(run.said), std::string::npos) << said;
  std::istringstream lines(said);
  // Every line of a message, not just the first, must carry the tool's name.
  for (std::string line; std::getline(lines, line);)
    EXPECT_EQ(line.rfind("kolvane-map: ", 0), 0u) << line;
  // The name of a temporary file means nothing to the user, so messages must speak of the output
  // that was asked for.
  EXPECT_EQ(said.find(".tmp"), std::string::npos) << said;
  FolderState after = Snapshot(dir_.path());
  // The one permitted new file must exist, as erase has to remove exactly one entry, and is then
  // taken out. What remains must equal the earlier snapshot, so a forgotten temporary file fails
  // the test as well.
  if (*run.creates != '\0') {
    EXPECT_EQ(after.erase(run.creates), 1u) << run.creates;
  }
  EXPECT_EQ(after, before);
}

// Each row's name becomes part of a test name, so it may hold only letters and digits. Paths are
// relative to the fixture folder; "./level.txt" and "link.txt" reach the input under another name.
// /dev/zero has no end, so it must be refused before it is read. Files under /proc look like
// regular files but report a size of 0, which is why they have rows of their own.
INSTANTIATE_TEST_SUITE_P(
    BadInvocations, MapToolRefuses,
    ::testing::Values(
        BadRun{"BuildOverItsInput", "build level.txt level.txt", 2, "is the same file", ""},
        BadRun{"BuildOverDotSlashInput", "build level.txt ./level.txt", 2, "is the same file", ""},
        BadRun{"BuildOverAHardLink", "build level.txt link.txt", 2, "is the same file", ""},
        BadRun{"PreviewOverItsLevel", "preview level.map ./level.map", 2, "is the same file", ""},
        BadRun{"FifoText", "build fifo out.map", 2,
               "fifo: cannot be read as a level text: is a FIFO", ""},
        BadRun{"FifoLevel", "check fifo", 2, "fifo: cannot be read as a level file: is a FIFO", ""},
        BadRun{"DevZeroText", "build /dev/zero out.map", 2, "is a device, not a regular file", ""},
        BadRun{"OversizeText", "build big.txt out.map", 2,
               "bytes; no level file or level text is larger than 1048576", ""},
        BadRun{"DeviceOut", "build level.txt null", 2, "null: is a device", "", Needs::kRoot},
        BadRun{"FolderOut", "build level.txt folder", 2, "folder: is a folder; not replaced", ""},
        BadRun{"WriteProtectedOut", "build level.txt protected.map", 2, "is write-protected", ""},
        BadRun{"MissingOutputFolder", "build level.txt nowhere/x.map", 2,
               "nowhere/x.map: the folder nowhere does not exist", ""},
        BadRun{"PreviewIntoAMissingFolder", "preview level.map nowhere/x.png", 2,
               "nowhere/x.png: the folder nowhere does not exist", ""},
        BadRun{"TextGivenToCheck", "check level.txt", 2, "this is a level text; build it first",
               ""},
        BadRun{"TextGivenToText", "text level.txt", 2, "this is a level text; build it first", ""},
        BadRun{"MissingLevel", "check none.map", 2,
               "none.map: cannot be read as a level file: does not exist", ""},
        BadRun{"FolderAsLevel", "text folder", 2, "cannot be read as a level file: is a folder",
               ""},
        BadRun{"UnreadableLevel", "check secret.map", 2,
               "cannot be read as a level file: no permission", "", Needs::kNotRoot},
        BadRun{"PreviewWithoutPictures", "preview level.map old.png", 2,
               "cannot load the game's pictures (gfx/", "", Needs::kNoInstalledPictures},
        BadRun{"TimeZeroIsBuiltWithAWarning", "build zero.txt new.map", 0,
               "warning: zero.txt: time 0: the game is lost", "new.map"},
        BadRun{"NegativeTimeIsBuiltWithAWarning", "build minus.txt new.map", 0,
               "warning: minus.txt: time -5", "new.map"},
        BadRun{"KernelFileAsLevel", "text /proc/self/status", 2,
               "/proc/self/status: cannot be read as a level file: is a file of the kernel", ""},
        BadRun{"KernelFileAsText", "build /proc/self/status out.map", 2,
               "is a file of the kernel (/proc, /sys), not a regular file", ""},
        BadRun{"TextWithAByteOrderMarkIsBuilt", "build bom.txt new.map", 0, "", "new.map"},
        BadRun{"TextWithAByteOrderMarkGivenToText", "text bom.txt", 2,
               "this is a level text; build it first", ""},
        BadRun{"TextThatStartsWithItsNameGivenToCheck", "check named.txt", 2,
               "this is a level text; build it first", ""},
        BadRun{"TextOfAShortFileWarns", "text short.map", 0,
               "warning: short.map has 2000 bytes, a level file has 2316", ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MapTool, BuildReplacesAWritableLevelAndKeepsItsPermissions) {
  TempDir dir;
  Fixture(dir, "level.txt", IslandText(10, {"S . F"}));
  // Read for the group is neither what Fixture sets by default nor what a new file gets under the
  // usual umask, so finding it afterwards shows that it was carried over from the old file.
  Fixture(dir, "old.map", "old level",
          std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
              std::filesystem::perms::group_read);
  const ToolRun run = RunTool({"build", dir.File("level.txt"), dir.File("old.map")});
  ASSERT_EQ(run.exitCode, kToolOk) << run.err;
  // The level, then a section with its band alone: it has no name.
  EXPECT_EQ(std::filesystem::file_size(dir.File("old.map")),
            static_cast<uintmax_t>(kLevelFileBytes) + kLevelInfoHeaderBytes);
  EXPECT_EQ(std::filesystem::status(dir.File("old.map")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  // Counts the entries of the folder: the text and the level, with no temporary file left beside
  // them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// A new file is renamed over the old one; writing in place would show
// through a second name of the old file, and a failure would leave it cut.
TEST(MapTool, BuildAndPreviewReplaceTheOutputWholeNotInPlace) {
  TempDir dir;
  const std::string level = WriteIsland(dir, 10, {"S . F"});
  Fixture(dir, "level.txt", IslandText(10, {"S . F"}));
  // Both commands write to the same output name, so one loop can hold them to the same rule.
  const std::vector<std::vector<std::string>> runs = {
      {"build", dir.File("level.txt"), dir.File("out")},
      {"preview", level, dir.File("out")},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args.front());
    // Both names must be gone before the next round: create_hard_link throws if its new name
    // already exists.
    std::filesystem::remove(dir.File("out"));
    std::filesystem::remove(dir.File("second-name"));
    Fixture(dir, "out", "old bytes");
    std::filesystem::create_hard_link(dir.File("out"), dir.File("second-name"));
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.exitCode, kToolOk) << run.err;
    // The old content has 9 bytes, so a size above 100 means that the new output is there.
    EXPECT_GT(std::filesystem::file_size(dir.File("out")), 100u);
    // The output no longer shares its file with the second name. Had the tool written in place,
    // the count would still be 2 and the old bytes below would be gone.
    EXPECT_EQ(std::filesystem::hard_link_count(dir.File("out")), 1u);
    std::ifstream old(dir.File("second-name"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old bytes");
  }
}

// With arrows drawn over the terrain, the forest under them would be invisible, so check prints
// the plain row on the left and the row with arrows on the right. The lines are read one by one;
// the level has no name, so the time follows directly after the difficulty.
TEST(MapTool, CheckShowsTheTerrainBesideTheArrows) {
  TempDir dir;
  const ToolRun run = RunTool({"check", WriteIsland(dir, 10, {"s f F"})});
  ASSERT_EQ(run.exitCode, kToolOk) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("routes ", 0), 0u) << line;  // the measures
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("difficulty ", 0), 0u) << line;
  std::getline(lines, line);
  EXPECT_EQ(line, "time 10");
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("s f F ~", 0), 0u) << line;
  // The four spaces are the gap between the two halves. Start and forest show as arrows on this
  // side, while the fort keeps its letter.
  EXPECT_NE(line.find("    > > F ~"), std::string::npos) << line;
}

}  // namespace
}  // namespace kolvane
