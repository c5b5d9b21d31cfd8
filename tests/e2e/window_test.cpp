// The real game in a real window: start-up to the title menu, the panels, a
// level chosen in the real file dialog, a won and a lost game, close requests
// wherever the player can send one, and a window in the background.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/codes.h"
#include "tests/e2e/game_screens.h"
#include "tests/e2e/game_session.h"
#include "tests/e2e/session_test.h"

namespace kolvane::e2e {
namespace {

using testing::LevelFixture;

// Pixels the game fixes.
constexpr Rgb8 kPointerBlue{0, 0, 255};      // the title menu's pointer
constexpr Rgb8 kHealthGreen{30, 160, 30};    // health 3
constexpr Rgb8 kHealthYellow{200, 200, 0};   // health 2
constexpr Rgb8 kBannerFrame{160, 160, 160};  // result banner frame
constexpr Rgb8 kBannerInside{10, 10, 10};    // result banner inside

// Points on the frames of the other three buttons ("Neues Spiel": game_screens.h).
constexpr int kHelpY = 295, kCreditsY = 355, kQuitY = 425;

bool HelpShown(const Screenshot& s) {
  return s.At(102, 300) == kPanelRed && s.At(697, 457) == kPanelRed;
}
bool CreditsShown(const Screenshot& s) {
  return s.At(400, 92) == kPanelRed && s.At(497, 250) == kPanelRed;
}
bool BannerShown(const Screenshot& s) {
  return s.At(102, 102) == kBannerFrame && s.At(697, 497) == kBannerFrame &&
         s.At(110, 480) == kBannerInside;
}
// Field (x, y) of the map in the view the game starts with (scroll -1, -1).
int FieldCentre(int field) {
  return field * 50 + 1 + 25;
}

class RealWindow : public SessionTest {
 protected:
  void SetUp() override { StartGame(); }

  // Exit code 0, and nothing left behind in the empty HOME the game had but
  // the record of a won level: no other file and no other folder.
  void ExpectCleanExit() {
    const auto status = game->WaitExit();
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    EXPECT_EQ(*status, 0) << game->Log();
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game->home()))
      if (!game->InProgressFolder(entry.path())) written.push_back(entry.path().string());
    EXPECT_TRUE(written.empty()) << "the game wrote " << ::testing::PrintToString(written);
  }
};

TEST_F(RealWindow, MenuPanelsOpenAndCloseByRightClickAndCloseBoxEndsTheGame) {
  game->MoveTo(250, 250);
  EXPECT_TRUE(game->WaitForPixel(250, 250, kPointerBlue)) << "no menu pointer";

  game->Click(kNewGameX, kHelpY);
  EXPECT_TRUE(game->WaitFor(HelpShown)) << "no help panel";
  game->Click(kNewGameX, kHelpY, 3);
  EXPECT_TRUE(game->WaitFor([](const Screenshot& s) { return MenuShown(s) && !HelpShown(s); }))
      << "a right click did not close the help panel";

  game->Click(kNewGameX, kCreditsY);
  EXPECT_TRUE(game->WaitFor(CreditsShown)) << "no credits panel";
  game->Click(kNewGameX, kCreditsY, 3);
  EXPECT_TRUE(game->WaitFor([](const Screenshot& s) { return !CreditsShown(s); }))
      << "a right click did not close the credits panel";

  game->SendCloseRequest();
  ExpectCleanExit();
}

TEST_F(RealWindow, CloseRequestWhileAPanelIsOpen) {
  game->Click(kNewGameX, kHelpY);
  ASSERT_TRUE(game->WaitFor(HelpShown));
  game->SendCloseRequest();
  ExpectCleanExit();
}

TEST_F(RealWindow, BeendenEndsTheGame) {
  game->Click(kNewGameX, kQuitY);
  ExpectCleanExit();
}

TEST_F(RealWindow, FirstLevelLoadsThroughTheDialog) {
  const auto level = std::filesystem::absolute("levels/level1.map");
  ASSERT_TRUE(std::filesystem::exists(level));
  ASSERT_NO_FATAL_FAILURE(Open(level.string()));
  EXPECT_EQ(game->lastShot->At(100, 575), kHealthGreen) << "a new game has full health";
  game->SendCloseRequest();
  ExpectCleanExit();
}

TEST_F(RealWindow, PathLongerThan260CharactersLoads) {
  std::filesystem::path folder = game->work();
  while (folder.string().size() <= 270) folder /= std::string(50, 'x');
  std::filesystem::create_directories(folder);
  LevelFixture level;
  level.timeLimit = 60;
  level.object[3][3] = kStart;
  level.Write((folder / "long.map").string());
  game->Click(kNewGameX, kNewGameY);
  ASSERT_TRUE(game->AnswerDialog((folder / "long.map").string()));
  // Long paths are ordinary on Linux: the level loads and the game begins.
  EXPECT_TRUE(game->WaitFor(PlayfieldShown, 10.0)) << "a path over 260 characters was refused";
  game->SendCloseRequest();
  ExpectCleanExit();
}

TEST_F(RealWindow, WonGameShowsTheBannerAndReturnsToTheMenu) {
  LevelFixture level;  // the fort one field to the right of the start
  level.object[3][3] = kStart;
  level.object[4][3] = kFort;
  ASSERT_NO_FATAL_FAILURE(Open(Write(level, "win.map")));
  game->Click(FieldCentre(3), FieldCentre(3));  // up
  game->Click(FieldCentre(3), FieldCentre(3));  // right
  game->Key("space");
  ASSERT_TRUE(game->WaitFor(BannerShown)) << "no result banner";
  EXPECT_TRUE(game->lastShot->AnyIn(200, 200, 300, 60, Rgb8{200, 40, 40})) << "no banner text";
  EXPECT_TRUE(game->WaitFor(MenuShown)) << "no title menu after the banner";
  game->SendCloseRequest();
  ExpectCleanExit();
}

TEST_F(RealWindow, LostGameShowsTheBannerAndReturnsToTheMenu) {
  LevelFixture level;
  level.timeLimit = 2;
  level.object[3][3] = kStart;
  ASSERT_NO_FATAL_FAILURE(Open(Write(level, "lose.map")));
  EXPECT_EQ(game->lastShot->At(169, 575), kHealthGreen);
  game->Key("space");
  ASSERT_TRUE(game->WaitFor(BannerShown)) << "no result banner";
  EXPECT_TRUE(game->WaitFor(MenuShown)) << "no title menu after the banner";
  game->SendCloseRequest();
  ExpectCleanExit();
}

TEST_F(RealWindow, CloseRequestDuringTheWaitAfterABannerEndsTheGame) {
  LevelFixture level;
  level.timeLimit = 1;
  level.object[3][3] = kStart;
  ASSERT_NO_FATAL_FAILURE(Open(Write(level, "short.map")));
  game->Key("space");
  ASSERT_TRUE(game->WaitFor(BannerShown)) << "no result banner";
  game->SendCloseRequest();  // taken by the title menu once the wait is over
  ExpectCleanExit();
}

constexpr double kLongerThanATick = 1.5;
constexpr double kThreeTicks = 3.5;

TEST_F(RealWindow, WindowInTheBackgroundFreezesTheGame) {
  LevelFixture level;  // one step right brings the convoy under fire
  level.object[3][3] = kStart;
  level.object[5][4] = kCannon;
  ASSERT_NO_FATAL_FAILURE(Open(Write(level, "background.map")));
  game->Click(FieldCentre(3), FieldCentre(3));
  game->Click(FieldCentre(3), FieldCentre(3));
  game->Key("space");
  ASSERT_TRUE(game->WaitFor([](const Screenshot& s) { return !Paused(s); })) << "not unpaused";

  const XWindowId other = game->x().OpenPlainWindow(1000, 800);
  game->FocusOn(other);
  ASSERT_TRUE(game->WaitFocusOn(other)) << "the other window got no focus";
  // A running game changes its picture at least once a tick (the time left
  // counts down), so a picture that stays the same for longer than a tick
  // shows that the game has seen the focus go.
  ASSERT_TRUE(game->WaitStill(kLongerThanATick)) << "the game went on in the background";
  const auto before = game->lastShot;
  ASSERT_TRUE(before);
  // Long enough for three more ticks, which would have moved the convoy
  // under the cannon and shot it to pieces in a window in front.
  EXPECT_TRUE(game->StillFor(*before, kThreeTicks)) << "the picture changed in the background";
  const auto after = game->lastShot;
  ASSERT_TRUE(after);

  game->Focus();
  ASSERT_TRUE(game->WaitFor([&](const Screenshot& s) { return !s.SameAs(*after); }))
      << "the game did not go on in front";
  const Rgb8 health = game->lastShot->At(60, 575);
  EXPECT_TRUE(health == kHealthGreen || health == kHealthYellow)
      << "health bar " << ToString(health) << ": the convoy was under fire in the background";
  EXPECT_FALSE(BannerShown(*game->lastShot));
  game->SendCloseRequest();
  ExpectCleanExit();
}

// Where the game is when its X server goes away: in every place the game
// ends at once, with its own one line on stderr instead of silence.
enum class Place { kMenu, kPlay, kDialog };
struct DisplayLoss {
  const char* name;
  Place place;
};
void PrintTo(const DisplayLoss& loss, std::ostream* out) {
  *out << loss.name;
}

class LostDisplay : public RealWindow, public ::testing::WithParamInterface<DisplayLoss> {};

TEST_P(LostDisplay, EndsTheGameWithOneLineOnStderr) {
  switch (GetParam().place) {
    case Place::kMenu:
      break;
    case Place::kPlay: {  // unpaused, so the clock's thread runs too
      LevelFixture level;
      level.timeLimit = 60;
      level.object[3][3] = kStart;
      ASSERT_NO_FATAL_FAILURE(Open(Write(level, "lost.map")));
      game->Key("space");
      ASSERT_TRUE(game->WaitFor([](const Screenshot& s) { return !Paused(s); })) << "not unpaused";
      break;
    }
    case Place::kDialog:
      game->Click(kNewGameX, kNewGameY);
      ASSERT_TRUE(game->WaitForDialog().has_value()) << "no dialog";
      break;
  }
  game->LoseDisplay();
  const auto status = game->WaitExit();
  ASSERT_TRUE(status.has_value()) << "the game went on without its display";
  EXPECT_EQ(*status, 1);
  const std::string log = game->Log();
  EXPECT_EQ(testing::Occurrences(log, "kolvane: lost the connection to the display\n"), 1) << log;
}

INSTANTIATE_TEST_SUITE_P(Table, LostDisplay,
                         ::testing::Values(DisplayLoss{"InTheMenu", Place::kMenu},
                                           DisplayLoss{"InPlay", Place::kPlay},
                                           DisplayLoss{"WithTheDialogOpen", Place::kDialog}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kolvane::e2e
