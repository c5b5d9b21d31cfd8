// Where the game finds its images and levels: the working folder, then the
// folder beside the executable, then the install prefix.
#include "platform/files/data_paths.h"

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
    std::vector<std::string> holders;  // folders holding gfx/grass.bmp
    std::string winner;                // "" when none holds it
  };
  const Case cases[] = {
      {{"work", "beside", "prefix"}, "work"},
      {{"beside", "prefix"}, "beside"},
      {{"work", "prefix"}, "work"},
      {{"prefix"}, "prefix"},
      {{}, ""},
  };
  int index = 0;
  for (const Case& c : cases) {
    // Each case in a layout of its own: case<i>/{work,beside,prefix}.
    const fs::path layout = dir_.path() / ("case" + std::to_string(index++));
    for (const std::string& holder : c.holders) Touch(layout / holder / "gfx" / "grass.bmp");
    fs::create_directories(layout / "work");
    fs::current_path(layout / "work");
    const std::vector<std::string> roots{"", (layout / "beside").string(),
                                         (layout / "prefix").string()};

    const std::string found = ResolveGamePath("gfx\\grass.bmp", roots);
    // The working folder's copy, like a copy nowhere, is named relative to it.
    const std::string expected = c.winner.empty() || c.winner == "work"
                                     ? "gfx/grass.bmp"
                                     : (layout / c.winner / "gfx" / "grass.bmp").string();
    EXPECT_EQ(found, expected) << "winner " << c.winner;
    EXPECT_EQ(fs::exists(found), !c.winner.empty()) << "winner " << c.winner;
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
