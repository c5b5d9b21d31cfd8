// The name section after a level: what the level tool writes, the game's
// loader and the dialog's reader find the same name in every file, and
// anything that is not a whole, valid section leaves the level nameless
// while the level itself loads as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codes.h"
#include "level/level_file.h"
#include "level/level_info.h"
#include "level/level_loader.h"
#include "tests/support/scripted_game.h"

namespace kolvane {
namespace {

using testing::LevelFixture;
using testing::TempDir;
using testing::WriteBytes;

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// A level with a fort in the last field and a time of 77, then `tail`.
std::vector<uint8_t> LevelThen(const std::vector<uint8_t>& tail) {
  LevelFixture level;
  level.timeLimit = 77;
  level.object[16][16] = kFort;
  std::vector<uint8_t> bytes = level.Bytes();
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

std::vector<uint8_t> Section(int difficulty, const std::string& name) {
  std::vector<uint8_t> bytes = Bytes("KVLN");
  bytes.push_back(static_cast<uint8_t>(difficulty));
  bytes.push_back(static_cast<uint8_t>(name.size()));
  bytes.insert(bytes.end(), name.begin(), name.end());
  return bytes;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

std::vector<uint8_t> Then(std::vector<uint8_t> bytes, const std::vector<uint8_t>& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

struct Tail {
  const char* label;
  std::vector<uint8_t> tail;
  std::string name;
  int difficulty;
  friend void PrintTo(const Tail& t, std::ostream* os) { *os << t.label; }
};

class LevelInfoTails : public ::testing::TestWithParam<Tail> {};

// The dialog reads the bytes, the game reads through its data files: both
// must agree, and the level under the section must load unchanged.
TEST_P(LevelInfoTails, DialogAndGameFindTheSameNameAndTheLevelLoads) {
  const Tail& t = GetParam();
  const std::vector<uint8_t> file = LevelThen(t.tail);
  const LevelInfo info = LevelInfoFromFile(file);
  EXPECT_EQ(info.name, t.name);
  EXPECT_EQ(info.difficulty, t.difficulty);

  TempDir dir;
  WriteBytes(dir.File("l.map"), file);
  GameState state;
  state.levelName = "vom letzten Spiel";
  DataFiles files;
  LoadLevel(state, files, dir.File("l.map"));
  EXPECT_EQ(state.levelName, t.name);
  EXPECT_EQ(state.timeLeft, 77);
  EXPECT_EQ(state.map.cell(16, 16).object, kFort);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelInfoTails,
    ::testing::Values(Tail{"Nothing", {}, "", 0},
                      Tail{"NameAndBand", Section(3, "Die Furt"), "Die Furt", 3},
                      Tail{"Umlauts", Section(5, "Über die Brücke"), "Über die Brücke", 5},
                      Tail{"BandAlone", Section(2, ""), "", 2},
                      Tail{"NameWithoutBand", Section(0, "Der Wald"), "Der Wald", 0},
                      Tail{"BytesAfterTheNameIgnored", Then(Section(1, "Der Wald"), Bytes("xyz")),
                           "Der Wald", 1},
                      Tail{"OtherData", Bytes("some other tool was here"), "", 0},
                      Tail{"OneZeroByte", {0}, "", 0}, Tail{"MagicCutOff", Bytes("KVL"), "", 0},
                      Tail{"HeaderCutOff", Cut(Section(3, ""), 1), "", 0},
                      Tail{"NameCutOff", Cut(Section(3, "Die Furt"), 2), "", 0},
                      Tail{"BandTooHigh", Section(6, "Die Furt"), "", 0},
                      Tail{"NameTooLong", Section(1, std::string(25, 'a')), "", 0},
                      Tail{"LengthBeyondAnyName", Section(1, std::string(49, 'a')), "", 0},
                      Tail{"NulInName", Section(1, std::string("Die\0Furt", 8)), "", 0},
                      Tail{"NotUtf8",
                           Section(1,
                                   "Br\xfc"
                                   "cke"),
                           "", 0},
                      Tail{"ControlCharacter", Section(1, "Die\tFurt"), "", 0},
                      Tail{"Quotes", Section(1, "\"Furt\""), "", 0}),
    [](const auto& param) { return std::string(param.param.label); });

// What build writes, the game reads back, with the same level bytes before it.
TEST(LevelInfo, WrittenByTheLevelBytesAndReadBack) {
  LevelData level;
  level.timeLimit = 30;
  level.map.cell(2, 3).object = kStart;
  level.info = {"Der lange Weg", 4};
  const std::vector<uint8_t> bytes = LevelFileBytes(level);
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kLevelFileBytes) + 6 + level.info.name.size());
  const LevelInfo read = LevelInfoFromFile(bytes);
  EXPECT_EQ(read.name, "Der lange Weg");
  EXPECT_EQ(read.difficulty, 4);
  level.info = {};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + kLevelFileBytes),
            LevelFileBytes(level))
      << "the level's own bytes do not change with its name";
  EXPECT_EQ(LevelFileBytes(level).size(), static_cast<size_t>(kLevelFileBytes));
  // Nothing the reader would refuse is written: a long name or a band of 9.
  EXPECT_TRUE(LevelInfoBytes({std::string(300, 'a'), 9}).empty());
  const LevelInfo bandOnly = LevelInfoFromFile(LevelThen(LevelInfoBytes({"Die \"Furt\"", 2})));
  EXPECT_EQ(bandOnly.name, "");
  EXPECT_EQ(bandOnly.difficulty, 2);
}

struct NameCase {
  std::string name;
  const char* problem;  // the start of the message; empty: valid
  size_t offset;
};

TEST(LevelName, RulesAndWhereTheyBreak) {
  const NameCase cases[] = {
      {"Die Furt", "", 0},
      {"Straße über Äcker", "", 0},
      {std::string(24, 'x'), "", 0},
      {"Äöüßäöüßäöüßäöüßäöüßäöüß", "", 0},  // 24 characters in 48 bytes
      {"Äöüßäöüßäöüßäöüßäöüßäöüßx", "the name is longer than 24", 48},
      {std::string(25, 'x'), "the name is longer than 24", 24},
      {"", "the name is empty", 0},
      {" Furt", "the name starts or ends with a blank", 0},
      {"Furt ", "the name starts or ends with a blank", 4},
      {std::string("ab\0c", 4), "a NUL byte", 2},
      {"ab\x7f", "a control character (U+007F)", 2},
      {"ab\xc2\x85", "a control character (U+0085)", 2},
      {"Die \"Furt\"", "quotes", 4},
      {"Hans' Hof", "quotes", 4},
      {"Furt #2", "a '#' in the name", 5},
      {"\xc2\xab"
       "Furt\xc2\xbb",
       "quotes", 0},
      {"Die Furt \xe2\x80\x93 2", "the game cannot draw U+2013", 9},
      {"\xc0\xa0", "the name is not valid UTF-8", 0},      // overlong blank
      {"\xed\xa0\x80", "the name is not valid UTF-8", 0},  // a surrogate
      {"ab\xc3", "the name is not valid UTF-8", 2},        // cut-off sequence
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NameProblem problem = CheckLevelName(c.name);
    EXPECT_EQ(problem.message.substr(0, std::string(c.problem).size()), c.problem);
    EXPECT_EQ(problem.message.empty(), std::string(c.problem).empty()) << problem.message;
    if (!problem.message.empty()) {
      EXPECT_EQ(problem.offset, c.offset);
    }
  }
}

}  // namespace
}  // namespace kolvane
