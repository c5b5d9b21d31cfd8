// The real game under pressure: a storm of pointer and click events sent
// through XTest, as fast as the X server takes them, and the signals that
// end a desktop program, in each place the game can be. Whatever waits, a
// close request or SIGTERM, SIGINT and SIGHUP end the game with 0 and leave
// no dialog helper and no private folder behind; SIGPIPE changes nothing.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/codes.h"
#include "tests/e2e/game_screens.h"
#include "tests/e2e/game_session.h"
#include "tests/e2e/session_test.h"

namespace kolvane::e2e {
namespace {

namespace fs = std::filesystem;

// 20,000 events: a motion, a press and a release for each click.
constexpr int kStormClicks = 6667;
// The map field the storm clicks on, in the view the game starts with.
constexpr int kFieldX = 5 * 50 + 26, kFieldY = 5 * 50 + 26;

enum class Place { kMenu, kPlay, kDialog, kBackground };

class UnderPressure : public SessionTest {
 protected:
  // The game with a temporary folder of its own, so that what the dialog
  // leaves there can be seen.
  void StartGame() {
    fs::create_directories(tmp_.path() / "tmp");
    SessionOptions options;
    options.env = {{"TMPDIR", (tmp_.path() / "tmp").string()}};
    ASSERT_NO_FATAL_FAILURE(SessionTest::StartGame(options));
  }

  // Brings the game to the place; in the dialog, the helper's pid.
  void GoTo(Place place) {
    switch (place) {
      case Place::kMenu:
        break;
      case Place::kPlay: {
        testing::LevelFixture level;
        level.timeLimit = 600;
        level.object[2][2] = kStart;
        const std::string path = Write(level, "storm.map");
        game->Click(kNewGameX, kNewGameY);
        ASSERT_TRUE(game->AnswerDialog(path)) << "the dialog did not take " << path;
        ASSERT_TRUE(game->WaitFor([](const Screenshot& s) { return PlayfieldShown(s); }))
            << "no game after loading " << path;
        break;
      }
      case Place::kDialog: {
        game->Click(kNewGameX, kNewGameY);
        const auto dialog = game->WaitForDialog();
        ASSERT_TRUE(dialog.has_value()) << "no dialog. " << game->Log();
        helper = game->x().WindowPid(*dialog);
        ASSERT_GT(helper, 0) << "the dialog names no process";
        ASSERT_FALSE(DialogFoldersIn(tmp_.path() / "tmp").empty()) << "no private folder";
        break;
      }
      case Place::kBackground: {  // a game behind another window, which has the focus
        ASSERT_NO_FATAL_FAILURE(GoTo(Place::kPlay));
        const XWindowId other = game->x().OpenPlainWindow(1000, 800);
        game->FocusOn(other);
        ASSERT_TRUE(game->WaitFocusOn(other)) << "the other window got no focus";
        break;
      }
    }
  }

  void StormAt(int x, int y) {
    int originX = 0, originY = 0;
    ASSERT_TRUE(game->ScreenOrigin(originX, originY));
    ASSERT_TRUE(SendClickStorm(game->display(), originX + x, originY + y, kStormClicks))
        << "no XTest on the display";
  }

  // Ended with `code`, the helper gone and nothing left in the temporary
  // folder.
  void ExpectEndedClean(int code) {
    const auto status = game->WaitExit();
    ASSERT_TRUE(status.has_value()) << "the game still runs. " << game->Log();
    EXPECT_EQ(*status, code) << game->Log();
    if (helper > 0) {
      EXPECT_TRUE(ProcessGone(helper)) << "the dialog outlived the game";
    }
    EXPECT_EQ(DialogFoldersIn(tmp_.path() / "tmp"), std::vector<std::string>{});
  }

  testing::TempDir tmp_;
  long helper = 0;
};

struct StormCase {
  const char* name;
  Place place;
  int signal;  // 0: a close request through the window manager's protocol
  friend void PrintTo(const StormCase& c, std::ostream* out) { *out << c.name; }
};

class StormThenEnd : public UnderPressure, public ::testing::WithParamInterface<StormCase> {};

// The close, sent right behind the storm, is acted on within a frame: the
// deadline is the suite's usual one for any reaction of the game, where a
// game taking one waiting click per frame would need minutes.
TEST_P(StormThenEnd, EndsTheGameAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(GoTo(GetParam().place));
  // In the menu the storm lands beside the buttons, in play on a field.
  const bool inPlay = GetParam().place == Place::kPlay;
  ASSERT_NO_FATAL_FAILURE(StormAt(inPlay ? kFieldX : 100, inPlay ? kFieldY : 500));
  if (GetParam().signal != 0) {
    game->Signal(GetParam().signal);
  } else {
    game->SendCloseRequest();
  }
  ExpectEndedClean(0);
}

INSTANTIATE_TEST_SUITE_P(Table, StormThenEnd,
                         ::testing::Values(StormCase{"CloseInTheMenu", Place::kMenu, 0},
                                           StormCase{"CloseInPlay", Place::kPlay, 0},
                                           StormCase{"SigtermInPlay", Place::kPlay, SIGTERM},
                                           StormCase{"SighupInTheMenu", Place::kMenu, SIGHUP}),
                         [](const auto& param) { return std::string(param.param.name); });

// After a storm the game is the player's again at once, and its memory has
// not grown with the events: each storm of 20,000 events used to add about
// eleven megabytes (the video library grabbing the pointer at every press,
// with Xlib queueing all that came meanwhile), so four add over forty. The
// bound is loose on purpose: a game starved of the processor by a busy
// machine may find a whole storm queued at once, and Xlib and the video
// library keep the entries of their longest queue for reuse; that is paid
// once, some ten megabytes, not once a storm.
TEST_F(UnderPressure, StormLeavesAResponsiveGameWithFlatMemory) {
  constexpr int kMeasuredStorms = 4;
  constexpr long kBoundKb = 16 * 1024;
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(GoTo(Place::kPlay));
  ASSERT_TRUE(game->WaitFor(Paused));
  // A first storm settles what any input allocates once; the rest are
  // measured.
  ASSERT_NO_FATAL_FAILURE(StormAt(kFieldX, kFieldY));
  ASSERT_TRUE(game->WaitStill(0.5)) << "the game did not settle after the storm";
  const long before = ResidentKb(game->pid());
  ASSERT_GT(before, 0);
  std::string seen = std::to_string(before) + " kB before";
  long after = before;
  for (int storm = 0; storm < kMeasuredStorms; ++storm) {
    ASSERT_NO_FATAL_FAILURE(StormAt(kFieldX, kFieldY));
    ASSERT_TRUE(game->WaitStill(0.5)) << "the game did not settle after the storm";
    after = ResidentKb(game->pid());
    seen += ", " + std::to_string(after);
  }
  EXPECT_LT(after - before, kBoundKb) << seen << " kB after each storm";
  game->Key("space");
  EXPECT_TRUE(game->WaitFor([](const Screenshot& s) { return !Paused(s); }))
      << "Space did not unpause the game after the storm";
  game->SendCloseRequest();
  ExpectEndedClean(0);
}

struct SignalCase {
  const char* name;
  Place place;
  int signal;
  friend void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }
};

class Signals : public UnderPressure, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(Signals, EndTheGameCleanlyOrChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(GoTo(GetParam().place));
  if (GetParam().place == Place::kPlay) {
    game->Key("space");  // the clock's thread runs too
    ASSERT_TRUE(game->WaitFor([](const Screenshot& s) { return !Paused(s); })) << "not unpaused";
  }
  game->Signal(GetParam().signal);
  if (GetParam().signal != SIGPIPE) {
    ExpectEndedClean(0);
    return;
  }
  // A closed pipe on stderr is no reason to end.
  EXPECT_FALSE(game->WaitExit(1.0).has_value()) << "SIGPIPE ended the game. " << game->Log();
  if (GetParam().place == Place::kDialog) {
    EXPECT_TRUE(game->DialogOpen()) << "SIGPIPE closed the dialog";
    ASSERT_TRUE(game->CancelDialog());
  }
  game->SendCloseRequest();
  ExpectEndedClean(0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Signals,
    ::testing::Values(SignalCase{"SigtermInTheMenu", Place::kMenu, SIGTERM},
                      SignalCase{"SigintInTheMenu", Place::kMenu, SIGINT},
                      SignalCase{"SighupInTheMenu", Place::kMenu, SIGHUP},
                      SignalCase{"SigpipeInTheMenu", Place::kMenu, SIGPIPE},
                      SignalCase{"SigtermInPlay", Place::kPlay, SIGTERM},
                      SignalCase{"SigintInPlay", Place::kPlay, SIGINT},
                      SignalCase{"SighupInPlay", Place::kPlay, SIGHUP},
                      SignalCase{"SigpipeInPlay", Place::kPlay, SIGPIPE},
                      SignalCase{"SigtermWithTheDialogOpen", Place::kDialog, SIGTERM},
                      SignalCase{"SigintWithTheDialogOpen", Place::kDialog, SIGINT},
                      SignalCase{"SighupWithTheDialogOpen", Place::kDialog, SIGHUP},
                      SignalCase{"SigpipeWithTheDialogOpen", Place::kDialog, SIGPIPE},
                      SignalCase{"SigtermInTheBackground", Place::kBackground, SIGTERM},
                      SignalCase{"SigintInTheBackground", Place::kBackground, SIGINT},
                      SignalCase{"SighupInTheBackground", Place::kBackground, SIGHUP},
                      SignalCase{"SigpipeInTheBackground", Place::kBackground, SIGPIPE}),
    [](const auto& param) { return std::string(param.param.name); });

// The display lost with the dialog open: the game ends with its one line,
// and takes the helper and its private folder with it.
TEST_F(UnderPressure, LostDisplayWithTheDialogOpenLeavesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NO_FATAL_FAILURE(GoTo(Place::kDialog));
  game->LoseDisplay();
  ExpectEndedClean(1);
  EXPECT_EQ(testing::Occurrences(game->Log(), "kolvane: lost the connection to the display\n"), 1)
      << game->Log();
}

}  // namespace
}  // namespace kolvane::e2e
