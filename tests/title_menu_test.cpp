// The title menu on the scripted host: which pointer positions fire which
// button, the panels and their right click, leaving with E or a level, and
// the ways the menu ends the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/assets.h"
#include "assets/catalogue.h"
#include "core/codes.h"
#include "menu/title_menu.h"
#include "shell/game_parts.h"
#include "shell/run_game.h"
#include "sim/convoy_clock.h"
#include "tests/support/game_driver.h"

namespace kolvane {
namespace {

using testing::DrivenGame;
using testing::LevelFixture;
using testing::TempDir;

class TitleMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildMenuAssets(g.game.pf.canvas(), g.game.pf.frameLoop(), g.game.pf.fonts());
    g.host().presents = 0;
  }
  // Runs the menu with one left click at (x, y) in its first frame and E
  // held from the second frame on. Returns true when the menu ended the game.
  bool ClickThenLeave(int x, int y) {
    g.host().MoveTo(x, y);
    g.host().Queue(kLeftButtonDown);
    g.host().onPresent = [](ScriptedHost& h, const PixelBuffer&) { h.Press(kKeyE); };
    return g.EndsGame([&] { RunTitleMenu(TitleMenuOf(g.game)); });
  }
  DrivenGame g;
};

struct Hit {
  int x, y;
  bool opensDialog;
};

TEST_F(TitleMenu, NewGameButtonEdges) {
  const std::vector<Hit> hits = {{300, 150, true},  {499, 199, true},  {500, 150, false},
                                 {300, 200, false}, {299, 175, false}, {400, 230, false}};
  for (const Hit& hit : hits) {
    g.host().dialogCalls.clear();
    g.host().Release(kKeyE);
    EXPECT_FALSE(ClickThenLeave(hit.x, hit.y));
    EXPECT_EQ(g.host().dialogCalls.size(), hit.opensDialog ? 1u : 0u) << hit.x << "," << hit.y;
  }
}

TEST_F(TitleMenu, DialogIsAskedForAMapFile) {
  ClickThenLeave(testing::kNewGameX, testing::kNewGameY);
  ASSERT_EQ(g.host().dialogCalls.size(), 1u);
  const auto& call = g.host().dialogCalls[0];
  EXPECT_EQ(call.title, "Level öffnen");
  EXPECT_EQ(call.initialName, "level1.map");
  EXPECT_EQ(call.filter, "Maps (*.map)|*.map");
  EXPECT_EQ(call.filterIndex, 0);
}

TEST_F(TitleMenu, CancelledDialogEmptiesThePathAndEReturns) {
  g.state().levelPath = "/earlier/level.map";
  EXPECT_FALSE(ClickThenLeave(testing::kNewGameX, testing::kNewGameY));
  EXPECT_TRUE(g.state().levelPath.empty());
  EXPECT_EQ(g.host().presents, 2);  // the click frame, then the frame that saw E
}

TEST_F(TitleMenu, EHeldReturnsWithoutADialog) {
  g.host().Press(kKeyE);
  g.state().levelPath = "kept";
  EXPECT_FALSE(g.EndsGame([&] { RunTitleMenu(TitleMenuOf(g.game)); }));
  EXPECT_EQ(g.host().presents, 1);
  EXPECT_EQ(g.state().levelPath, "kept");
}

TEST_F(TitleMenu, ConfirmedDialogLoadsTheLevelAndLeavesWithoutAnotherFrame) {
  TempDir dir;
  LevelFixture level;
  level.timeLimit = 33;
  level.object[4][4] = kStart;
  level.Write(dir.File("level1.map"));
  g.host().MoveTo(testing::kNewGameX, testing::kNewGameY);
  g.host().Queue(kLeftButtonDown);
  g.host().dialogAnswers.push_back(dir.File("level1.map"));
  g.state().paused = 0;
  EXPECT_FALSE(g.EndsGame([&] { RunTitleMenu(TitleMenuOf(g.game)); }));
  EXPECT_EQ(g.host().presents, 0);
  EXPECT_EQ(g.state().levelPath, dir.File("level1.map"));
  EXPECT_EQ(g.state().timeLeft, 33);
  EXPECT_EQ(g.state().convoyX, 4);
  EXPECT_EQ(g.state().paused, 1);
  EXPECT_EQ(g.state().menuEvent, kLeftButtonDown);
}

TEST_F(TitleMenu, QuitButtonAndCloseRequestEndTheGame) {
  EXPECT_TRUE(ClickThenLeave(testing::kQuitX, testing::kQuitY));
  EXPECT_TRUE(g.sp.timers.IsShutDown());
  EXPECT_TRUE(g.host().windowClosed);

  DrivenGame other;
  BuildMenuAssets(other.game.pf.canvas(), other.game.pf.frameLoop(), other.game.pf.fonts());
  other.host().Queue(kCloseRequest);
  EXPECT_TRUE(other.EndsGame([&] { RunTitleMenu(TitleMenuOf(other.game)); }));
}

// Pixels that tell which panels a frame shows.
bool ShowsHelp(const PixelBuffer& f) {
  return ColourOf(f.Row(160)[100]) == kPanelFrame;
}
bool ShowsCredits(const PixelBuffer& f) {
  return ColourOf(f.Row(90)[300]) == kPanelFrame;
}

TEST_F(TitleMenu, PanelsOpenAtOnceAndOneRightClickClosesBothFromTheNextFrame) {
  struct Frame {
    WindowEvent event;
    int x, y;
    bool help, credits;  // shown in this frame
  };
  const std::vector<Frame> script = {
      {kLeftButtonDown, testing::kHelpButtonX, testing::kHelpButtonY, true, false},
      {kNoEvent, 10, 10, true, false},
      {kLeftButtonDown, 310, 340, true, true},  // "Credits" under the help panel still fires
      {kRightButtonDown, 10, 10, true,
       true},  // the frame that takes the right click still shows them
      {kNoEvent, 10, 10, false, false},
      {kRightButtonDown, 10, 10, false, false},  // nothing open: nothing happens
  };
  size_t frame = 0;
  std::vector<std::pair<bool, bool>> seen;
  auto queueNext = [&](ScriptedHost& h) {
    if (frame < script.size()) {
      h.Queue(script[frame].event);
      h.MoveTo(script[frame].x, script[frame].y);
    } else {
      h.Press(kKeyE);
    }
  };
  queueNext(g.host());
  g.host().onPresent = [&](ScriptedHost& h, const PixelBuffer& f) {
    seen.emplace_back(ShowsHelp(f), ShowsCredits(f));
    ++frame;
    queueNext(h);
  };
  EXPECT_FALSE(g.EndsGame([&] { RunTitleMenu(TitleMenuOf(g.game)); }));
  ASSERT_GE(seen.size(), script.size());
  for (size_t i = 0; i < script.size(); ++i) {
    EXPECT_EQ(seen[i].first, script[i].help) << "frame " << i;
    EXPECT_EQ(seen[i].second, script[i].credits) << "frame " << i;
  }
}

TEST_F(TitleMenu, ClickThroughTheCreditsPanelEndsTheGame) {
  g.host().MoveTo(testing::kCreditsButtonX, testing::kCreditsButtonY);
  g.host().Queue(kLeftButtonDown);
  int frames = 0;
  g.host().onPresent = [&](ScriptedHost& h, const PixelBuffer&) {
    if (++frames == 1) {
      h.MoveTo(400, 420);  // "Beenden" lies beneath the credits panel
      h.Queue(kLeftButtonDown);
    }
  };
  EXPECT_TRUE(g.EndsGame([&] { RunTitleMenu(TitleMenuOf(g.game)); }));
  EXPECT_EQ(frames, 1);
}

TEST_F(TitleMenu, TheClockCountsDownWhileTheMenuIsUp) {
  g.state().timeLeft = 50;
  g.state().clockRunning = 1;
  const int64_t started = g.sp.timers.Now();
  g.sp.platform.StartTickTimer(kClockTimer, kClockPeriodMs, [&] { ClockTick(g.state()); });
  int frames = 0;
  g.host().onPresent = [&](ScriptedHost& h, const PixelBuffer&) {
    if (++frames == 300) h.Press(kKeyE);  // about 5.7 s of menu frames
  };
  EXPECT_FALSE(g.EndsGame([&] { RunTitleMenu(TitleMenuOf(g.game)); }));
  EXPECT_EQ(g.state().timeLeft, 50 - static_cast<int>((g.sp.timers.Now() - started) / 1000));
  EXPECT_LT(g.state().timeLeft, 46);
  EXPECT_EQ(g.state().paused, 1);  // the menu pauses nothing: still as it was
  EXPECT_TRUE(g.sp.timers.Running(kClockTimer));
}

}  // namespace
}  // namespace kolvane
