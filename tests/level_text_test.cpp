// The level text form: parsing, formatting, errors with line and column, and
// round trips between text, level bytes and what the game's loader makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/codes.h"
#include "level/level_file.h"
#include "level/level_loader.h"
#include "level/level_text.h"
#include "tests/support/scripted_game.h"

namespace kolvane {
namespace {

using testing::LevelFixture;
using testing::ReadBytes;
using testing::TempDir;

// Seventeen rows; row 0 given, the rest grass.
std::string TextWithFirstRow(const std::string& time, const std::string& row0) {
  // The time argument is a whole line such as "time 9", not a number. An empty one leaves a bare
  // newline at the front, which a caller with its own time line has to cut off.
  std::string text = time + "\n" + row0 + "\n";
  for (int y = 1; y < kMapSize; ++y) text += ". . . . . . . . . . . . . . . . .\n";
  return text;
}

// EXPECT_TRUE does not end the calling test, so after a failed parse the caller goes on with
// whatever the level holds, and its later checks may fail as a consequence.
LevelData Parse(const std::string& text) {
  LevelData level;
  std::string error;
  EXPECT_TRUE(ParseLevelText(text, "t.txt", level, error)) << error;
  return level;
}

TEST(LevelText, NamedFieldsAndEscapesBecomeTheirCodes) {
  // Eight single characters, three escapes and six dots make the 17 fields. The first eleven stand
  // without blanks between them and one escape has blanks inside its braces, so both spellings
  // must parse. substr(1) drops the newline that the empty time argument leaves.
  const LevelData level =
      Parse("# a level\n\ntime -5   # seconds\n" +
            TextWithFirstRow("", ".f~KkFSs{1,2}{ 7 , 255 }{2,1} . . . . . .").substr(1));
  EXPECT_EQ(level.timeLimit, -5);
  // The escape {1,2} must give forest and fort, the same codes the names stand for. In {7,255} the
  // object becomes 255 - 256 = -1, because a code is held as a signed byte.
  struct Expected {
    int x;
    Terrain terrain;
    Object object;
  } const expected[] = {
      {0, kGrass, kNoObject},      {1, kForest, kNoObject}, {2, kWater, kNoObject},
      {3, kGrass, kCannon},        {4, kForest, kCannon},   {5, kGrass, kFort},
      {6, kGrass, kStart},         {7, kForest, kStart},    {8, kForest, kFort},
      {9, Terrain{7}, Object{-1}}, {10, kWater, kCannon},   {16, kGrass, kNoObject}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.x);
    EXPECT_EQ(level.map.cell(e.x, 0).terrain, e.terrain);
    EXPECT_EQ(level.map.cell(e.x, 0).object, e.object);
  }
}

TEST(LevelText, FormatUsesOneCharacterPerKnownFieldAndEscapesTheRest) {
  LevelData level;
  level.timeLimit = 42;
  level.map.cell(0, 0) = {kGrass, kStart, kNoArrow, 0};
  level.map.cell(1, 0) = {kForest, kCannon, kNoArrow, 0};
  // Terrain 3 and object 3 have no character of their own, so this field has to come out as {3,3}.
  level.map.cell(2, 0) = {Terrain{3}, Object{3}, kNoArrow, 0};
  level.map.cell(16, 16) = {kGrass, kFort, kNoArrow, 0};
  const std::string text = FormatLevelText(level);
  // The inner find stops at the end of the time line and the outer one at the end of row 0, so
  // exactly the first two lines are compared, newlines included.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
            "time 42\nS k {3,3} . . . . . . . . . . . . . .\n");
  // The last four characters are field 15, a blank, field 16 and the newline, which also shows
  // that a row ends without a trailing blank.
  EXPECT_EQ(text.substr(text.size() - 4), ". F\n");
}

TEST(LevelText, DrawnArrowsTakeThePlaceOfTheirFields) {
  LevelData level = Parse(TextWithFirstRow("time 9", "S f . {5,5} . . . . . . . . . . . . F"));
  // The arrows are set on the cells directly, since the parser rejects arrow characters in a text.
  // They cover a start, a forest, a plain field and an escape, and even the five characters of
  // {5,5} must shrink to one.
  level.map.cell(0, 0).arrow = kArrowRight;
  level.map.cell(1, 0).arrow = kArrowDown;
  level.map.cell(2, 0).arrow = kArrowLeft;
  level.map.cell(3, 0).arrow = kArrowUp;
  const std::string row0 = "> v < ^ . . . . . . . . . . . . F\n";
  EXPECT_NE(FormatLevelText(level, true).find("time 9\n" + row0), std::string::npos);
  EXPECT_EQ(FormatLevelText(level).find(row0), std::string::npos);  // not unless asked
}

struct BadText {
  const char* name;
  std::string text;
  const char* error;
  friend void PrintTo(const BadText& bad, std::ostream* os) { *os << bad.name; }
};

class LevelTextErrors : public ::testing::TestWithParam<BadText> {};

TEST_P(LevelTextErrors, NameFileLineAndColumn) {
  LevelData level;
  // No text in the table sets 77, so finding it afterwards shows that not even a time line that
  // parsed before the error reached the caller's level.
  level.timeLimit = 77;
  std::string error;
  EXPECT_FALSE(ParseLevelText(GetParam().text, "level.txt", level, error));
  // The whole message is compared, so its wording is fixed here as well as its position.
  EXPECT_EQ(error, GetParam().error);
  EXPECT_EQ(level.timeLimit, 77);  // a failed parse leaves the level alone
}

// 17 dots and 16 blanks make 33 characters, without a newline. The LongRow case builds on that:
// its added blank is column 34 and the extra field column 35.
const std::string kRow = ". . . . . . . . . . . . . . . . .";

std::string Rows(int count) {
  std::string rows;
  for (int i = 0; i < count; ++i) rows += kRow + "\n";
  return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelTextErrors,
    ::testing::Values(
        BadText{"UnknownField", "# c\ntime 5\n" + Rows(2) + ". . . . . q\n" + Rows(14),
                "level.txt:5:11: unknown field 'q'"},
        BadText{"UnknownByte", "time 5\n\x01" + Rows(17), "level.txt:2:1: unknown field '\\x01'"},
        BadText{"Arrow", "time 5\n" + Rows(3) + "  >\n",
                "level.txt:5:3: arrows are laid in the game, not in the level"},
        BadText{"ShortRow", "time 5\n" + Rows(1) + ". . .\n",
                "level.txt:3:6: row has 3 fields, expected 17"},
        BadText{"LongRow", "time 5\n" + kRow + " f\n", "level.txt:2:35: more than 17 fields"},
        BadText{"RowsBeforeTime", Rows(17), "level.txt:1:1: expected 'time N' before the rows"},
        BadText{"TimeWithoutNumber", "time\n", "level.txt:1:1: expected 'time N' before the rows"},
        BadText{"BadTime", "time 6O\n", "level.txt:1:6: bad time limit '6O'"},
        BadText{"TimeTooLarge", "time 3000000000\n", "level.txt:1:6: bad time limit '3000000000'"},
        BadText{"TextAfterTime", "time 60 s\n",
                "level.txt:1:9: unexpected text after the time limit"},
        BadText{"NoTime", "# nothing\n", "level.txt:2:1: missing 'time N' line"},
        BadText{"TooFewRows", "time 5\n" + Rows(16), "level.txt:18:1: expected 17 rows, found 16"},
        BadText{"TooManyRows", "time 5\n" + Rows(17) + "# fine\n f\n",
                "level.txt:20:2: more than 17 rows"},
        BadText{"Unterminated", "time 5\n. {1,2\n", "level.txt:2:3: unterminated '{'"},
        BadText{"CodeTooLarge", "time 5\n{256,0}\n",
                "level.txt:2:2: a code in {terrain,object} must be 0..255"},
        BadText{"NegativeCode", "time 5\n{0,-1}\n",
                "level.txt:2:4: a code in {terrain,object} must be 0..255"},
        BadText{"NoComma", "time 5\n{1 2}\n", "level.txt:2:4: expected ',' in {terrain,object}"},
        BadText{"ThreeCodes", "time 5\n{1,2,3}\n",
                "level.txt:2:5: expected '}' after {terrain,object}"},
        BadText{"ColumnsCountFromAfterAByteOrderMark", "\xEF\xBB\xBFtime 6O\n",
                "level.txt:1:6: bad time limit '6O'"},
        BadText{"AByteOrderMarkOnlyAtTheStart", "time 5\n\xEF\xBB\xBF" + Rows(17),
                "level.txt:2:1: unknown field '\\xef'"},
        BadText{"NameOfTenMegabytes", "name " + std::string(10 << 20, 'a') + "\ntime 5\n",
                "level.txt:1:30: the name is longer than 24 characters"},
        BadText{"NameWithNul", std::string("time 5\nname Die\0Furt\n", 21),
                "level.txt:2:9: a NUL byte in the name"},
        BadText{"NameNotUtf8",
                "name Br\xfc"
                "cke\n",
                "level.txt:1:8: the name is not valid UTF-8"},
        BadText{"NameWithControlCharacter", "name Die\x1b[31mFurt\n",
                "level.txt:1:9: a control character (U+001B) in the name"},
        BadText{"NameInQuotes", "name \"Die Furt\"\n",
                "level.txt:1:6: quotes are not part of a name; write it without them"},
        BadText{"TwoNames", "name Die Furt\ntime 5\n  name Der Wald\n",
                "level.txt:3:3: a second name line; the first is line 1"},
        BadText{"NameAfterTheRows", "time 5\n" + Rows(1) + "name Die Furt\n",
                "level.txt:3:1: the name line belongs before the rows"},
        BadText{"NameMissing", "name   # none\n", "level.txt:1:8: missing name after 'name'"}),
    [](const auto& param) { return std::string(param.param.name); });

// The name line may stand before or after the time line, with blanks and a
// comment around it; it goes into the file and comes back with the level.
TEST(LevelText, NameGoesIntoTheFileAndBack) {
  // The first head ends the name with a blank, a tab and a carriage return; the second puts the
  // comment right against it. Both must yield the same name, with its inner blanks kept.
  for (const std::string head : {"name  Über die Furt \t\r\ntime 9\n",
                                 "# Level 3\ntime 9\nname Über die Furt# the ford\n"}) {
    SCOPED_TRACE(head);
    const LevelData level = Parse(head + Rows(17));
    EXPECT_EQ(level.info.name, "Über die Furt");
    EXPECT_EQ(level.timeLimit, 9);
    const std::string text = FormatLevelText(level);
    // The formatter puts the name before the time, whichever order the text had.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "name Über die Furt\ntime 9\n");
    TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteLevelFile(dir.File("n.map"), level, error)) << error;
    LevelData read;
    ASSERT_TRUE(ReadLevelFile(dir.File("n.map"), read, error)) << error;
    EXPECT_EQ(read.info.name, "Über die Furt");
    // Comparing the full text covers the time and all fields as well as the name.
    EXPECT_EQ(FormatLevelText(read), text);
  }
}

TEST(LevelText, AByteOrderMarkBeforeTheTextIsSkipped) {
  const std::string text = TextWithFirstRow("time 9", "F f ~ K . . . . . . . . . . . . .");
  const LevelData plain = Parse(text);
  const LevelData marked = Parse(std::string(kUtf8ByteOrderMark) + text);
  EXPECT_EQ(marked.timeLimit, 9);
  EXPECT_EQ(FormatLevelText(marked), FormatLevelText(plain));
}

// A level with codes no table names, one field integer with high bytes set.
LevelFixture OddFixture() {
  LevelFixture fixture;
  fixture.timeLimit = -7;
  fixture.terrain[0][0] = 7;
  fixture.object[0][0] = 3;
  fixture.terrain[1][0] = 255;
  fixture.object[1][0] = 255;
  fixture.terrain[2][5] = kForest;
  fixture.object[2][5] = kFort;
  fixture.terrain[16][16] = kWater;
  fixture.object[16][16] = kCannon;
  fixture.object[3][3] = kStart;
  fixture.terrain[4][4] = 0x101;  // the loader keeps the low byte: forest
  return fixture;
}

// Arrow and threat have no place in the level file, so comparing them checks that both reads fill
// them alike.
void ExpectSameCells(const MapGrid& a, const MapGrid& b) {
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      SCOPED_TRACE(::testing::Message() << "field (" << x << ", " << y << ")");
      EXPECT_EQ(a.cell(x, y).terrain, b.cell(x, y).terrain);
      EXPECT_EQ(a.cell(x, y).object, b.cell(x, y).object);
      EXPECT_EQ(a.cell(x, y).arrow, b.cell(x, y).arrow);
      EXPECT_EQ(a.cell(x, y).threat, b.cell(x, y).threat);
    }
  }
}

TEST(LevelTextRoundTrip, OddCodesGoThroughTextAndLoadTheSame) {
  TempDir dir;
  const LevelFixture fixture = OddFixture();
  fixture.Write(dir.File("odd.map"));
  LevelData loaded;
  std::string error;
  ASSERT_TRUE(ReadLevelFile(dir.File("odd.map"), loaded, error)) << error;

  const std::string text = FormatLevelText(loaded);
  // These are fields (0, 0) and (1, 0). They are neighbours in the text, which runs along a row,
  // but 17 fields apart in the file, which runs down a column. Codes held as -1 must print as 255.
  EXPECT_NE(text.find("{7,3} {255,255}"), std::string::npos);
  LevelData parsed = Parse(text);
  ASSERT_TRUE(WriteLevelFile(dir.File("again.map"), parsed, error)) << error;
  LevelData reloaded;
  ASSERT_TRUE(ReadLevelFile(dir.File("again.map"), reloaded, error)) << error;
  EXPECT_EQ(reloaded.timeLimit, -7);
  ExpectSameCells(reloaded.map, loaded.map);

  // Written with zero high bytes, the level comes back byte for byte.
  const std::vector<uint8_t> written = ReadBytes(dir.File("again.map"));
  EXPECT_EQ(written.size(), static_cast<size_t>(kLevelFileBytes));
  // The first file, odd.map, could not serve for this comparison: its 0x101 at (4, 4) is read as
  // 1, so the high byte is gone after one pass.
  EXPECT_EQ(LevelFileBytes(Parse(FormatLevelText(reloaded))), written);
}

TEST(LevelTextRoundTrip, EveryShippedLevelComesBackByteForByte) {
  int levels = 0;
  // The path is relative, so the test must run in the directory that holds levels. The loop ends
  // at the first number without a file, and levels after a gap would go untested.
  for (int n = 1; std::filesystem::exists("levels/level" + std::to_string(n) + ".map"); ++n) {
    const std::string path = "levels/level" + std::to_string(n) + ".map";
    SCOPED_TRACE(path);
    LevelData level;
    std::string error;
    ASSERT_TRUE(ReadLevelFile(path, level, error)) << error;
    LevelData again = Parse(FormatLevelText(level));
    // The band is measured when a level is built; the text does not carry it.
    again.info.difficulty = level.info.difficulty;
    EXPECT_EQ(LevelFileBytes(again), ReadBytes(path));
    ++levels;
  }
  // Without this the test would pass with no level checked, for example when run from another
  // directory.
  EXPECT_GE(levels, 8);
}

TEST(LevelFileBytes, FollowTheLoadersLayout) {
  LevelData level;
  level.timeLimit = -1;
  level.map.cell(0, 1).terrain = kForest;
  level.map.cell(1, 0).object = kStart;
  // 200 is held as -56. It must be written as the byte 200 followed by zeros, not sign-extended to
  // C8 FF FF FF, while the time limit above keeps all four of its bytes.
  level.map.cell(16, 16).object = static_cast<Object>(static_cast<int8_t>(200));
  const std::vector<uint8_t> bytes = LevelFileBytes(level);
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kLevelFileBytes));
  const std::vector<uint8_t> minusOne{0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), minusOne);
  // Terrain of field (x, y) starts at 4 + 8 * (17 * x + y) and its object 4 bytes later. Field (0,
  // 1) gives 4 + 8 = 12, and the object of (1, 0) gives 4 + 136 + 4 = 144.
  EXPECT_EQ(bytes[12], CodeByte(kForest));         // field (0, 1) terrain
  EXPECT_EQ(bytes[8 + 8 * 17], CodeByte(kStart));  // field (1, 0) object
  const std::vector<uint8_t> last{200, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), last);
}

TEST(WriteLevelFile, FailsWithoutLeavingAFileBehind) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(WriteLevelFile(dir.File("missing/x.map"), LevelData{}, error));
  // The message has to name the path the caller asked for, not a temporary one.
  EXPECT_NE(error.find("missing/x.map"), std::string::npos);
  EXPECT_EQ(error.find(".tmp"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
  // A directory already holds the target name, so here the write fails although the parent
  // directory exists.
  std::filesystem::create_directory(dir.File("taken.map"));
  EXPECT_FALSE(WriteLevelFile(dir.File("taken.map"), LevelData{}, error));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);  // only the directory that was in the way
}

TEST(ReadLevelFile, RefusesWhatTheGameCouldNotOpen) {
  TempDir dir;
  LevelData level;
  std::string error;
  // LoadLevel takes a missing file or a directory as zeros; ReadLevelFile must return false for
  // both, so that its callers can report the error.
  EXPECT_FALSE(ReadLevelFile(dir.File("none.map"), level, error));
  EXPECT_FALSE(ReadLevelFile(dir.path().string(), level, error));
  EXPECT_FALSE(std::filesystem::exists(dir.File("none.map")));
}

}  // namespace
}  // namespace kolvane
