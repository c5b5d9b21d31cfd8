// Level files of every shape load as the game expects: the worked offsets,
// the low-byte rule, threat counting, the last start winning, and files that
// are short, long, missing or not files at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/codes.h"
#include "level/level_loader.h"
#include "tests/support/scripted_game.h"

namespace kolvane {
namespace {

using testing::LevelFixture;
using testing::TempDir;
using testing::WriteBytes;

std::vector<uint8_t> ZeroFile(size_t size) {
  return std::vector<uint8_t>(size, 0);
}

void Load(GameState& s, const std::string& path) {
  DataFiles files;
  LoadLevel(s, files, path);
}

TEST(LevelLoader, OffsetTwelveIsColumnZeroRowOne) {
  TempDir dir;
  auto bytes = ZeroFile(kLevelFileBytes);
  bytes[12] = 1;
  WriteBytes(dir.File("a.map"), bytes);
  GameState s;
  Load(s, dir.File("a.map"));
  for (int x = 0; x < 17; ++x)
    for (int y = 0; y < 17; ++y) {
      EXPECT_EQ(s.map.cell(x, y).terrain, (x == 0 && y == 1) ? kForest : kGrass) << x << "," << y;
      EXPECT_EQ(s.map.cell(x, y).object, kNoObject);
    }
  EXPECT_EQ(s.timeLeft, 0);
}

TEST(LevelLoader, LowBytesOfFieldsAndTheWholeTimeValue) {
  TempDir dir;
  LevelFixture level;
  level.timeLimit = -1;           // FF FF FF FF
  level.terrain[1][0] = 257;      // 01 01 00 00: forest
  level.object[16][16] = 0x7F02;  // fort in the low byte
  level.terrain[3][3] = 0xC8;     // an unknown code, stored as the signed byte
  level.Write(dir.File("b.map"));
  GameState s;
  Load(s, dir.File("b.map"));
  EXPECT_EQ(s.timeLeft, -1);
  EXPECT_EQ(s.map.cell(1, 0).terrain, kForest);
  EXPECT_EQ(s.map.cell(16, 16).object, kFort);
  EXPECT_EQ(s.map.cell(3, 3).terrain, static_cast<Terrain>(static_cast<int8_t>(0xC8)));
}

TEST(LevelLoader, ThreatCountsNeighbouringCannonsOnly) {
  TempDir dir;
  LevelFixture level;
  level.object[0][0] = kCannon;                                  // a corner cannon
  level.object[10][2] = kCannon, level.object[11][2] = kCannon;  // side by side
  for (int dx = -1; dx <= 1; ++dx)                               // (5, 10) surrounded
    for (int dy = -1; dy <= 1; ++dy)
      if (dx || dy) level.object[5 + dx][10 + dy] = kCannon;
  level.Write(dir.File("c.map"));
  GameState s;
  Load(s, dir.File("c.map"));
  EXPECT_EQ(s.map.cell(0, 0).threat, 0);
  EXPECT_EQ(s.map.cell(1, 0).threat, 1);
  EXPECT_EQ(s.map.cell(0, 1).threat, 1);
  EXPECT_EQ(s.map.cell(1, 1).threat, 1);
  EXPECT_EQ(s.map.cell(2, 2).threat, 0);
  EXPECT_EQ(s.map.cell(10, 2).threat, 1);
  EXPECT_EQ(s.map.cell(11, 2).threat, 1);
  EXPECT_EQ(s.map.cell(5, 10).threat, 8);
  EXPECT_EQ(s.map.cell(5, 9).threat, 4);  // a ring cannon sees four others, not itself
}

TEST(LevelLoader, LastStartWinsAndSetsHealth) {
  TempDir dir;
  LevelFixture level;
  level.object[2][9] = kStart;
  level.object[3][5] = kStart;
  level.Write(dir.File("d.map"));
  GameState s;
  Load(s, dir.File("d.map"));
  EXPECT_EQ(s.convoyX, 3);
  EXPECT_EQ(s.convoyY, 5);
  EXPECT_EQ(s.health, 3);
  EXPECT_EQ(s.map.cell(2, 9).object, kStart);  // the start stays on the map
}

TEST(LevelLoader, ResetsTheGameButKeepsViewAndOverlay) {
  TempDir dir;
  LevelFixture level;  // no start field
  level.timeLimit = 42;
  level.Write(dir.File("e.map"));
  GameState s;
  s.convoyX = 4, s.convoyY = 7, s.health = 2;
  s.scrollX = 123, s.scrollY = -40, s.showRange = 1, s.clockRunning = 1, s.outcome = Outcome{2};
  s.tickCount = 5, s.moveDue = 1, s.paused = 0;
  s.levelPath = "keep";
  for (auto& cell : s.map.cells) cell.arrow = kArrowLeft;
  Load(s, dir.File("e.map"));
  EXPECT_EQ(s.timeLeft, 42);
  EXPECT_EQ(s.convoyX, 4);
  EXPECT_EQ(s.convoyY, 7);
  EXPECT_EQ(s.health, 2);
  EXPECT_EQ(s.tickCount, 0);
  EXPECT_EQ(s.moveDue, 0);
  EXPECT_EQ(s.paused, 1);
  EXPECT_EQ(s.scrollX, 123);
  EXPECT_EQ(s.scrollY, -40);
  EXPECT_EQ(s.showRange, 1);
  EXPECT_EQ(s.clockRunning, 1);
  EXPECT_EQ(s.outcome, Outcome{2});
  EXPECT_EQ(s.levelPath, "keep");
  for (const auto& cell : s.map.cells) EXPECT_EQ(cell.arrow, kNoArrow);
}

// Files that are not a full level: what the game reads from each.
struct OddFile {
  std::string name;
  std::vector<uint8_t> bytes;
  int32_t timeLeft;
  Object lastObject;  // object of cell (16, 16)
};

void PrintTo(const OddFile& f, std::ostream* os) {
  *os << f.name;
}

class OddLevelFiles : public ::testing::TestWithParam<OddFile> {};

TEST_P(OddLevelFiles, LoadAsMuchAsIsThere) {
  TempDir dir;
  const OddFile& f = GetParam();
  WriteBytes(dir.File("odd.map"), f.bytes);
  GameState s;
  for (auto& cell : s.map.cells) cell.terrain = kWater;  // left over from an earlier game
  Load(s, dir.File("odd.map"));
  EXPECT_EQ(s.timeLeft, f.timeLeft);
  EXPECT_EQ(s.map.cell(16, 16).object, f.lastObject);
  EXPECT_EQ(s.map.cell(8, 8).terrain, kGrass);
}

std::vector<uint8_t> FullLevelEndingInFort(size_t size) {
  LevelFixture level;
  level.timeLimit = 77;
  level.object[16][16] = kFort;
  auto bytes = level.Bytes();
  bytes.resize(size, 0xFF);  // a long file has garbage past its end
  return bytes;
}

std::vector<uint8_t> CutLastInteger() {
  auto bytes = FullLevelEndingInFort(kLevelFileBytes);
  bytes[kLevelFileBytes - 4] = 0x02;
  bytes[kLevelFileBytes - 3] = 0x01;  // the second byte of 0x0102 is kept...
  bytes.resize(kLevelFileBytes - 3);  // ...but cut off: only its low byte remains
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OddLevelFiles,
    ::testing::Values(OddFile{"Empty", {}, 0, kNoObject},
                      OddFile{"OneByteSixty", {60}, 60, kNoObject},
                      OddFile{"CutLastInteger", CutLastInteger(), 77, kFort},
                      OddFile{"OneByteShort", FullLevelEndingInFort(kLevelFileBytes - 1), 77,
                              kFort},
                      OddFile{"OneByteLong", FullLevelEndingInFort(kLevelFileBytes + 1), 77, kFort},
                      OddFile{"Megabyte", FullLevelEndingInFort(1 << 20), 77, kFort}),
    [](const auto& param) { return param.param.name; });

TEST(LevelLoader, WhatIsNotARegularFileLoadsAsZerosWithoutHanging) {
  TempDir dir;
  const std::string fifo = dir.File("fifo.map");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string missing = dir.File("missing.map");
  std::filesystem::create_directory(dir.File("folder.map"));
  const std::string dangling = dir.File("dangling.map");
  std::filesystem::create_symlink(dir.File("gone.map"), dangling);
  for (const std::string& path : {missing, dir.File("folder.map"), fifo, std::string("/dev/zero"),
                                  std::string(""), dangling}) {
    GameState s;
    s.timeLeft = 99;
    s.map.cell(0, 0).object = kCannon;
    Load(s, path);
    EXPECT_EQ(s.timeLeft, 0) << path;
    EXPECT_EQ(s.map.cell(0, 0).object, kNoObject) << path;
    EXPECT_EQ(s.paused, 1) << path;
  }
  EXPECT_FALSE(std::filesystem::exists(missing));  // nothing is created
}

TEST(LevelLoader, NamesThatAreNotUtf8OrLongerThan260CharactersLoadAsAnyOther) {
  TempDir dir;
  LevelFixture level;
  level.timeLimit = 77;
  std::string deep = dir.path().string();
  while (deep.size() <= 300) deep += "/" + std::string(40, 'd');
  std::filesystem::create_directories(deep);
  for (const std::string& path : {dir.File("\xff\xfe-\xe4.map"), deep + "/long.map"}) {
    level.Write(path);
    GameState s;
    Load(s, path);
    EXPECT_EQ(s.timeLeft, 77) << path.size() << " characters";
  }
}

TEST(LevelLoader, UnreadableFileLoadsAsZeros) {
  TempDir dir;
  LevelFixture level;
  level.timeLimit = 50;
  level.Write(dir.File("locked.map"));
  std::filesystem::permissions(dir.File("locked.map"), std::filesystem::perms::none);
  // Root may open any file, so a file whose reads fail stands in for it there:
  // /proc/self/mem opens as a regular file, and reading its first page fails.
  const std::string unreadable = ::geteuid() == 0 ? "/proc/self/mem" : dir.File("locked.map");
  GameState s;
  s.timeLeft = 99;
  Load(s, unreadable);
  EXPECT_EQ(s.timeLeft, 0);
}

}  // namespace
}  // namespace kolvane
