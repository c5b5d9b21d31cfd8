// The level generator: for a table of seeds and difficulties, each level is
// won by the game with the solver's layout, measures inside its band, keeps
// nothing under the status panel, and comes out the same twice; harder
// difficulties measure harder on average; and the generate command.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/codes.h"
#include "level/level_file.h"
#include "level/level_info.h"
#include "level/level_loader.h"
#include "level/level_text.h"
#include "tests/support/map_tool_run.h"
#include "tests/support/scripted_game.h"
#include "tools/kolvane-map/generate.h"
#include "tools/kolvane-map/layout_play.h"
#include "tools/kolvane-map/map_tool.h"

namespace kolvane {
namespace {

using testing::ReadBytes;
using testing::RunTool;
using testing::TempDir;
using testing::ToolRun;

constexpr std::array<uint64_t, 3> kSeeds{1, 77, 20261218};
constexpr int kDifficulties = kHardestDifficulty - kEasiestDifficulty + 1;

struct Case {
  uint64_t seed;
  int difficulty;
};

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (int d = kEasiestDifficulty; d <= kHardestDifficulty; ++d)
    for (uint64_t seed : kSeeds) cases.push_back({seed, d});
  return cases;
}

// Generated once per case for the whole test program: the checks below all
// look at the same levels.
const GeneratedLevel& Generated(const Case& c) {
  static std::array<std::array<GeneratedLevel, kSeeds.size()>, kDifficulties> levels;
  static std::array<std::array<bool, kSeeds.size()>, kDifficulties> made{};
  size_t s = 0;
  while (kSeeds[s] != c.seed) ++s;
  const auto d = static_cast<size_t>(c.difficulty - kEasiestDifficulty);
  if (!made[d][s]) levels[d][s] = GenerateLevel(c.seed, c.difficulty), made[d][s] = true;
  return levels[d][s];
}

class GeneratedLevels : public ::testing::TestWithParam<Case> {};

TEST_P(GeneratedLevels, AreWonByTheGameWithMeasuresInTheirBand) {
  const GeneratedLevel& g = Generated(GetParam());
  ASSERT_TRUE(g.found);
  TempDir dir;
  const std::string path = dir.File("generated.map");
  std::string error;
  ASSERT_TRUE(WriteLevelFile(path, g.level, error)) << error;
  // Read back by the game's loader, the level measures what the generator saw.
  GameState state;
  ASSERT_TRUE(LoadLevelFile(path, state, error)) << error;
  const LevelMeasures m = MeasureLevel(state);
  ASSERT_TRUE(m.solution.winnable) << m.solution.reason;
  EXPECT_EQ(m.solution.seconds, g.measures.solution.seconds);
  EXPECT_EQ(m.forcedFields, g.measures.forcedFields);
  std::ostringstream measures;
  PrintMeasures(m, measures);
  // check counts with a higher cap than the generator, so the counts agree
  // wherever the generator's were complete, as they are in a band.
  EXPECT_EQ(m.routes.winning, g.measures.routes.winning);
  EXPECT_TRUE(WithinBand(m, BandOf(GetParam().difficulty))) << measures.str();
  EXPECT_EQ(DifficultyOf(m), GetParam().difficulty) << measures.str();
  EXPECT_EQ(LevelInfoFromFile(LevelFileBytes(g.level)).difficulty, GetParam().difficulty);
  const PlayResult played = PlayLayout(path, m.solution.layout);
  EXPECT_TRUE(played.laid) << played.problem;
  EXPECT_EQ(played.outcome, kWon);
  EXPECT_EQ(played.seconds, m.solution.seconds);
  EXPECT_EQ(played.health, m.solution.health);
}

TEST_P(GeneratedLevels, KeepStartFortCannonsAndRouteOutFromUnderTheStatusPanel) {
  const GeneratedLevel& g = Generated(GetParam());
  ASSERT_TRUE(g.found);
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      if (HiddenByStatusPanel(x, y)) {
        EXPECT_EQ(g.level.map.cell(x, y).object, kNoObject) << x << ", " << y;
      }
    }
  }
  for (int field : g.measures.solution.route.fields)
    EXPECT_FALSE(HiddenByStatusPanel(field / kMapSize, field % kMapSize)) << field;
}

TEST_P(GeneratedLevels, AreTheSameBytesEveryTime) {
  const GeneratedLevel again = GenerateLevel(GetParam().seed, GetParam().difficulty);
  EXPECT_EQ(LevelFileBytes(again.level), LevelFileBytes(Generated(GetParam()).level));
}

TEST_P(GeneratedLevels, SpreadOverTheWholeMap) {
  // Forest, water or cannons in every quarter, and rivers or lakes enough
  // to cut the map: not a strip across empty grass.
  const MapGrid& map = Generated(GetParam()).level.map;
  std::array<int, 4> scenery{};
  int water = 0;
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      const MapCell& cell = map.cell(x, y);
      water += cell.terrain == kWater;
      if (cell.terrain != kGrass || cell.object == kCannon)
        ++scenery[static_cast<size_t>((x < 8 ? 0 : 1) + (y < 8 ? 0 : 2))];
    }
  }
  for (int quarter : scenery) EXPECT_GE(quarter, 4);
  EXPECT_GE(water, kMapSize);
}

INSTANTIATE_TEST_SUITE_P(SeedsAndDifficulties, GeneratedLevels, ::testing::ValuesIn(AllCases()),
                         [](const auto& param) {
                           return "Seed" + std::to_string(param.param.seed) + "Difficulty" +
                                  std::to_string(param.param.difficulty);
                         });

TEST(GeneratedLevels, DifferentSeedsGiveDifferentLevels) {
  for (int d = kEasiestDifficulty; d <= kHardestDifficulty; ++d)
    EXPECT_NE(LevelFileBytes(Generated({kSeeds[0], d}).level),
              LevelFileBytes(Generated({kSeeds[1], d}).level))
        << "difficulty " << d;
}

// The averages over the table's seeds: each difficulty has more traps,
// less slack, more forced fields and no more health to keep than the one
// before.
TEST(GeneratedLevels, HarderDifficultiesMeasureHarderOnAverage) {
  struct Average {
    double trap = 0, slack = 0, forced = 0, bestHealth = 0;
  };
  std::vector<Average> averages;
  for (int d = kEasiestDifficulty; d <= kHardestDifficulty; ++d) {
    Average a;
    const double n = kSeeds.size();
    for (uint64_t seed : kSeeds) {
      const LevelMeasures& m = Generated({seed, d}).measures;
      a.trap += m.trapPercent / n;
      a.slack += m.slack / n;
      a.forced += m.forcedFields / n;
      a.bestHealth += m.bestHealth / n;
    }
    averages.push_back(a);
  }
  for (size_t i = 1; i < averages.size(); ++i) {
    SCOPED_TRACE("difficulty " + std::to_string(i + 1));
    EXPECT_GT(averages[i].trap, averages[i - 1].trap);
    EXPECT_LT(averages[i].slack, averages[i - 1].slack);
    EXPECT_GT(averages[i].forced, averages[i - 1].forced);
    EXPECT_LE(averages[i].bestHealth, averages[i - 1].bestHealth);
  }
}

// The hardest hand-made level the game had before it had the generator: the
// fort in its moat with guns all round. Every level of the hardest
// difficulty is harder: less slack, no more health to keep, more fields no
// win can avoid, more turns and more arrows.
constexpr const char* kSiegeLevel =
    "time 20\n"
    ". . . . . . . . . . . . . . . . .\n"
    ". . . f f . . . . . . . . . . . .\n"
    ". . . f f . . . . ~ ~ . . f f . .\n"
    ". . . . . . . . . ~ ~ . . f f . .\n"
    ". . . . . . . K . . . . . . . . .\n"
    ". . . . . . K ~ ~ ~ K . . . . . .\n"
    ". . ~ ~ . . ~ . . . ~ . . . . . .\n"
    ". . ~ ~ . . ~ . F . . . K . . . .\n"
    ". . . . . . ~ . . . ~ . . . . . .\n"
    ". . . . . . K ~ . ~ K . . . . . .\n"
    ". . . . . . . . . . . . . . ~ . .\n"
    ". . f f . . . K f K . . . . ~ . .\n"
    ". . f f . . . . f . . . . . ~ . .\n"
    ". . . . . . . . . . . . . . . . .\n"
    ". . . . ~ ~ ~ . . . . f f . . . .\n"
    ". S . . . . . . . . . f f . . . .\n"
    ". . . . . . . . . . . . . . . . .\n";

TEST(GeneratedLevels, HardestDifficultyIsHarderThanTheSiegeLevel) {
  LevelData siege;
  std::string error;
  ASSERT_TRUE(ParseLevelText(kSiegeLevel, "siege.txt", siege, error)) << error;
  GameState state;
  StartLevel(siege, state);
  const LevelMeasures old = MeasureLevel(state);
  ASSERT_TRUE(old.solution.winnable);
  for (uint64_t seed : kSeeds) {
    const LevelMeasures& m = Generated({seed, kHardestDifficulty}).measures;
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_LT(m.slack, old.slack);
    EXPECT_LE(m.bestHealth, old.bestHealth);
    EXPECT_GT(m.forcedFields, old.forcedFields);
    EXPECT_GT(m.turns, old.turns);
    EXPECT_GT(m.effort, old.effort);
  }
}

TEST(GenerateCommand, WritesTheLevelFileOrItsTextForm) {
  TempDir dir;
  const std::string map = dir.File("new.map"), text = dir.File("new.txt");
  const ToolRun binary = RunTool({"generate", "--seed", "77", "--difficulty", "3", map});
  EXPECT_EQ(binary.exitCode, kToolOk) << binary.err;
  const std::vector<uint8_t> expected = LevelFileBytes(Generated({77, 3}).level);
  EXPECT_EQ(ReadBytes(map), expected);
  EXPECT_EQ(binary.out.substr(0, binary.out.find('\n')),
            "winnable: " + std::to_string(Generated({77, 3}).measures.solution.seconds) +
                " s, health " + std::to_string(Generated({77, 3}).measures.solution.health));
  const ToolRun asText = RunTool({"generate", "--text", "--difficulty", "3", "--seed", "77", text});
  EXPECT_EQ(asText.exitCode, kToolOk) << asText.err;
  EXPECT_EQ(asText.out, binary.out);
  std::ifstream in(text);
  std::stringstream content;
  content << in.rdbuf();
  LevelData level;
  std::string error;
  ASSERT_TRUE(ParseLevelText(content.str(), "new.txt", level, error)) << error;
  // The text has the level; its band is measured again when it is built.
  const std::vector<uint8_t> fromText = LevelFileBytes(level);
  EXPECT_EQ(std::vector<uint8_t>(fromText.begin(), fromText.begin() + kLevelFileBytes),
            std::vector<uint8_t>(expected.begin(), expected.begin() + kLevelFileBytes));
  EXPECT_EQ(LevelInfoFromFile(expected).difficulty, 3);
}

TEST(GenerateCommand, RefusesBadArguments) {
  TempDir dir;
  const std::string out = dir.File("x.map");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"generate", "--seed", "1", "--difficulty", "0", out},
           {"generate", "--seed", "1", "--difficulty", "6", out},
           {"generate", "--seed", "-1", "--difficulty", "2", out},
           {"generate", "--seed", "12x", "--difficulty", "2", out},
           {"generate", "--difficulty", "2", out},
           {"generate", "--seed", "1", out},
           {"generate", "--seed", "1", "--difficulty", "2"},
           {"generate", "--seed", "1", "--difficulty", "2", out, out},
           {"generate", "--seed", "1", "--difficulty", "2", "--fast", out}}) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.exitCode, kToolFailed) << args.size();
    EXPECT_NE(run.err.find("usage: kolvane-map generate"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(out));
  // An OUT the tool may not write is refused before the search, as build does.
  const ToolRun folder = RunTool({"generate", "--seed", "1", "--difficulty", "2", dir.File("")});
  EXPECT_EQ(folder.exitCode, kToolFailed);
  EXPECT_EQ(folder.err.rfind("kolvane-map: ", 0), 0u) << folder.err;
  EXPECT_EQ(folder.out, "");
}

}  // namespace
}  // namespace kolvane
