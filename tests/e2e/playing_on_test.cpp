// Playing on in a real window beside a window manager, with a session bus:
// a lost level again with R and its arrows, a won level followed by the next
// one with N (and its whole map while Tab is held), and the record of the
// win the only thing left in HOME.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "core/codes.h"
#include "progress/progress.h"
#include "tests/e2e/game_screens.h"
#include "tests/e2e/game_session.h"
#include "tests/e2e/session_test.h"

namespace kolvane::e2e {
namespace {

namespace fs = std::filesystem;
using testing::LevelFixture;

constexpr Rgb8 kBannerFrame{160, 160, 160};

bool BannerShown(const Screenshot& s) {
  return s.At(102, 102) == kBannerFrame && s.At(697, 497) == kBannerFrame;
}
bool PausedGame(const Screenshot& s) {
  return PlayfieldShown(s) && Paused(s);
}
// Field (x, y) in the view the game starts with (scroll -1, -1).
int FieldCentre(int field) {
  return field * 50 + 1 + 25;
}
// Whether field (x, y) looks the same in both pictures.
bool SameField(const Screenshot& a, const Screenshot& b, int x, int y) {
  for (int py = 0; py < 50; ++py)
    for (int px = 0; px < 50; ++px)
      if (!(a.At(x * 50 + 1 + px, y * 50 + 1 + py) == b.At(x * 50 + 1 + px, y * 50 + 1 + py)))
        return false;
  return true;
}

// The overview's frame of the normal view at (-1, -1): two white rows
// along the top of the overview's map, which starts at (203, 2).
bool OverviewShown(const Screenshot& s) {
  constexpr Rgb8 kViewFrame{240, 240, 240};
  return s.At(400, 2) == kViewFrame && s.At(400, 3) == kViewFrame &&
         s.At(100, 300) == Rgb8{0, 0, 0};
}

class PlayingOn : public SessionTest {
 protected:
  void SetUp() override {
    SessionOptions options;
    options.windowManager = WindowManager::kOpenbox;
    options.launcher = {"dbus-run-session", "--"};
    options.fillHome = [this](const std::string& home) {
      fs::create_directories(home + "/.local/share/applications");
      std::ofstream(home + "/.local/share/applications/editor.desktop") << "[Desktop Entry]\n";
      std::ofstream(home + "/.profile") << "export EDITOR=vi\n";
      before = Snapshot(home);
    };
    StartGame(options);
  }
  // Turns the arrow of field (x, y) with `clicks` left clicks, each seen
  // drawn. Each click lies a few pixels beside the one before: a pointer
  // move to where the pointer already is would wait for a motion that
  // never comes.
  void Lay(int x, int y, int clicks) {
    for (int i = 0; i < clicks; ++i) {
      const auto shot = game->Shot();
      game->Click(FieldCentre(x) - 6 + 4 * i, FieldCentre(y));
      ASSERT_TRUE(shot);
      ASSERT_TRUE(game->WaitFor([&](const Screenshot& s) { return !SameField(s, *shot, x, y); }))
          << "no arrow turned on field " << x << "," << y;
    }
  }
  // The game's pointer off the fields the tests compare, seen drawn there.
  bool PointAway() {
    game->MoveTo(kAwayX, kAwayY);
    return game->WaitFor([](const Screenshot& s) { return s.At(kAwayX, kAwayY + 5) == kBlue; });
  }
  static constexpr int kAwayX = 700, kAwayY = 60;
  static constexpr Rgb8 kBlue{0, 0, 255};  // the game's pointer
  HomeSnapshot before;
};

TEST_F(PlayingOn, RAfterALostLevelBringsBackItsArrows) {
  LevelFixture level;  // two seconds: the convoy gets two fields along the arrows
  level.timeLimit = 2;
  level.object[3][3] = kStart;
  level.object[9][3] = kFort;
  ASSERT_NO_FATAL_FAILURE(Open(Write(level, "lose.map")));
  ASSERT_TRUE(PointAway());
  const auto bare = game->lastShot;
  ASSERT_NO_FATAL_FAILURE(Lay(3, 3, 2));
  ASSERT_NO_FATAL_FAILURE(Lay(4, 3, 2));
  ASSERT_NO_FATAL_FAILURE(Lay(5, 3, 3));  // down, a wrong turn
  ASSERT_TRUE(PointAway());
  const auto laid = game->lastShot;
  ASSERT_TRUE(bare && laid);
  ASSERT_FALSE(SameField(*bare, *laid, 5, 3));
  game->Key("space");
  ASSERT_TRUE(game->WaitFor(BannerShown)) << "no result banner";
  ASSERT_TRUE(game->WaitFor(MenuShown)) << "no title menu after the banner";

  game->Key("r");
  ASSERT_TRUE(game->WaitFor(PausedGame)) << "R did not bring the level back, paused";
  for (int x : {4, 5})
    EXPECT_TRUE(SameField(*game->lastShot, *laid, x, 3)) << "the arrow on field " << x << ",3";

  game->Key("shift+r");  // again, without the arrows
  ASSERT_TRUE(game->WaitFor([&](const Screenshot& s) {
    return PausedGame(s) && SameField(s, *bare, 4, 3) && SameField(s, *bare, 5, 3);
  })) << "Shift+R left arrows on the map";
  game->SendCloseRequest();
  const auto status = game->WaitExit();
  ASSERT_TRUE(status.has_value()) << "the game did not end";
  EXPECT_EQ(*status, 0) << game->Log();
  EXPECT_FALSE(fs::exists(game->progressFolder())) << "a lost level left a record";
}

TEST_F(PlayingOn, NAfterAWinStartsTheNextLevelAndOnlyTheRecordIsLeftInHome) {
  LevelFixture first;  // the fort one field to the right of the start
  first.object[3][3] = kStart;
  first.object[4][3] = kFort;
  LevelFixture second;  // water where the first level has grass
  second.object[6][6] = kStart;
  for (int y = 0; y < 12; ++y) second.terrain[10][y] = kWater;
  const std::string path = Write(first, "level9.map");
  Write(second, "level10.map");
  Write(first, "level1.map");  // before level9 in natural order: never the next one
  ASSERT_NO_FATAL_FAILURE(Open(path));
  const auto firstShot = game->Shot();
  ASSERT_NO_FATAL_FAILURE(Lay(3, 3, 2));
  game->Key("space");
  ASSERT_TRUE(game->WaitFor(BannerShown)) << "no result banner";
  ASSERT_TRUE(game->WaitFor(MenuShown)) << "no title menu after the banner";

  game->Key("n");
  ASSERT_TRUE(game->WaitFor([&](const Screenshot& s) {
    return PausedGame(s) && !SameField(s, *firstShot, 10, 5) && !SameField(s, *firstShot, 6, 6);
  })) << "N did not start level10.map";

  // Tab held: the whole map, with the frame of the view the game opened
  // with along the overview's top edge; released, the view again.
  game->KeyDown("Tab");
  EXPECT_TRUE(game->WaitFor([](const Screenshot& s) { return OverviewShown(s); }))
      << "no overview while Tab is held";
  game->KeyUp("Tab");
  EXPECT_TRUE(game->WaitFor([](const Screenshot& s) { return PausedGame(s) && !OverviewShown(s); }))
      << "the overview stayed after Tab was let go";

  game->SendCloseRequest();
  const auto status = game->WaitExit();
  ASSERT_TRUE(status.has_value()) << "the game did not end";
  EXPECT_EQ(*status, 0) << game->Log();

  // HOME as it was, but for the record.
  ExpectHomeKept(before, Snapshot(game->home()), [this](const std::string& name) {
    return game->InProgressFolder(fs::path(game->home()) / name);
  });
  const fs::path record = fs::path(game->progressFolder()) / "progress.txt";
  std::vector<std::string> inFolder;
  for (const auto& entry : fs::directory_iterator(game->progressFolder()))
    inFolder.push_back(entry.path().filename());
  EXPECT_EQ(inFolder, std::vector<std::string>{"progress.txt"});
  EXPECT_EQ(fs::status(game->progressFolder()).permissions() & fs::perms::all,
            fs::perms::owner_all);
  Progress progress;
  ASSERT_EQ(ParseProgress(ReadFile(record), progress), "") << ReadFile(record);
  const std::vector<uint8_t> bytes = first.Bytes();
  const std::string key = LevelKey(std::string(bytes.begin(), bytes.end()));
  ASSERT_EQ(progress.won.count(key), 1u) << ReadFile(record);
  EXPECT_EQ(progress.won.at(key), (LevelResult{1, 3, false}));
  EXPECT_EQ(progress.won.size(), 1u);
}

}  // namespace
}  // namespace kolvane::e2e
