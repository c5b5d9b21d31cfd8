// The dialog helper's private folder: which temporary folders are tried, in
// what order, what happens when one cannot take it, and which leftovers of
// dead games a new game removes. Run on the real file system in a folder
// of the test's own.
#include "platform/host/dialog_folder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dialog/dialog_launch.h"
#include "tests/support/scripted_game.h"

namespace kolvane {
namespace {

namespace fs = std::filesystem;

// A null pointer and an empty string both count as unset. A path is listed once, under the first
// label that names it: with both variables at /tmp, TMPDIR=/tmp is the whole list and the plain
// /tmp entry drops out.
TEST(TemporaryPlaces, TmpdirThenRuntimeFolderThenTmpEachOnce) {
  struct Case {
    const char* tmpdir;
    const char* runtime;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {nullptr, nullptr, {"/tmp"}},
      {"", "", {"/tmp"}},
      {"/x", nullptr, {"TMPDIR=/x", "/tmp"}},
      {nullptr, "/run/user/1000", {"XDG_RUNTIME_DIR=/run/user/1000", "/tmp"}},
      {"/x", "/run/user/1000", {"TMPDIR=/x", "XDG_RUNTIME_DIR=/run/user/1000", "/tmp"}},
      {"/tmp", "/tmp", {"TMPDIR=/tmp"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> labels, paths;
    for (const TemporaryPlace& place : TemporaryPlaces(c.tmpdir, c.runtime)) {
      labels.push_back(place.label);
      paths.push_back(place.path);
    }
    EXPECT_EQ(labels, c.labels);
    // A label is a bare path or NAME=path. Without an '=', find gives npos and npos + 1 wraps to
    // 0, so substr keeps all of "/tmp", while "TMPDIR=/x" is cut to "/x".
    for (size_t i = 0; i < paths.size(); ++i)
      EXPECT_EQ(labels[i].substr(labels[i].find('=') + 1), paths[i]);
  }
}

// A place that cannot take the folder is passed over for the next one.
TEST(MakeDialogFolder, FallsBackPastEveryUnusablePlace) {
  const testing::TempDir temp;
  const std::string good = temp.File("good"), file = temp.File("a-file");
  fs::create_directories(good);
  testing::WriteBytes(file, {'x'});
  const std::map<std::string, TemporaryPlace> bad = {
      {"missing", {"TMPDIR=" + temp.File("missing"), temp.File("missing")}},
      {"a file", {"TMPDIR=" + file, file}},
      // Not even root may make a folder there.
      {"unwritable", {"TMPDIR=/sys", "/sys"}},
  };
  // The bad place comes first each time, so a folder whose parent is good proves that the failure
  // was passed over. The pid 4242 must be readable from the folder's name, since cleanup judges
  // leftovers by it.
  for (const auto& [name, place] : bad) {
    std::string why;
    const std::string folder = MakeDialogFolder({place, {"/good", good}}, 4242, why);
    ASSERT_FALSE(folder.empty()) << name << ": " << why;
    EXPECT_EQ(fs::path(folder).parent_path(), fs::path(good)) << name;
    EXPECT_EQ(DialogFolderOwner(fs::path(folder).filename().string()), 4242) << name;
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // st_mode also holds the file type, which the mask removes. Full access for the owner and none
    // for group and others must remain.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << name;
    const PrivateFolders inside = PrivateFoldersIn(folder);
    for (const std::string& sub :
         {inside.data, inside.config, inside.cache, inside.state, inside.runtime})
      EXPECT_TRUE(fs::is_directory(sub)) << name << ": " << sub;
    // Empties good again, so that the last check of this test speaks for the failed call alone.
    fs::remove_all(folder);
  }
  std::vector<TemporaryPlace> none;
  for (const auto& [name, place] : bad) none.push_back(place);
  std::string why;
  EXPECT_EQ(MakeDialogFolder(none, 4242, why), "");
  EXPECT_EQ(why.find('\n'), std::string::npos) << why;
  // For the first two, the end of the path and the system's error text are matched together. For
  // /sys only the label is, because the error there can vary with the user and the mount.
  for (const char* part :
       {"missing: No such file or directory", "a-file: Not a directory", "TMPDIR=/sys: "})
    EXPECT_NE(why.find(part), std::string::npos) << part << " not in: " << why;
  EXPECT_TRUE(fs::is_empty(good));
}

// Zero means that the name is not one of these folders. The pid must be all digits, and exactly
// six characters must follow it: "abc" and "abcdefg" are both refused. A number too large for a
// pid gives 0 as well, not a wrapped value that could match a running process.
TEST(DialogFolderOwner, ReadsThePidOfAFolderNameOnly) {
  const std::pair<const char*, pid_t> cases[] = {
      {"kolvane-dialog-123-abcDEF", 123}, {"kolvane-dialog-4194304-Zz09aq", 4194304},
      {"kolvane-dialog-abc123", 0},  // made before names carried the pid
      {"kolvane-dialog--abcdef", 0},      {"kolvane-dialog-0-abcdef", 0},
      {"kolvane-dialog-12-abc", 0},       {"kolvane-dialog-12-abcdefg", 0},
      {"kolvane-dialog-1x2-abcdef", 0},   {"kolvane-dialog-99999999999999999999-abcdef", 0},
      {"other-dialog-123-abcdef", 0},     {"", 0},
  };
  for (const auto& [name, pid] : cases) EXPECT_EQ(DialogFolderOwner(name), pid) << name;
}

// A pid that no process has: a child of the test, ended and reaped.
pid_t DeadPid() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and output buffers copied from the test. The waitpid after it
  // matters too: an unreaped child stays a zombie, and its pid still counts as existing.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Sorted because directory iteration has no defined order. The iterator does not enter linked
// directories by default, so a link is one entry with nothing below it.
std::vector<std::string> Listing(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    names.push_back(entry.path().lexically_relative(root).string());
  std::sort(names.begin(), names.end());
  return names;
}

// Only this user's folders of dead games go; anything else that looks like
// one stays as it was, and a link is never followed.
TEST(RemoveDialogFoldersOfDeadGames, RemovesOnlyThisUsersFoldersOfDeadGames) {
  const testing::TempDir temp;
  const fs::path place = temp.path() / "tmp", victim = temp.path() / "victim";
  fs::create_directories(victim);
  testing::WriteBytes((victim / "keep").string(), {'k'});
  const std::string dead = std::to_string(DeadPid());
  const std::string alive = std::to_string(::getpid());
  // Each folder holds a nested file, so removal has to be recursive. Pid 1 is running but usually
  // belongs to another user, which must not make it look dead.
  for (const std::string& folder : std::vector<std::string>{
           "kolvane-dialog-" + dead + "-aaaaaa", "kolvane-dialog-" + dead + "-bbbbbb",
           "kolvane-dialog-" + alive + "-cccccc", "kolvane-dialog-1-dddddd",
           "kolvane-dialog-eeeeee", "kolvane-dialog-" + dead + "-other1"}) {
    fs::create_directories(place / folder / "runtime");
    testing::WriteBytes((place / folder / "runtime" / "f").string(), {'f'});
  }
  // Another user's folder of a dead game (the test runs as root or not).
  const bool asRoot = ::geteuid() == 0;
  // Changing the owner takes root. Without root, the -other1 folder stays the test's own and goes
  // with the rest, so it is expected to remain only for root.
  if (asRoot) {
    const std::string other = (place / ("kolvane-dialog-" + dead + "-other1")).string();
    ASSERT_EQ(::chown(other.c_str(), 12345, 12345), 0);
  }
  // The link and the plain file carry a dead pid and a six-character ending, so only their type
  // can spare them.
  fs::create_directory_symlink(victim, place / ("kolvane-dialog-" + dead + "-linkto"));
  testing::WriteBytes((place / ("kolvane-dialog-" + dead + "-afile1")).string(), {'x'});

  RemoveDialogFoldersOfDeadGames(
      {{"TMPDIR", place.string()}, {"missing", (temp.path() / "none").string()}});

  std::vector<std::string> expected = {"kolvane-dialog-" + alive + "-cccccc",
                                       "kolvane-dialog-" + alive + "-cccccc/runtime",
                                       "kolvane-dialog-" + alive + "-cccccc/runtime/f",
                                       "kolvane-dialog-" + dead + "-afile1",
                                       "kolvane-dialog-" + dead + "-linkto",
                                       "kolvane-dialog-1-dddddd",
                                       "kolvane-dialog-1-dddddd/runtime",
                                       "kolvane-dialog-1-dddddd/runtime/f",
                                       "kolvane-dialog-eeeeee",
                                       "kolvane-dialog-eeeeee/runtime",
                                       "kolvane-dialog-eeeeee/runtime/f"};
  if (asRoot) {
    for (const char* part : {"", "/runtime", "/runtime/f"})
      expected.push_back("kolvane-dialog-" + dead + "-other1" + part);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listing(place), expected);
  // Listing covers place alone, so the link's target is checked by itself.
  EXPECT_EQ(testing::ReadBytes((victim / "keep").string()), std::vector<uint8_t>{'k'});
}

}  // namespace
}  // namespace kolvane
