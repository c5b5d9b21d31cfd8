// Where the game finds its images and levels: the working folder, then the
// folder beside the executable, then the install prefix.
#include "platform/data_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scripted_game.h"

namespace kolvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "x";
}

// Three data folders side by side, and a working folder of their own so the
// repository's own gfx/ and levels/ cannot answer for them.
class DataPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::create_directories(Work());
    fs::current_path(Work());
  }
  void TearDown() override { fs::current_path(previous_); }

  fs::path Work() const { return dir_.path() / "work"; }
  std::string Root(const std::string& name) const { return (dir_.path() / name).string(); }
  std::vector<std::string> Roots() const { return {"", Root("beside"), Root("prefix")}; }

  TempDir dir_;
  fs::path previous_;
};

TEST_F(DataPathsTest, FirstFolderHoldingTheImageWins) {
  struct Case {
    std::vector<std::string> holders;  // "" is the working folder
    std::string expected;              // "" for the bare relative path
  };
  const Case cases[] = {
      {{"", "beside", "prefix"}, "working"},
      {{"beside", "prefix"}, "beside"},
      {{"prefix"}, "prefix"},
      {{}, "none"},
  };
  for (const Case& c : cases) {
    TempDir fresh;
    fs::current_path(fresh.path());
    const std::vector<std::string> roots{"", fresh.File("beside"), fresh.File("prefix")};
    for (const std::string& holder : c.holders) {
      Touch((holder.empty() ? fresh.path() : fresh.path() / holder) / "gfx" / "grass.bmp");
    }
    const std::string found = ResolveGamePath("gfx\\grass.bmp", roots);
    if (c.expected == "working" || c.expected == "none") {
      EXPECT_EQ(found, "gfx/grass.bmp") << c.expected;
    } else {
      EXPECT_EQ(found, (fresh.path() / c.expected / "gfx" / "grass.bmp").string()) << c.expected;
    }
    EXPECT_EQ(fs::exists(found), c.expected != "none") << c.expected;
    fs::current_path(Work());
  }
}

TEST_F(DataPathsTest, NestedBackslashesBecomeSlashes) {
  Touch(fs::path(Root("prefix")) / "gfx" / "sub" / "pic.bmp");
  EXPECT_EQ(ResolveGamePath("gfx\\sub\\pic.bmp", Roots()), Root("prefix") + "/gfx/sub/pic.bmp");
  EXPECT_EQ(ResolveGamePath("gfx/sub/pic.bmp", Roots()), Root("prefix") + "/gfx/sub/pic.bmp");
}

TEST_F(DataPathsTest, AbsolutePathsAreNotLookedUpNorTranslated) {
  // A level chosen in the dialog: its name may hold a backslash on Linux.
  const std::string chosen = Root("my\\level.map");
  Touch(chosen);
  EXPECT_EQ(ResolveGamePath(chosen, Roots()), chosen);
  EXPECT_EQ(ResolveGamePath("", Roots()), "");
}

TEST_F(DataPathsTest, LevelsFolderIsTheFirstOneFoundAndAbsolute) {
  EXPECT_EQ(FindLevelsFolder(Roots()), "");

  // A file named "levels" is no folder and is passed over.
  Touch(fs::path(Root("beside")) / "levels");
  fs::create_directories(fs::path(Root("prefix")) / "levels");
  EXPECT_EQ(FindLevelsFolder(Roots()), Root("prefix") + "/levels");

  fs::create_directories(Work() / "levels");
  const std::string found = FindLevelsFolder(Roots());
  EXPECT_TRUE(fs::path(found).is_absolute()) << found;
  EXPECT_TRUE(fs::equivalent(found, Work() / "levels")) << found;
}

TEST(DataRootsTest, WorkingFolderThenBesideTheExecutableThenPrefix) {
  struct Case {
    std::string exe, prefix;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"/opt/kolvane/bin/kolvane",
       "/usr/share/kolvane",
       {"", "/opt/kolvane/share/kolvane", "/usr/share/kolvane"}},
      // A /usr install: beside the executable is the prefix, looked at once.
      {"/usr/bin/kolvane", "/usr/share/kolvane", {"", "/usr/share/kolvane"}},
      {"/home/a/src/build/kolvane",
       "/usr/local/share/kolvane",
       {"", "/home/a/src/share/kolvane", "/usr/local/share/kolvane"}},
      {"", "/usr/share/kolvane", {"", "/usr/share/kolvane"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DataRootsFor(c.exe, c.prefix), c.expected) << c.exe;
}

TEST(DataRootsTest, ThisProcessLooksBesideItsOwnExecutable) {
  const std::vector<std::string> roots = DataRoots();
  ASSERT_GE(roots.size(), 2u);
  EXPECT_EQ(roots[0], "");
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(roots[1], (exe.parent_path().parent_path() / "share" / "kolvane").string());
}

}  // namespace
}  // namespace kolvane
