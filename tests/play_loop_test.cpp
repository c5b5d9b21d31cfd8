// Whole games on the scripted host with the clock driven by the frames:
// winning, losing by fire and by time, pausing, the menu on Esc, the window in
// the background, and the ways the game ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/codes.h"
#include "platform/text/font_face.h"
#include "shell/run_game.h"
#include "sim/convoy_clock.h"
#include "tests/support/game_driver.h"

namespace kolvane {
namespace {

using testing::DrivenGame;
using testing::LevelFixture;
using testing::TempDir;

constexpr Colour kBannerGrey = Rgb(160, 160, 160);

bool ShowsResultBanner(const PixelBuffer& f) {
  return ColourOf(f.Row(100)[100]) == kBannerGrey && ColourOf(f.Row(499)[699]) == kBannerGrey &&
         ColourOf(f.Row(105)[105]) == Rgb(10, 10, 10);
}

class PlayLoop : public ::testing::Test {
 protected:
  // A level with the start at (1, 1) and the fort two fields to the right.
  void StartShortLevel(int timeLimit, bool cannons = false) {
    LevelFixture level;
    level.timeLimit = timeLimit;
    level.object[1][1] = kStart;
    level.object[3][1] = kFort;
    if (cannons) level.object[1][0] = level.object[0][1] = level.object[2][0] = kCannon;
    level.Write(dir.File("short.map"));
    g.StartOn(dir.File("short.map"));
  }
  void LayRightArrows() {
    for (int x : {1, 2}) {
      g.PointAtField(x, 1);
      g.Click(kLeftButtonDown);
      g.Click(kLeftButtonDown);  // up, then right
    }
  }
  void TogglePause() {
    g.host().Press(kKeySpace);
    g.PlayUntil([] { return true; }, 1);
    g.host().Release(kKeySpace);
    g.PlayUntil([] { return true; }, 1);
  }
  // Watches the presents for result banners; the menu after the first one is
  // answered with a close request.
  void CloseAfterBanner() {
    g.host().onPresent = [this](ScriptedHost& h, const PixelBuffer& f) {
      if (!ShowsResultBanner(f)) return;
      ++banners;
      bannerOutcome = g.state().outcome;
      h.Queue(kCloseRequest);
    };
  }
  TempDir dir;
  DrivenGame g;
  int banners = 0;
  Outcome bannerOutcome = kRunning;
};

TEST_F(PlayLoop, ArrowsLeadTheConvoyToTheFort) {
  StartShortLevel(30);
  EXPECT_EQ(g.state().paused, 1);
  LayRightArrows();
  EXPECT_EQ(g.state().map.cell(1, 1).arrow, kArrowRight);
  EXPECT_EQ(g.state().map.cell(2, 1).arrow, kArrowRight);
  TogglePause();
  EXPECT_EQ(g.state().paused, 0);
  CloseAfterBanner();
  g.PlayUntil([] { return false; }, 1000);
  EXPECT_TRUE(g.shutDown);
  EXPECT_EQ(banners, 1);
  EXPECT_EQ(bannerOutcome, kWon);
  EXPECT_EQ(g.state().convoyX, 3);
  EXPECT_EQ(g.state().health, 3);
  EXPECT_EQ(g.host().longestSleepMs, 3000);  // the wait after the banner
}

TEST_F(PlayLoop, CannonFireLosesTheGame) {
  StartShortLevel(30, /*cannons=*/true);  // threat 3 on the start field
  TogglePause();
  CloseAfterBanner();
  g.PlayUntil([] { return false; }, 1000);
  EXPECT_EQ(bannerOutcome, kLost);
  EXPECT_LE(g.state().health, 0);  // the clock runs on through the banner: more hits may fall
  EXPECT_EQ(g.state().convoyX, 1);
}

TEST_F(PlayLoop, RunningOutOfTimeLosesEvenAtTheFort) {
  StartShortLevel(2);  // two steps take two seconds: time is 0 on arrival
  LayRightArrows();
  TogglePause();
  CloseAfterBanner();
  g.PlayUntil([] { return false; }, 1000);
  EXPECT_EQ(bannerOutcome, kLost);
  EXPECT_EQ(g.state().convoyX, 3);  // at the fort, and still lost
  EXPECT_LE(g.state().timeLeft, 0);
}

TEST_F(PlayLoop, PausingFasterThanASecondNeverTicks) {
  StartShortLevel(30);
  for (int i = 0; i < 30; ++i) {
    TogglePause();                          // unpause: the clock starts
    g.PlayUntil([] { return false; }, 20);  // under half a second
    TogglePause();                          // pause: stopped again
  }
  EXPECT_EQ(g.state().timeLeft, 30);
  EXPECT_EQ(g.sp.timers.Starts(kClockTimer), 30);
  EXPECT_FALSE(g.sp.timers.Running(kClockTimer));
  EXPECT_EQ(g.state().clockRunning, 0);
}

TEST_F(PlayLoop, EscOpensTheMenuWithTheClockRunning) {
  StartShortLevel(30);
  TogglePause();
  g.host().Press(kKeyEsc);
  g.PlayUntil([] { return true; }, 1);
  g.host().Release(kKeyEsc);
  int menuFrames = 0;
  g.host().onPresent = [&](ScriptedHost& h, const PixelBuffer&) {
    if (++menuFrames == 250) h.Press(kKeyE);  // about 4.75 s in the menu
  };
  const int32_t before = g.state().timeLeft;
  g.PlayUntil([] { return true; }, 1);  // this frame's HandleKeys runs the menu
  EXPECT_GE(menuFrames, 250);
  EXPECT_GE(before - g.state().timeLeft, 4);
  EXPECT_EQ(g.state().convoyX, 1);  // no arrows: the convoy waited
  EXPECT_EQ(g.state().paused, 0);
}

TEST_F(PlayLoop, ELeavesALostGameLostAgain) {
  StartShortLevel(1);
  TogglePause();
  int seen = 0;
  g.host().onPresent = [&](ScriptedHost& h, const PixelBuffer& f) {
    if (!ShowsResultBanner(f)) return;
    if (++seen == 1)
      h.Press(kKeyE);  // back to the game from the menu
    else
      h.Queue(kCloseRequest);
  };
  g.PlayUntil([] { return false; }, 500);
  EXPECT_EQ(seen, 2);
  EXPECT_TRUE(g.shutDown);
}

TEST_F(PlayLoop, BackgroundWindowSkipsFramesButHonoursACloseRequest) {
  StartShortLevel(30);
  LayRightArrows();
  TogglePause();
  g.host().active = false;
  const long presentsBefore = g.host().presents;
  PixelBuffer frozen;
  g.host().onPresent = [&](ScriptedHost&, const PixelBuffer& f) {
    if (frozen.Empty()) frozen = f;
    EXPECT_EQ(f.pixels, frozen.pixels) << "the picture changed in the background";
  };
  g.PlayUntil([] { return false; }, 200);  // almost 4 seconds
  EXPECT_EQ(g.host().presents - presentsBefore, 200);
  EXPECT_EQ(g.state().convoyX, 1);    // steps are due, but none is taken
  EXPECT_LT(g.state().timeLeft, 30);  // the clock runs on
  g.host().Queue(kCloseRequest);
  g.PlayUntil([] { return false; }, 5);
  EXPECT_TRUE(g.shutDown);
  EXPECT_TRUE(g.sp.timers.IsShutDown());
}

TEST_F(PlayLoop, AfterScrollingAClickLandsUnderThePointerUpToTheLastColumn) {
  StartShortLevel(30);
  g.host().Press(kKeyRight);
  g.PlayUntil([] { return false; }, 20);  // 100 pixels to the right
  g.host().Release(kKeyRight);
  EXPECT_EQ(g.state().scrollX, 99);
  g.PointAtField(16, 2);
  g.Click(kLeftButtonDown);
  EXPECT_EQ(g.state().map.cell(16, 2).arrow, kArrowUp);
}

// The present sends only the canvas's damage since the last one; a drawing
// that failed to report what it wrote would leave an old picture on the
// screen. Frame by frame through a paused game, scrolling, arrows, the
// running convoy under fire and the result banner, every pixel that
// changed must lie in the damage.
TEST_F(PlayLoop, EveryPixelAFrameChangesLiesInTheDamageToThePresent) {
  StartShortLevel(8, true);
  PixelBuffer last;
  int presents = 0, stale = 0, fewRows = 0;
  g.host().onPresent = [&](ScriptedHost& h, const PixelBuffer& f) {
    if (h.toldDamage && last.height == f.height && last.width == f.width) {
      ++presents;
      std::vector<uint8_t> told(f.pixels.size(), 0), rows(static_cast<size_t>(f.height), 0);
      for (const DamageRect& r : h.damage)
        for (int y = r.top; y < r.bottom; ++y) {
          rows[static_cast<size_t>(y)] = 1;
          for (int x = r.left; x < r.right; ++x)
            told[static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(x)] =
                1;
        }
      for (size_t i = 0; i < f.pixels.size(); ++i)
        stale += !told[i] && f.pixels[i] != last.pixels[i];
      fewRows += std::count(rows.begin(), rows.end(), 1) < f.height / 2;
    }
    last = f;
    if (ShowsResultBanner(f)) h.Queue(kCloseRequest);
  };
  g.PlayUntil([] { return false; }, 5);    // paused: the map stands still
  for (int key : {kKeyRight, kKeyDown}) {  // scrolled
    g.host().Press(key);
    g.PlayUntil([] { return false; }, 4);
    g.host().Release(key);
  }
  g.PlayUntil([] { return false; }, 3);
  LayRightArrows();
  TogglePause();
  g.PlayUntil([this] { return banners > 0; }, 2000);  // lost under fire, or in time
  EXPECT_GT(presents, 20);
  EXPECT_GT(fewRows, 5);  // the check saw frames where most rows were left alone
  EXPECT_EQ(stale, 0) << "pixels changed outside the damage";
}

TEST(RunGame, OpensTheWindowAndEndsWithZeroOnACloseRequest) {
  HeadlessPlatform sp{LoadFontFace};
  sp.host.Press(kKeyE);  // leave both start-up menus with E: the game runs on an empty map
  long menuLeft = 0;
  sp.host.onPresent = [&](ScriptedHost& h, const PixelBuffer&) {
    if (++menuLeft == 40) h.Queue(kCloseRequest);
  };
  EXPECT_EQ(RunGame(sp.platform), 0);
  EXPECT_EQ(sp.host.windowTitle, "KOLVANE");
  EXPECT_EQ(sp.host.windowX, 100);
  EXPECT_EQ(sp.host.windowY, 100);
  EXPECT_EQ(sp.host.windowWidth, 800);
  EXPECT_EQ(sp.host.windowHeight, 600);
  EXPECT_TRUE(sp.host.windowClosed);
  EXPECT_TRUE(sp.timers.IsShutDown());
}

TEST(RunGame, WithoutADisplayItSaysSoAndEndsWithOne) {
  HeadlessPlatform sp{LoadFontFace};
  sp.host.windowFails = true;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(sp.platform), 1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("kolvane: cannot open the game window: ", 0), 0u) << said;
  EXPECT_EQ(sp.host.presents, 0);
}

}  // namespace
}  // namespace kolvane
