// Numbered data files as the level loader reads them: little-endian 32-bit
// integers, zeros past the end, and files that are no files.
#include "platform/files/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <vector>

#include "support/scripted_game.h"

namespace kolvane {
namespace {

using kolvane::testing::TempDir;
using kolvane::testing::WriteBytes;

// n bytes holding the integers 1, 2, 3 ... little-endian, cut after n bytes.
std::vector<uint8_t> CountingInts(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t value = static_cast<uint32_t>(i / 4 + 1);
    bytes[i] = static_cast<uint8_t>(value >> (8 * (i % 4)));
  }
  return bytes;
}

class DataFilesTest : public ::testing::Test {
 protected:
  TempDir dir;
  DataFiles files;
};

TEST_F(DataFilesTest, MissingFileDoesNotOpenAndReadsZero) {
  EXPECT_FALSE(files.OpenDataFile(0, dir.File("nowhere.map")));
  EXPECT_EQ(files.ReadDataInt32(0), 0);
  EXPECT_FALSE(files.OpenDataFile(0, ""));
}

TEST_F(DataFilesTest, NothingOpenReadsZero) {
  EXPECT_EQ(files.ReadDataInt32(0), 0);
  EXPECT_EQ(files.ReadDataInt32(-1), 0);
  EXPECT_EQ(files.ReadDataInt32(7), 0);
}

TEST_F(DataFilesTest, EmptyFileOpensAndReadsZero) {
  WriteBytes(dir.File("empty.map"), {});
  ASSERT_TRUE(files.OpenDataFile(0, dir.File("empty.map")));
  EXPECT_EQ(files.ReadDataInt32(0), 0);
}

TEST_F(DataFilesTest, OneByteIsTheLowByteOfTheFirstInteger) {
  WriteBytes(dir.File("one.map"), {60});
  ASSERT_TRUE(files.OpenDataFile(0, dir.File("one.map")));
  EXPECT_EQ(files.ReadDataInt32(0), 60);
  EXPECT_EQ(files.ReadDataInt32(0), 0);
}

TEST_F(DataFilesTest, ReadsLittleEndianSignedIntegers) {
  WriteBytes(dir.File("signed.map"), {0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12});
  ASSERT_TRUE(files.OpenDataFile(0, dir.File("signed.map")));
  EXPECT_EQ(files.ReadDataInt32(0), -2);
  EXPECT_EQ(files.ReadDataInt32(0), 0x12345678);
}

// A level file is 2,316 bytes, 579 integers; one byte short cuts the last
// integer, one byte more leaves a byte after it. Reading crosses the read-ahead
// buffer's border too.
TEST_F(DataFilesTest, FilesAroundTheLevelSizeReadToTheEndAndThenZero) {
  struct Case {
    size_t bytes;
    int32_t last;   // the 579th integer
    int32_t after;  // the 580th
  };
  const uint32_t cut = (579u & 0xFFFFFFu);  // 579 without its top byte
  for (const Case& c : {Case{2315, static_cast<int32_t>(cut), 0}, Case{2316, 579, 0},
                        Case{2317, 579, 580 & 0xFF}}) {
    const std::string path = dir.File("level" + std::to_string(c.bytes) + ".map");
    WriteBytes(path, CountingInts(c.bytes));
    ASSERT_TRUE(files.OpenDataFile(0, path)) << c.bytes;
    for (int32_t i = 1; i < 579; ++i) ASSERT_EQ(files.ReadDataInt32(0), i) << c.bytes;
    EXPECT_EQ(files.ReadDataInt32(0), c.last) << c.bytes;
    EXPECT_EQ(files.ReadDataInt32(0), c.after) << c.bytes;
    EXPECT_EQ(files.ReadDataInt32(0), 0) << c.bytes;
  }
}

TEST_F(DataFilesTest, DirectoriesAndFifosAreNotOpenedAndDoNotBlock) {
  EXPECT_FALSE(files.OpenDataFile(0, dir.path().string()));
  const std::string fifo = dir.File("pipe.map");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(files.OpenDataFile(0, fifo));  // no writer: a blocking open would hang here
  EXPECT_EQ(files.ReadDataInt32(0), 0);
}

TEST_F(DataFilesTest, ReopeningANumberClosesThePreviousFile) {
  WriteBytes(dir.File("a.map"), {1, 0, 0, 0, 2, 0, 0, 0});
  WriteBytes(dir.File("b.map"), {9, 0, 0, 0});
  ASSERT_TRUE(files.OpenDataFile(0, dir.File("a.map")));
  EXPECT_EQ(files.ReadDataInt32(0), 1);
  ASSERT_TRUE(files.OpenDataFile(0, dir.File("b.map")));
  EXPECT_EQ(files.ReadDataInt32(0), 9);  // b from its start, not a's second integer
  EXPECT_EQ(files.ReadDataInt32(0), 0);
  // A failed open closes what was open too.
  ASSERT_TRUE(files.OpenDataFile(0, dir.File("a.map")));
  EXPECT_FALSE(files.OpenDataFile(0, dir.File("missing.map")));
  EXPECT_EQ(files.ReadDataInt32(0), 0);
}

TEST_F(DataFilesTest, NumbersAreIndependentAndCloseEndsReading) {
  WriteBytes(dir.File("a.map"), {1, 0, 0, 0, 2, 0, 0, 0});
  WriteBytes(dir.File("b.map"), {7, 0, 0, 0, 8, 0, 0, 0});
  ASSERT_TRUE(files.OpenDataFile(0, dir.File("a.map")));
  ASSERT_TRUE(files.OpenDataFile(3, dir.File("b.map")));
  EXPECT_EQ(files.ReadDataInt32(3), 7);
  EXPECT_EQ(files.ReadDataInt32(0), 1);
  files.CloseDataFile(3);
  EXPECT_EQ(files.ReadDataInt32(3), 0);
  EXPECT_EQ(files.ReadDataInt32(0), 2);
}

}  // namespace
}  // namespace kolvane
