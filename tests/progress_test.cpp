// The record of won levels: its text, the bad files it must survive, writes
// that fail, two games writing at once; and the order of a folder's levels
// that the N key and the dialog follow.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "progress/level_folder.h"
#include "progress/progress.h"
#include "tests/support/scripted_game.h"

namespace kolvane {
namespace {

namespace fs = std::filesystem;
using testing::Occurrences;
using testing::TempDir;

// Both keys have the sixteen lower-case hex digits that LevelKey yields, so the parser takes them;
// a short key such as 0123 is refused as garbage.
constexpr const char* kKeyA = "0123456789abcdef";
constexpr const char* kKeyB = "fedcba9876543210";

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read back at once.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, which ParseProgress calls cut short, so a
// missing record never passes for a whole one.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The two results differ in seconds, health and the hints flag, and muted is on, so a field that
// is dropped or swapped shows up in a comparison.
Progress TwoWins() {
  Progress p;
  p.won[kKeyA] = {8, 3, false};
  p.won[kKeyB] = {40, 1, true};
  p.muted = true;
  return p;
}

TEST(ProgressText, ReadsBackWhatItWrites) {
  const Progress written = TwoWins();
  const std::string text = FormatProgress(written);
  // rfind with position 0 can match only at the very start, so this pins the version line as the
  // first line of the text.
  EXPECT_EQ(text.rfind("kolvane-progress 1\n", 0), 0u) << text;
  Progress read;
  EXPECT_EQ(ParseProgress(text, read), "");
  EXPECT_EQ(read, written);
}

TEST(ProgressText, RefusesWhatIsNotAWholeRecordOfThisVersion) {
  // The cut cases are sliced from a text the program formats itself, so they stay real prefixes if
  // the format changes.
  const std::string good = FormatProgress(TwoWins());
  struct Case {
    const char* what;
    std::string text;
    const char* problem;
  };
  // The end line counts the won lines and leaves muted out: one muted line with end 1 is therefore
  // cut short, while with end 0 it would be whole. In the last case the first end line is itself
  // the garbage, because more text follows it.
  const std::vector<Case> cases = {
      {"empty", "", "cut short"},
      {"cut in a line", good.substr(0, good.size() - 4), "cut short"},
      {"cut between lines", good.substr(0, good.find("won " + std::string(kKeyB))), "cut short"},
      {"end count wrong", "kolvane-progress 1\nmuted 0\nend 1\n", "cut short"},
      {"newer version", "kolvane-progress 2\nmuted 0\nend 0\n",
       "written by a newer version of the game"},
      {"other file", "[Settings]\nmuted=1\n", "not a progress file"},
      {"binary", std::string("\x89PNG\r\n\x1a\n", 8), "not a progress file"},
      {"bad key", "kolvane-progress 1\nwon 0123 8 3 0\nend 1\n", "garbage in line 2"},
      {"negative seconds", "kolvane-progress 1\nwon 0123456789abcdef -8 3 0\nend 1\n",
       "garbage in line 2"},
      {"unknown line", "kolvane-progress 1\nhighscore 3\nend 0\n", "garbage in line 2"},
      {"end not last", "kolvane-progress 1\nend 0\nmuted 0\nend 0\n", "garbage in line 2"},
  };
  for (const Case& c : cases) {
    Progress read;
    EXPECT_EQ(ParseProgress(c.text, read), c.problem) << c.what;
  }
}

TEST(ProgressText, KeepsTheBetterOfTwoLinesForOneLevel) {
  Progress read;
  // Both won lines count towards end 2 although they make a single entry. The 9 seconds beat the
  // 12 in spite of less health and the hints used.
  ASSERT_EQ(ParseProgress("kolvane-progress 1\nwon 0123456789abcdef 12 3 0\n"
                          "won 0123456789abcdef 9 1 1\nend 2\n",
                          read),
            "");
  EXPECT_EQ(read.won.at(kKeyA), (LevelResult{9, 1, true}));
}

// Each field decides only when those before it are equal: 8 seconds with health 1 and hints still
// beat 9 seconds with health 3. Equal results are not better than each other in either direction.
TEST(ProgressResults, FewerSecondsThenMoreHealthThenNoHintsIsBetter) {
  EXPECT_TRUE(BetterResult({8, 1, true}, {9, 3, false}));
  EXPECT_TRUE(BetterResult({8, 3, false}, {8, 2, false}));
  EXPECT_TRUE(BetterResult({8, 3, false}, {8, 3, true}));
  EXPECT_FALSE(BetterResult({8, 3, false}, {8, 3, false}));
  EXPECT_FALSE(BetterResult({9, 3, false}, {8, 1, true}));
}

// Since the key comes from the content, a renamed or copied level keeps its win, and a level with
// one byte changed counts as a new one.
TEST(ProgressKeys, FollowTheBytesNotTheName) {
  TempDir dir;
  WriteText(dir.File("a.map"), "level bytes");
  WriteText(dir.File("copy of a.MAP"), "level bytes");
  WriteText(dir.File("b.map"), "level bytez");
  std::string a, copy, b;
  ASSERT_TRUE(LevelKeyOfFile(dir.File("a.map"), a));
  ASSERT_TRUE(LevelKeyOfFile(dir.File("copy of a.MAP"), copy));
  ASSERT_TRUE(LevelKeyOfFile(dir.File("b.map"), b));
  EXPECT_EQ(a, copy);
  EXPECT_NE(a, b);
  EXPECT_EQ(a, LevelKey("level bytes"));
  EXPECT_EQ(a.size(), 16u);
  std::string none;
  EXPECT_FALSE(LevelKeyOfFile(dir.File("gone.map"), none));
  // On Linux a folder can be opened for reading and fails only at the read, so it must be refused
  // here rather than given the key of empty content.
  EXPECT_FALSE(LevelKeyOfFile(dir.path().string(), none));
}

// An empty or relative XDG_DATA_HOME is passed over for the home folder, which must be absolute
// too. With neither usable the result is empty, and RecordWin and ReadProgress take that as no
// place to keep a record.
TEST(ProgressFolders, FollowXdgDataHomeWhenAbsoluteElseHome) {
  EXPECT_EQ(ProgressFolderFor("/data", "/home/p"), "/data/kolvane");
  EXPECT_EQ(ProgressFolderFor(nullptr, "/home/p"), "/home/p/.local/share/kolvane");
  EXPECT_EQ(ProgressFolderFor("", "/home/p"), "/home/p/.local/share/kolvane");
  EXPECT_EQ(ProgressFolderFor("data", "/home/p"), "/home/p/.local/share/kolvane");
  EXPECT_EQ(ProgressFolderFor("data", "home"), "");
  EXPECT_EQ(ProgressFolderFor(nullptr, nullptr), "");
}

// RecordWin reports success for the slower win as well: true means that the record stands, not
// that this result replaced the old one. The 10 seconds then replace the 12 although the health is
// lower.
TEST(ProgressFile, MakesItsMissingFoldersPrivateAndKeepsTheBestWin) {
  TempDir dir;
  const std::string folder = dir.File("share/kolvane");
  EXPECT_TRUE(RecordWin(folder, kKeyA, {12, 2, false}));
  EXPECT_TRUE(RecordWin(folder, kKeyA, {15, 3, false}));  // slower: not kept
  EXPECT_TRUE(RecordWin(folder, kKeyA, {10, 1, false}));
  EXPECT_TRUE(RecordWin(folder, kKeyB, {30, 1, false}));
  const Progress read = ReadProgress(folder);
  EXPECT_EQ(read.won.at(kKeyA), (LevelResult{10, 1, false}));
  EXPECT_EQ(read.won.at(kKeyB), (LevelResult{30, 1, false}));
  for (const std::string& made : {dir.File("share"), folder}) {
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries. The parent folder is checked
    // too, since RecordWin had to make both.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  // Only the record itself is left in the folder: no temporary file.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"progress.txt"});
}

TEST(ProgressFile, AnEmptyFolderKeepsNothing) {
  EXPECT_FALSE(RecordWin("", kKeyA, {1, 1, false}));
  EXPECT_EQ(ReadProgress(""), Progress{});
}

// Each bad file is set aside with one line, the game reads an empty record,
// and the next win is kept in a new, whole file.
TEST(ProgressFile, SurvivesEveryBadFile) {
  struct Case {
    const char* what;
    // Puts the bad thing at the path of progress.txt; dir gives room for whatever has to lie
    // outside the record's folder.
    std::function<void(const std::string& path, const TempDir& dir)> make;
    const char* said;
  };
  // Several cases punish a careless read: a plain open of a FIFO for reading waits for a writer
  // and would hang the test, and the folder is not empty, so it cannot simply be removed as an
  // empty one.
  std::vector<Case> cases = {
      {"garbage", [](const std::string& p, const TempDir&) { WriteText(p, "\x01\x02garbage"); },
       "not a progress file"},
      {"truncated",
       [](const std::string& p, const TempDir&) {
         // Half the text keeps the version line but loses the end line, so it is told apart from a
         // file of another kind.
         const std::string text = FormatProgress(TwoWins());
         WriteText(p, text.substr(0, text.size() / 2));
       },
       "cut short"},
      {"newer version",
       [](const std::string& p, const TempDir&) { WriteText(p, "kolvane-progress 7\nend 0\n"); },
       "newer version"},
      {"FIFO",
       [](const std::string& p, const TempDir&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "not a regular file"},
      {"folder", [](const std::string& p, const TempDir&) { fs::create_directories(p + "/inner"); },
       "a folder"},
      {"symlink elsewhere",
       [](const std::string& p, const TempDir& dir) {
         // The target is a valid record with two wins. If the link were followed, those wins would
         // be read and the check for an empty record would fail.
         WriteText(dir.File("elsewhere.txt"), FormatProgress(TwoWins()));
         fs::create_symlink(dir.File("elsewhere.txt"), p);
       },
       "symbolic link"},
      {"1 GB",
       [](const std::string& p, const TempDir&) {
         const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0600);
         // A failed ASSERT inside a lambda leaves only the lambda; the loop below still goes on to
         // its own checks.
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::ftruncate(fd, int64_t{1} << 30), 0);  // sparse: no real gigabyte
         ::close(fd);
       },
       "too large"},
  };
  if (::geteuid() != 0) {  // permissions do not stop root
    cases.push_back({"unreadable",
                     [](const std::string& p, const TempDir&) {
                       // With mode 0 the file cannot be read but can still be renamed, since
                       // renaming needs rights on the folder and not on the file.
                       WriteText(p, FormatProgress(TwoWins()));
                       ::chmod(p.c_str(), 0);
                     },
                     "Permission denied"});
  }
  for (const Case& c : cases) {
    // A fresh folder for each case keeps the .bad name free; in a shared one the second bad file
    // would get a numbered name.
    TempDir dir;
    const std::string folder = dir.File("kolvane");
    fs::create_directories(folder);
    const std::string path = folder + "/progress.txt";
    c.make(path, dir);
    ::testing::internal::CaptureStderr();
    // Reading is what sets the bad file aside, so the checks on the .bad name depend on this call.
    const Progress read = ReadProgress(folder);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read, Progress{}) << c.what;
    EXPECT_EQ(Occurrences(said, "kolvane: "), 1) << c.what << ": " << said;
    EXPECT_EQ(Occurrences(said, "\n"), 1) << c.what << ": " << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    EXPECT_NE(said.find("progress.txt.bad"), std::string::npos) << c.what << ": " << said;
    // symlink_status looks at the link itself. A plain exists would follow it and answer for the
    // target instead.
    EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".bad"))) << c.what;

    EXPECT_TRUE(RecordWin(folder, kKeyA, {9, 2, false})) << c.what;
    Progress after;
    // The raw text is parsed here because ReadProgress would hide a bad file behind an empty
    // record.
    EXPECT_EQ(ParseProgress(ReadText(path), after), "") << c.what;
    // One win only: nothing from the truncated, linked or unreadable record may find its way into
    // the new one.
    EXPECT_EQ(after.won.size(), 1u) << c.what;
    // The link case needs this: the new record must be a file of its own and not be written
    // through a link to the target.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << c.what;
  }
}

TEST(ProgressFile, ASecondBadFileIsSetAsideBesideTheFirst) {
  TempDir dir;
  const std::string path = dir.File("progress.txt");
  // The first round takes the name .bad; the second finds it in use and moves on to .bad.1, so the
  // earlier file is not overwritten.
  for (int i = 0; i < 2; ++i) {
    WriteText(path, "garbage");
    ::testing::internal::CaptureStderr();
    ReadProgress(dir.path().string());
    ::testing::internal::GetCapturedStderr();
  }
  EXPECT_TRUE(fs::exists(path + ".bad"));
  EXPECT_TRUE(fs::exists(path + ".bad.1"));
}

// A regular file in place of the parent folder stops root as well, so unlike the permission case
// this one needs no check of the user.
TEST(ProgressFile, AWriteThatCannotBeDoneCostsTheRecordWithOneLine) {
  TempDir dir;
  WriteText(dir.File("not-a-folder"), "a file where the folder should be");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(RecordWin(dir.File("not-a-folder/kolvane"), kKeyA, {9, 2, false}));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Occurrences(said, "kolvane: the win is not kept: "), 1) << said;
  EXPECT_EQ(Occurrences(said, "\n"), 1) << said;
}

// Two games winning at once: every read of the file, at any moment, finds
// one writer's record whole; the later write wins.
TEST(ProgressFile, ConcurrentWritersNeverLeaveAMixedFile) {
  TempDir dir;
  const std::string folder = dir.path().string();
  Progress first, second;
  // The two records share no key text and differ in health and hints, so a blend of them equals
  // neither. With 300 lines each, the file is also long enough for a half-written state to be
  // noticed.
  for (int i = 0; i < 300; ++i) {
    first.won[LevelKey("first " + std::to_string(i))] = {i, 1, false};
    second.won[LevelKey("second " + std::to_string(i))] = {i, 2, true};
  }
  std::string error;
  // The file has to exist before the reader starts, because a missing one reads as empty text and
  // would count as mixed.
  ASSERT_TRUE(WriteProgress(folder, first, error)) << error;
  std::atomic<bool> done{false};
  std::atomic<int> writes{0};
  // Runs in two threads at once, so each call has its own error string and the shared count of
  // writes is atomic.
  auto writer = [&](const Progress& p) {
    std::string e;
    for (int i = 0; i < 200; ++i)
      if (WriteProgress(folder, p, e)) ++writes;
  };
  // Plain ints are enough: only the reader thread touches them until it is joined, and the checks
  // come after that.
  int reads = 0, mixed = 0;
  std::thread reader([&] {
    while (!done) {
      Progress read;
      // A read counts as mixed if it does not parse or if it parses to anything but one of the two
      // whole records.
      if (ParseProgress(ReadText(folder + "/progress.txt"), read) != "" ||
          (read != first && read != second))
        ++mixed;
      ++reads;
    }
  });
  // std::thread copies its arguments, so cref hands over the records by reference; they outlive
  // both threads.
  std::thread a(writer, std::cref(first)), b(writer, std::cref(second));
  a.join();
  b.join();
  // Set only after both writers have ended, so the reader keeps checking through every one of
  // their writes.
  done = true;
  reader.join();
  // Two writers with 200 rounds each: no write may fail because the other game is writing too.
  EXPECT_EQ(writes, 400);
  // Without a single read the count of mixed files would be zero and prove nothing.
  EXPECT_GT(reads, 0);
  EXPECT_EQ(mixed, 0);
  // Either thread may have written last, so one more write after the race makes the final content
  // known.
  ASSERT_TRUE(WriteProgress(folder, second, error)) << error;
  EXPECT_EQ(ReadProgress(folder), second);
}

TEST(LevelOrder, IsNaturalAndCaseInsensitive) {
  struct Case {
    const char* before;
    const char* after;
  };
  // Runs of digits compare by value: 9 comes before 10, though byte order would put level10 first.
  // The \xff case also needs bytes compared as unsigned, or it would sort before z.
  const std::vector<Case> cases =
      {
          {"level1.map", "level2.map"},  {"level9.map", "level10.map"},
          {"level2.map", "level10.map"}, {"Level3.map", "level4.map"},
          {"level4.map", "LEVEL5.MAP"},  {"a.map", "B.map"},
          {"level.map", "level1.map"},   {"level1.map", "level1b.map"},
          {"level01.map", "level2.map"}, {"level99.map", "level100.map"},
          {"Level1.map", "level1.map"},   // equal but for case: byte order decides
          {"level01.map", "level1.map"},  // equal by value: byte order decides
          {"z.map", "\xff\xfe.map"},      // not UTF-8: compared byte by byte
      };
  // Each pair is tried both ways round. Sorting needs a strict order, in which two names are never
  // each less than the other and no name is less than itself.
  for (const Case& c : cases) {
    EXPECT_TRUE(NaturalLess(c.before, c.after)) << c.before << " < " << c.after;
    EXPECT_FALSE(NaturalLess(c.after, c.before)) << c.after << " > " << c.before;
  }
  EXPECT_FALSE(NaturalLess("level7.map", "level7.map"));
}

TEST(LevelOrder, TheNextLevelIsTheNextMapOfTheFolder) {
  TempDir dir;
  for (const char* name : {"level1.map", "level2.map", "level9.map", "level10.map", "LEVEL11.MAP",
                           "notes.txt", "level12.map.txt", "\xff.map"})
    WriteText(dir.File(name), "x");
  fs::create_directories(dir.File("level3.map"));  // a folder is no level
  struct Case {
    const char* current;
    std::string next;
  };
  // The current name only marks a place in the order and need not be a level in the folder:
  // level5.map falls between level2 and level9, and notes.txt has only \xff.map after it. After
  // the last level the answer is empty.
  const std::vector<Case> cases = {
      {"level1.map", dir.File("level2.map")},  {"level2.map", dir.File("level9.map")},
      {"level9.map", dir.File("level10.map")}, {"level10.map", dir.File("LEVEL11.MAP")},
      {"LEVEL11.MAP", dir.File("\xff.map")},   {"\xff.map", ""},
      {"level5.map", dir.File("level9.map")},  // deleted since it was played
      {"notes.txt", dir.File("\xff.map")},
  };
  for (const Case& c : cases) EXPECT_EQ(NextLevelPath(dir.File(c.current)), c.next) << c.current;
  // The ending counts in either case but must come last, so LEVEL11.MAP is listed and
  // level12.map.txt is not.
  EXPECT_EQ(LevelFilesIn(dir.path().string()),
            (std::vector<std::string>{"level1.map", "level2.map", "level9.map", "level10.map",
                                      "LEVEL11.MAP", "\xff.map"}));
}

TEST(LevelOrder, ThousandsOfLevelsKeepTheirOrder) {
  TempDir dir;
  // Written from the highest number down, so that order of creation cannot pass for the sorted
  // order.
  for (int i = 3000; i >= 1; --i) WriteText(dir.File("l" + std::to_string(i) + ".map"), "x");
  const std::vector<std::string> names = LevelFilesIn(dir.path().string());
  ASSERT_EQ(names.size(), 3000u);
  for (size_t i = 0; i < names.size(); ++i)
    ASSERT_EQ(names[i], "l" + std::to_string(i + 1) + ".map");
  // In byte order l999.map would be the last of these names and have no next level.
  EXPECT_EQ(NextLevelPath(dir.File("l999.map")), dir.File("l1000.map"));
}

TEST(LevelOrder, TheDialogOpensOnTheFirstLevelNotWon) {
  TempDir dir;
  // Each file holds the very text whose LevelKey is recorded as won below, which is what ties the
  // record to the file.
  for (int i = 1; i <= 3; ++i)
    WriteText(dir.File("level" + std::to_string(i) + ".map"), "level " + std::to_string(i));
  const std::string folder = dir.path().string();
  Progress progress;
  EXPECT_EQ(FirstLevelNotWon(folder, progress), "level1.map");
  progress.won[LevelKey("level 1")] = {5, 3, false};
  // Level 3 is won before level 2, so the answer must be the first gap and not the level after the
  // last win.
  progress.won[LevelKey("level 3")] = {5, 3, false};
  EXPECT_EQ(FirstLevelNotWon(folder, progress), "level2.map");
  progress.won[LevelKey("level 2")] = {5, 3, false};
  EXPECT_EQ(FirstLevelNotWon(folder, progress), "level1.map");  // all won: from the start
  // A folder that is not there gives an empty name here, whereas FirstLevelToOffer answers
  // level1.map for one.
  EXPECT_EQ(FirstLevelNotWon(dir.File("none"), progress), "");
}

}  // namespace
}  // namespace kolvane
