// The dialog's pane without a display: what it shows for a file, its
// colours against the game's pictures, how it reads a file, and how
// Zufallskarte names, finds and prunes its maps.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/field_table.h"
#include "level/level_file.h"
#include "level/level_info.h"
#include "platform/dialog/dialog_launch.h"
#include "platform/dialog/level_preview_model.h"
#include "platform/dialog/random_maps.h"
#include "platform/dialog/won_levels.h"
#include "platform/image/image_loader.h"
#include "tests/support/scripted_game.h"

namespace kolvane {
namespace {

namespace fs = std::filesystem;

// A small level: a river in column 5, a cannon at (8, 3), the start at (0, 0)
// on forest, the fort at (16, 16); 25 seconds.
std::vector<uint8_t> SmallLevel() {
  // Fields not set here keep the defaults of LevelData, and PreviewFields below relies on them:
  // (6, 5) must read as grass and (3, 8) as holding no object.
  LevelData level;
  level.timeLimit = 25;
  for (int y = 0; y < kPreviewMapSize; ++y) level.map.cell(5, y).terrain = kWater;
  level.map.cell(0, 0).terrain = kForest;
  level.map.cell(0, 0).object = kStart;
  level.map.cell(8, 3).object = kCannon;
  level.map.cell(16, 16).object = kFort;
  return LevelFileBytes(level);
}

// Works on a copy taken by value, so calls can be nested to change several bytes. An offset past
// the end makes at() throw instead of writing outside the vector.
std::vector<uint8_t> WithByte(std::vector<uint8_t> bytes, size_t offset, uint8_t value) {
  bytes.at(offset) = value;
  return bytes;
}

// Needs at least one byte, since pop_back on an empty vector is undefined.
std::vector<uint8_t> WithoutLastByte(std::vector<uint8_t> bytes) {
  bytes.pop_back();
  return bytes;
}

// Appends the characters of the tail without a terminating zero. The bytes before it stay as they
// were, so offsets into the level still hold.
std::vector<uint8_t> WithTail(std::vector<uint8_t> bytes, const std::string& tail) {
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

// One row of the table: the arguments of PreviewOf and the lines expected back. An empty levelName
// makes the file's name stand in, and a difficulty of 0 leaves out the difficulty line.
struct PreviewCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* fileName;
  const char* levelName;
  int difficulty;
  std::optional<WonRecord> won;
  std::vector<std::string> lines;  // empty: no preview
};

// Keeps no state, so rows cannot influence one another.
class PreviewOfFile : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewOfFile, ShowsWhatTheLevelSays) {
  const PreviewCase& c = GetParam();
  const LevelPreview preview = PreviewOf(c.bytes, c.fileName, c.levelName, c.difficulty, c.won);
  // The one list gives both expectations: a row without lines demands that isLevel is false and
  // also that PreviewLines returns nothing.
  EXPECT_EQ(preview.isLevel, !c.lines.empty());
  EXPECT_EQ(PreviewLines(preview), c.lines);
}

// The offsets in the rows follow from the layout: four bytes of time limit, low byte first, then
// eight bytes per field, four for the terrain and four for the object. Offset 7 is thus the high
// byte of the first field's terrain and offset 8 the low byte of its object. With 17 x 17 = 289
// fields the last one starts at 4 + 288 * 8 = 2308. Four bytes of 0xff read as a signed -1.
INSTANTIATE_TEST_SUITE_P(
    Files, PreviewOfFile,
    ::testing::Values(
        PreviewCase{
            "NamedLevel",
            SmallLevel(),
            "level1.map",
            "Die Furt",
            1,
            std::nullopt,
            {"Die Furt", "Schwierigkeit 1 von 5", "Zeitlimit: 25 s", "Noch nicht gewonnen"}},
        // Without a name of its own the file's name stands, the suffix in
        // any case taken off; a difficulty outside 1..5 is not shown.
        PreviewCase{"NamelessLevel",
                    SmallLevel(),
                    "Karte.MAP",
                    "",
                    0,
                    std::nullopt,
                    {"Karte", "Zeitlimit: 25 s", "Noch nicht gewonnen"}},
        PreviewCase{"DifficultyOutOfRange",
                    SmallLevel(),
                    "x.map",
                    "Insel",
                    6,
                    std::nullopt,
                    {"Insel", "Zeitlimit: 25 s", "Noch nicht gewonnen"}},
        PreviewCase{"JustTheSuffix",
                    SmallLevel(),
                    ".map",
                    "",
                    0,
                    std::nullopt,
                    {".map", "Zeitlimit: 25 s", "Noch nicht gewonnen"}},
        PreviewCase{"WonLevel",
                    SmallLevel(),
                    "level7.map",
                    "Der Umweg",
                    2,
                    WonRecord{17, 2},
                    {"Der Umweg", "Schwierigkeit 2 von 5", "Zeitlimit: 25 s",
                     "Gewonnen: 17 s, Gesundheit 2"}},
        // What the loader ignores (high bytes, anything after the map)
        // leaves it a level.
        PreviewCase{"HighBytesAndTail",
                    WithTail(WithByte(SmallLevel(), 7, 0x41), "Name: Die Furt"),
                    "a.map",
                    "",
                    0,
                    std::nullopt,
                    {"a", "Zeitlimit: 25 s", "Noch nicht gewonnen"}},
        PreviewCase{"NegativeTimeLimit",
                    WithByte(WithByte(WithByte(WithByte(SmallLevel(), 0, 0xff), 1, 0xff), 2, 0xff),
                             3, 0xff),
                    "b.map",
                    "",
                    0,
                    std::nullopt,
                    {"b", "Zeitlimit: -1 s", "Noch nicht gewonnen"}},
        PreviewCase{
            "OneByteShort", WithoutLastByte(SmallLevel()), "c.map", "Kurz", 1, std::nullopt, {}},
        PreviewCase{"Empty", {}, "d.map", "", 0, std::nullopt, {}},
        // A terrain 7 in the last field, an object 3 in the first: no map
        // anybody made for the game.
        PreviewCase{
            "UnknownTerrain", WithByte(SmallLevel(), 2308, 7), "e.map", "", 0, std::nullopt, {}},
        PreviewCase{
            "UnknownObject", WithByte(SmallLevel(), 8, 3), "f.map", "", 0, std::nullopt, {}},
        PreviewCase{"TextOfALevel",
                    std::vector<uint8_t>(3000, '.'),
                    "level1.txt.map",
                    "",
                    0,
                    std::nullopt,
                    {}}),
    [](const ::testing::TestParamInfo<PreviewCase>& param) {
      // googletest builds the test's name from this, so the names in the table must be unique and
      // made of letters, digits or underscores.
      return std::string(param.param.name);
    });

// The name and difficulty a level carries after its map reach the preview;
// a section the level tool would not write leaves the file's name.
TEST(PreviewOfLevelFile, TakesTheNameTheLevelCarries) {
  // Built in a lambda called on the spot, so that the finished bytes can be const.
  const std::vector<uint8_t> named = [] {
    std::vector<uint8_t> bytes = SmallLevel();
    // The name's literal is split after \xbc because a hex escape takes in every hex digit that
    // follows: joined to "cke", the c would become part of the escape.
    const std::vector<uint8_t> info =
        LevelInfoBytes(LevelInfo{"Die Br\xc3\xbc"
                                 "cke",
                                 4});
    bytes.insert(bytes.end(), info.begin(), info.end());
    return bytes;
  }();
  EXPECT_EQ(PreviewLines(PreviewOfLevelFile(named, "level9.map", std::nullopt)),
            (std::vector<std::string>{"Die Br\xc3\xbc"
                                      "cke",
                                      "Schwierigkeit 4 von 5", "Zeitlimit: 25 s",
                                      "Noch nicht gewonnen"}));
  // A tail that is no proper section costs only the name, which falls back to "level9.map" without
  // its suffix.
  EXPECT_EQ(
      PreviewOfLevelFile(WithTail(SmallLevel(), "KVLN\x02\x30zu kurz"), "level9.map", std::nullopt)
          .name,
      "level9");
  // A Zufallskarte without a name is called so, as hard as its name says.
  EXPECT_EQ(PreviewLines(PreviewOfLevelFile(SmallLevel(), "zufall-20261219-051233-d3-s42.map",
                                            WonRecord{20, 1})),
            (std::vector<std::string>{"Zufallskarte", "Schwierigkeit 3 von 5", "Zeitlimit: 25 s",
                                      "Gewonnen: 20 s, Gesundheit 1"}));
  // One character after the suffix is enough to make this an ordinary file name. It no longer ends
  // in .map either, so nothing is taken off and it is shown whole.
  EXPECT_EQ(
      PreviewOfLevelFile(SmallLevel(), "zufall-20261219-051233-d3-s42.map~", std::nullopt).name,
      "zufall-20261219-051233-d3-s42.map~");
}

// Every level the game comes with gets a preview under its own name.
TEST(PreviewOfLevelFile, ShowsEveryShippedLevelByItsName) {
  int levels = 0;
  for (const auto& entry : fs::directory_iterator(std::string(KOLVANE_SOURCE_DIR) + "/levels")) {
    const std::string file = entry.path().filename().string();
    const LevelPreview preview =
        PreviewOfLevelFile(ReadPreviewBytes(entry.path().string()), file, std::nullopt);
    EXPECT_TRUE(preview.isLevel) << file;
    // The file's stem is what a level without a name of its own would show, so a name that differs
    // from it must have come from inside the file.
    EXPECT_NE(preview.name, entry.path().stem().string()) << file << " shows no name of its own";
    EXPECT_FALSE(preview.name.empty()) << file;
    ++levels;
  }
  // Without the count, an empty folder would let the test pass with nothing checked.
  EXPECT_GT(levels, 0);
}

TEST(PreviewFields, FollowTheFilesColumnOrder) {
  const LevelPreview preview = PreviewOf(SmallLevel(), "x.map", "", 0, std::nullopt);
  // Stops here when the bytes were refused, since the field checks below mean nothing without a
  // map.
  ASSERT_TRUE(preview.isLevel);
  EXPECT_EQ(preview.At(0, 0).terrain, kForest);
  EXPECT_EQ(preview.At(0, 0).object, kStart);
  EXPECT_EQ(preview.At(8, 3).object, kCannon);
  // The mirror of the cannon's (8, 3): a reader that swapped x and y would put the cannon here.
  EXPECT_EQ(preview.At(3, 8).object, kNoObject);
  EXPECT_EQ(preview.At(16, 16).object, kFort);
  for (int y = 0; y < kPreviewMapSize; ++y) EXPECT_EQ(preview.At(5, y).terrain, kWater) << y;
  // With x and y swapped the river would fill row 5 instead of column 5, and this field would be
  // water.
  EXPECT_EQ(preview.At(6, 5).terrain, kGrass);
}

// The average of a picture's pixels, the key colour (black) left out where
// the picture is drawn keyed.
PreviewColour AverageOf(const std::string& picture, bool keyed) {
  PixelBuffer image;
  std::string reason;
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is only
  // recorded and the function runs on. The count check below has to cope with a picture without
  // pixels.
  EXPECT_TRUE(LoadImageFile(std::string(KOLVANE_SOURCE_DIR) + "/gfx/" + picture, image, reason))
      << picture << ": " << reason;
  uint64_t r = 0, g = 0, b = 0, count = 0;
  for (FramePixel pixel : image.pixels) {
    // The mask drops the top byte, so black counts as the key colour whatever that byte holds.
    if (keyed && (pixel & 0xffffff) == 0) continue;
    r += (pixel >> 16) & 0xff, g += (pixel >> 8) & 0xff, b += pixel & 0xff, ++count;
  }
  EXPECT_GT(count, 0u) << picture;
  // EXPECT_GT does not leave the function, so this return is what keeps the mean from dividing by
  // zero.
  if (count == 0) return {};
  // Adding half the count rounds to the nearest value instead of down: a sum of 7 over 4 pixels
  // gives (7 + 2) / 4 = 2, where 7 / 4 would give 1. The preview's colours must be rounded the
  // same way to match exactly.
  const auto mean = [count](uint64_t sum) {
    return static_cast<uint8_t>((sum + count / 2) / count);
  };
  return {mean(r), mean(g), mean(b)};
}

// Every row of the field table, the preview's colour of it against its
// picture; objects are drawn keyed, so black is left out of theirs.
TEST(PreviewColours, AreTheAveragesOfTheGamesPictures) {
  // The channels are widened to int for the message because a uint8_t would be streamed as a
  // character.
  const auto check = [](std::string_view picture, bool keyed, PreviewColour colour) {
    const PreviewColour average = AverageOf(std::string(picture), keyed);
    EXPECT_EQ(average, colour) << picture << ": average " << int{average.r} << ", "
                               << int{average.g} << ", " << int{average.b};
  };
  for (const TerrainKind& kind : kTerrainKinds)
    check(kind.look.picture, false, TerrainColour(kind.code));
  for (const ObjectKind& kind : kObjectKinds)
    check(kind.look.picture, true, ObjectColour(kind.code));
  // A code outside the table gets the default colour. It is the same terrain 7 that makes
  // PreviewOf refuse a level above.
  EXPECT_EQ(TerrainColour(static_cast<Terrain>(7)), PreviewColour{});
}

TEST(PreviewBytes, ComeOnlyFromRegularFilesOfAtMostTheLimit) {
  const testing::TempDir temp;
  const std::string level = temp.File("level.map"), big = temp.File("big.map");
  testing::WriteBytes(level, SmallLevel());
  // One byte over the limit, the smallest size that must be refused. A refusal shows as an empty
  // result, just as a missing file does.
  testing::WriteBytes(big, std::vector<uint8_t>(kPreviewReadLimit + 1, 0));
  const std::string fifo = temp.File("fifo.map");
  // A plain blocking open of a FIFO for reading waits until somebody opens it for writing. Nobody
  // does here, so a reader that opened it that way would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadPreviewBytes(level), SmallLevel());
  EXPECT_TRUE(ReadPreviewBytes(big).empty());
  EXPECT_TRUE(ReadPreviewBytes(fifo).empty());  // returns at once, no writer waited for
  EXPECT_TRUE(ReadPreviewBytes(temp.path().string()).empty());
  EXPECT_TRUE(ReadPreviewBytes(temp.File("missing.map")).empty());
}

// The size is passed along because a level is full of zero bytes, and a view made from the pointer
// alone would end at the first of them. The view borrows the vector's memory and holds only for
// the call.
std::string KeyOf(const std::vector<uint8_t>& bytes) {
  return LevelKey(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The record as the game writes it: the dialog finds a level's best win by
// the level's bytes, whatever the file is called.
TEST(WonLevels, AreFoundByTheLevelsContent) {
  const testing::TempDir data;
  Progress written;
  written.won[KeyOf(SmallLevel())] = LevelResult{14, 2, false};
  // The extra byte is a tail the loader ignores, yet it gives another key: the two results must
  // stay apart although both files play as the same map.
  written.won[KeyOf(WithTail(SmallLevel(), "x"))] = LevelResult{9, 3, true};
  std::string error;
  ASSERT_TRUE(WriteProgress(data.path().string(), written, error)) << error;

  const Progress read = ReadProgressUntouched(data.path().string());
  EXPECT_EQ(read, written);
  EXPECT_EQ(RecordOf(read, SmallLevel()), (WonRecord{14, 2, false}));
  EXPECT_EQ(RecordOf(read, WithTail(SmallLevel(), "x")), (WonRecord{9, 3, true}));
  // Byte 0 is the low byte of the time limit, so this level differs from the won one only by 26
  // seconds instead of 25. That alone makes it another level without a record.
  EXPECT_EQ(RecordOf(read, WithByte(SmallLevel(), 0, 26)), std::nullopt);
  EXPECT_EQ(RecordOf(read, {}), std::nullopt);
  // A copy under another name is the same level; another level is not.
  testing::WriteBytes(data.File("level3.map"), SmallLevel());
  testing::WriteBytes(data.File("Kopie.MAP"), SmallLevel());
  testing::WriteBytes(data.File("level4.map"), WithByte(SmallLevel(), 0, 26));
  EXPECT_TRUE(IsWonLevelFile(read, data.File("level3.map")));
  EXPECT_TRUE(IsWonLevelFile(read, data.File("Kopie.MAP")));
  EXPECT_FALSE(IsWonLevelFile(read, data.File("level4.map")));
  EXPECT_FALSE(IsWonLevelFile(read, data.File("missing.map")));
  // A path that is a folder, like the missing file before it, counts as not won and raises no
  // error.
  EXPECT_FALSE(IsWonLevelFile(read, data.path().string()));
  // The third value of the record adds ", mit Hinweisen". The WonLevel row above leaves it out and
  // expects the line without that ending.
  EXPECT_EQ(PreviewLines(PreviewOf(SmallLevel(), "x.map", "", 0, WonRecord{9, 3, true})).back(),
            "Gewonnen: 9 s, Gesundheit 3, mit Hinweisen");
}

// Whatever the record is, the dialog reads nothing from a bad one and
// leaves it exactly where and as it was: setting it aside is the game's.
TEST(WonLevels, AreNeverTakenFromABadRecordWhichStaysAsItWas) {
  // Each maker puts its bad record at the path it is given, in a folder that exists and is empty.
  const struct {
    const char* name;
    std::function<void(const fs::path& file)> make;
  } cases[] = {
      {"Garbage",
       [](const fs::path& f) {
         testing::WriteBytes(f.string(), {'?', '\n'});
       }},
      {"NewerVersion",
       [](const fs::path& f) {
         const std::string text = "kolvane-progress 99\nmuted 0\nend 0\n";
         testing::WriteBytes(f.string(), std::vector<uint8_t>(text.begin(), text.end()));
       }},
      {"CutShort",
       [](const fs::path& f) {
         // Breaks off after a won line, with no end line like the one in the text above. The win
         // it lists must not be taken over: the whole record counts as empty.
         const std::string text = "kolvane-progress 1\nmuted 0\nwon 5c1d8e0f2a7b3c49 8 3 0\n";
         testing::WriteBytes(f.string(), std::vector<uint8_t>(text.begin(), text.end()));
       }},
      {"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
      {"Folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"TooLarge",
       [](const fs::path& f) {
         testing::WriteBytes(f.string(), std::vector<uint8_t>(kProgressFileLimit + 1, ' '));
       }},
      {"LinkToAGoodRecord",
       [](const fs::path& f) {
         // The record behind the link is valid and lies inside the same folder. A reader that
         // followed the link would return its win and fail the comparison with an empty Progress.
         Progress good;
         good.won[KeyOf(SmallLevel())] = LevelResult{14, 2, false};
         std::string error;
         const fs::path elsewhere = f.parent_path() / "elsewhere";
         ASSERT_TRUE(WriteProgress(elsewhere.string(), good, error)) << error;
         fs::create_symlink(elsewhere / kProgressFileName, f);
       }},
  };
  for (const auto& c : cases) {
    const testing::TempDir data;
    const fs::path file = data.path() / kProgressFileName;
    // A failed ASSERT inside a maker leaves only the maker, not the test, so the checks below
    // still run for that case.
    c.make(file);
    // Takes a picture of the folder as path and content. Only regular files are read: opening the
    // FIFO would block, and symlink_status keeps a link from being taken for its target.
    // Everything else is entered with empty bytes, so a removed, renamed or added entry still
    // shows.
    const auto folderAsItIs = [&data] {
      std::map<std::string, std::vector<uint8_t>> files;
      for (const auto& entry : fs::recursive_directory_iterator(data.path()))
        files[entry.path().string()] = fs::is_regular_file(entry.symlink_status())
                                           ? testing::ReadBytes(entry.path().string())
                                           : std::vector<uint8_t>{};
      return files;
    };
    // Taken after the maker has run and before the read, so any difference later comes from
    // ReadProgressUntouched.
    const auto before = folderAsItIs();
    EXPECT_EQ(ReadProgressUntouched(data.path().string()), Progress{}) << c.name;
    EXPECT_EQ(folderAsItIs(), before) << c.name;
  }
  EXPECT_EQ(ReadProgressUntouched(""), Progress{});
}

std::tm Utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
  t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second;
  return t;
}

TEST(RandomMapNames, CarryTimeDifficultyAndSeedAndAreKnownAgain) {
  // Date and time are padded to a fixed width, 5 o'clock giving 05, while difficulty and seed are
  // written as they are. The largest seed checks that all 64 bits reach the name as an unsigned
  // number.
  const struct {
    std::tm made;
    int difficulty;
    uint64_t seed;
    const char* name;
  } cases[] = {
      {Utc(2026, 12, 19, 5, 12, 33), 3, 42, "zufall-20261219-051233-d3-s42.map"},
      {Utc(2027, 1, 2, 0, 0, 0), 1, 0, "zufall-20270102-000000-d1-s0.map"},
      {Utc(2026, 6, 30, 23, 59, 59), 5, UINT64_MAX,
       "zufall-20260630-235959-d5-s18446744073709551615.map"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RandomMapName(c.made, c.difficulty, c.seed), c.name);
    EXPECT_TRUE(IsRandomMapName(c.name)) << c.name;
    EXPECT_EQ(RandomMapDifficulty(c.name), c.difficulty) << c.name;
  }
  // Near misses, such as a date of seven digits, a missing seed, a difficulty of two digits or
  // swapped parts. Pruning deletes by these names, so a loose match would cost the player a file.
  // A difficulty of 0 stands for "not such a name".
  for (const char* other :
       {"level1.map", "zufall-20261219-051233-d3-s42.map~", "zufall-20261219-051233-d3-s.map",
        "zufall-2026121-051233-d3-s42.map", "zufall-20261219-051233-d10-s42.map",
        "zufall-20261219-051233-s42-d3.map", "zufall-20261219-051233-d3-s4x2.map",
        "Zufall-20261219-051233-d3-s42.map", "zufall-20261219-051233-d3-s42.map.tmp", ""}) {
    EXPECT_FALSE(IsRandomMapName(other)) << other;
    EXPECT_EQ(RandomMapDifficulty(other), 0) << other;
  }
}

// Names one second apart, oldest first, starting firstSecond seconds after 05:00:00. Difficulties
// run through 1 to 5 and seeds count up from 1000.
std::vector<std::string> RandomNames(int count, int firstSecond) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    // The seconds carry over into minutes and hours: 3599 gives 05:59:59 and 3600 gives 06:00:00.
    // The hour is not wrapped, so the sum must stay below 19 * 3600 to remain within the day.
    const int second = firstSecond + i;
    names.push_back(
        RandomMapName(Utc(2026, 12, 19, 5 + second / 3600, second / 60 % 60, second % 60),
                      1 + i % 5, static_cast<uint64_t>(1000 + i)));
  }
  return names;
}

TEST(RandomMapPruning, KeepsTheNewestAndNothingElseGoes) {
  const std::vector<std::string> twentyTwo = RandomNames(22, 0);
  std::vector<std::string> shuffled = twentyTwo;
  std::reverse(shuffled.begin(), shuffled.end());
  // Foreign names are mixed in among the newest maps. They must not count towards the limit: 22
  // maps with 20 kept leaves two to remove, while counting all 26 names would remove six.
  shuffled.insert(shuffled.begin() + 3, {"level1.map", "zufall-notes.txt", ".", ".."});
  // The removed names are compared as a vector, so they must come oldest first whatever the order
  // of the input. In TwiceListed the doubled name counts once: two different maps with one kept
  // leaves one to remove, and it is listed a single time.
  const struct {
    const char* name;
    std::vector<std::string> names;
    size_t kept;
    std::vector<std::string> removed;
  } cases[] = {
      {"TwoTooMany", shuffled, 20, {twentyTwo[0], twentyTwo[1]}},
      {"Exactly", RandomNames(20, 0), 20, {}},
      {"Fewer", RandomNames(3, 0), 20, {}},
      {"ForeignOnly", {"level1.map", "a.map"}, 0, {}},
      {"TwiceListed", {twentyTwo[0], twentyTwo[0], twentyTwo[1]}, 1, {twentyTwo[0]}},
      // A new hour sorts after the last minute of the one before.
      {"AcrossAnHour", RandomNames(2, 3599), 1, {RandomNames(1, 3599)[0]}},
  };
  for (const auto& c : cases) EXPECT_EQ(RandomMapsToRemove(c.names, c.kept), c.removed) << c.name;
}

TEST(RandomMapPruning, RemovesOnlyRegularFilesOfItsOwnNames) {
  const testing::TempDir temp;
  const std::vector<std::string> names = RandomNames(22, 0);
  for (const std::string& name : names) testing::WriteBytes(temp.File(name), SmallLevel());
  testing::WriteBytes(temp.File("level1.map"), SmallLevel());
  // A link under the name of the oldest map stays, and so does its target.
  fs::remove(temp.File(names[0]));
  // The link's target lies outside the pruned folder, so that following the link would show as a
  // loss there.
  const testing::TempDir elsewhere;
  testing::WriteBytes(elsewhere.File("keep.map"), SmallLevel());
  fs::create_symlink(elsewhere.File("keep.map"), temp.File(names[0]));

  PruneRandomMaps(temp.path().string(), kRandomMapsKept);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(temp.path()))
    left.insert(entry.path().filename().string());
  // Starts with names 1 to 21 and loses names[1] in the next line, which leaves the 20 newest. The
  // link at names[0] is then put back by hand: it is the oldest, yet it stays, and no newer map
  // goes in its place.
  std::set<std::string> expected(names.begin() + 1, names.end());
  expected.erase(names[1]);
  expected.insert({names[0], "level1.map"});
  EXPECT_EQ(left, expected);
  EXPECT_TRUE(fs::exists(elsewhere.File("keep.map")));
}

TEST(RandomMapsFolder, IsMadeForThePlayerAloneWithTheFoldersOnTheWay) {
  const testing::TempDir temp;
  // None of these folders exists yet, so the call has to make the whole chain.
  const std::string data = temp.File("home/.local/share/kolvane");
  std::string error;
  const std::string folder = RandomMapsFolderIn(data, error);
  ASSERT_EQ(folder, data + "/zufall") << error;
  for (const std::string& made : {temp.File("home"), temp.File("home/.local"), data, folder}) {
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
    // The mask leaves out the file type bits of st_mode. What remains must be exactly the owner's
    // read, write and search rights.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  // Folders that already exist are no error, so the call can be repeated and gives the same path.
  EXPECT_EQ(RandomMapsFolderIn(data, error), folder) << "a second time: " << error;

  testing::WriteBytes(temp.File("file"), {1});
  // An empty path, a relative one, and one that leads through a plain file, where no folder can be
  // made.
  for (const std::string& bad :
       {std::string(), std::string("relative/kolvane"), temp.File("file") + "/kolvane"}) {
    // Cleared each time, or the text of the previous round would satisfy the check that an error
    // was given.
    error.clear();
    EXPECT_EQ(RandomMapsFolderIn(bad, error), "") << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(MapTool, IsRunWithItsArgvAndFoundBesideOrInTheInstalledTree) {
  // The seed is the largest 64-bit value and must appear in full as decimal digits. Each argument
  // is an entry of its own and the output path comes last.
  EXPECT_EQ(
      GenerateArgv("/usr/bin/kolvane-map", 18446744073709551615u, 4, "/d/zufall/x.map"),
      (std::vector<std::string>{"/usr/bin/kolvane-map", "generate", "--seed",
                                "18446744073709551615", "--difficulty", "4", "/d/zufall/x.map"}));
  // The expected order is beside the helper, then the bin folder of the installed tree, then the
  // fixed folder. The tree's root is found by going up from the helper's folder one level for each
  // part of libexec and one more: /usr/libexec/kolvane goes up two to /usr, and
  // "lib/x86_64-linux-gnu" goes up three to /home/s/.local. From /src/build two levels lead to /,
  // hence /bin. A path found twice is listed once, as /usr/bin is in the second row.
  const struct {
    const char* helper;
    const char* libexec;
    std::vector<std::string> expected;
  } cases[] = {
      {"/src/build/kolvane-dialog",
       "libexec",
       {"/src/build/kolvane-map", "/bin/kolvane-map", "/usr/bin/kolvane-map"}},
      {"/usr/libexec/kolvane/kolvane-dialog",
       "libexec",
       {"/usr/libexec/kolvane/kolvane-map", "/usr/bin/kolvane-map"}},
      {"/home/s/.local/lib/x86_64-linux-gnu/kolvane/kolvane-dialog",
       "lib/x86_64-linux-gnu",
       {"/home/s/.local/lib/x86_64-linux-gnu/kolvane/kolvane-map", "/home/s/.local/bin/kolvane-map",
        "/usr/bin/kolvane-map"}},
      {"", "libexec", {"/usr/bin/kolvane-map"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MapToolCandidates(c.helper, c.libexec, "bin", "/usr/bin"), c.expected) << c.helper;
}

// The game names the folder to the helper, which reads it back.
TEST(PlayerDataFolder, ReachesTheHelperInItsArgv) {
  // The title holds a letter outside ASCII and the filter holds spaces, a bar and stars, all of
  // which must come back unchanged from the argv.
  const OpenFileRequest request{"Level öffnen", "level1.map", "Maps (*.map)|*.map", 0, "/l"};
  const std::map<std::string, std::string> env{{"HOME", "/home/s"},
                                               {"XDG_DATA_HOME", "/home/s/Daten"}};
  // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
  for (const auto& [gameEnv, folder] :
       std::vector<std::pair<std::map<std::string, std::string>, std::string>>{
           {env, "/home/s/Daten/kolvane"},
           {{{"HOME", "/home/s"}, {"XDG_DATA_HOME", "Daten"}}, "/home/s/.local/share/kolvane"},
           {{}, ""}}) {
    const DialogLaunch launch =
        BuildDialogLaunch("/x/kolvane-dialog", request, DialogParent{}, gameEnv, "/tmp/p");
    // The first entry of argv is the program itself, and the parser takes only what follows it.
    const std::optional<DialogArguments> args =
        ParseDialogArguments(std::vector<std::string>(launch.argv.begin() + 1, launch.argv.end()));
    ASSERT_TRUE(args.has_value());
    // The last row has neither HOME nor XDG_DATA_HOME: the folder is then empty, but the arguments
    // must still parse.
    EXPECT_EQ(args->dataFolder, folder);
    EXPECT_EQ(args->request, request);
    // The folder travels in the argv alone; the player's own XDG_DATA_HOME must not be handed on
    // in the helper's environment.
    for (const std::string& entry : launch.env)
      EXPECT_NE(entry, "XDG_DATA_HOME=/home/s/Daten") << "the helper's data folder stays private";
  }
}

}  // namespace
}  // namespace kolvane
