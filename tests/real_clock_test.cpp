// The clock on the real timer thread against the main thread: a whole game on
// the scripted host with real sleeps and the threaded timer, and ticks racing
// level loads and convoy steps. Under ThreadSanitizer these are the runs that
// show whether clockLock guards everything the two threads share.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/codes.h"
#include "level/level_loader.h"
#include "platform/headless/scripted_host.h"
#include "platform/host/thread_timer_service.h"
#include "platform/platform.h"
#include "platform/text/font_face.h"
#include "shell/run_game.h"
#include "sim/convoy_clock.h"
#include "tests/support/game_driver.h"
#include "tests/support/scripted_game.h"

namespace kolvane {
namespace {

using testing::LevelFixture;
using testing::TempDir;

// Polls cond every millisecond until it holds or the deadline passes. The
// deadline only keeps a broken timer from hanging the suite.
bool WaitFor(const std::function<bool()>& cond, std::chrono::seconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A start at (5, 5) and arrows that lead the convoy round a 2 x 2 square for
// ever, a cannon next to it so that the fire runs too.
LevelFixture CircleLevel(int timeLimit) {
  LevelFixture level;
  level.timeLimit = timeLimit;
  level.object[5][5] = kStart;
  level.object[7][7] = kCannon;
  level.terrain[6][5] = kForest;
  return level;
}

void LayCircleArrows(GameState& s) {
  std::lock_guard<std::mutex> lock(s.clockLock);
  s.map.cell(5, 5).arrow = kArrowRight;
  s.map.cell(6, 5).arrow = kArrowDown;
  s.map.cell(6, 6).arrow = kArrowLeft;
  s.map.cell(5, 6).arrow = kArrowUp;
}

TEST(RealClock, WholeGameCountsDownInRealTimeAndShutsDownCleanly) {
  auto timers = MakeThreadTimerService();
  TempDir dir;
  CircleLevel(2).Write(dir.File("short.map"));  // lost after two real seconds

  ScriptedHost host;
  host.realSleeps = true;
  host.closeAfterPresents = 3000;  // about a minute of frames: only a broken game gets here
  host.MoveTo(testing::kNewGameX, testing::kNewGameY);
  host.Queue(kLeftButtonDown);
  host.dialogAnswers.push_back(dir.File("short.map"));
  long dialogAt = -1;
  host.onDialog = [&](ScriptedHost& h) { dialogAt = h.presents; };
  host.onPresent = [&](ScriptedHost& h, const PixelBuffer&) {
    if (dialogAt < 0) return;
    const long since = h.presents - dialogAt;
    if (since == 3) h.Press(kKeySpace);    // held for a few frames of the play loop...
    if (since == 6) h.Release(kKeySpace);  // ...then released: the game runs
    // The 3 s wait after the result banner has passed: close the menu.
    if (h.longestSleepMs >= 3000 && h.events.empty()) h.Queue(kCloseRequest);
  };
  Platform platform(host, *timers, LoadFontFace);
  const int exitCode = RunGame(platform);

  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(host.windowClosed);
  // Only ticks of the real clock can have used up the two seconds.
  EXPECT_EQ(host.longestSleepMs, 3000);
  EXPECT_LT(host.presents, host.closeAfterPresents);
}

TEST(RealClock, TicksRaceLevelLoadsAndStepsWithoutLosingTheConvoy) {
  auto timers = MakeThreadTimerService();
  TempDir dir;
  CircleLevel(100000).Write(dir.File("circle.map"));
  GameState s;
  DataFiles files;
  std::atomic<int> ticks{0};
  timers->StartTickTimer(kClockTimer, 1, [&] {
    ClockTick(s);
    ++ticks;
  });

  int loads = 0;
  const bool ticked = WaitFor(
      [&] {
        if (loads % 20 == 0) {
          LoadLevel(s, files, dir.File("circle.map"));
          LayCircleArrows(s);
        }
        ++loads;
        StepConvoy(s);
        std::lock_guard<std::mutex> lock(s.clockLock);
        EXPECT_TRUE(MapGrid::Contains(s.convoyX, s.convoyY)) << s.convoyX << "," << s.convoyY;
        return ticks >= 200 && loads >= 200;
      },
      std::chrono::seconds(30));
  EXPECT_TRUE(ticked) << ticks << " ticks, " << loads << " loads";
  EXPECT_EQ(timers->StopTickTimer(kClockTimer), 1);

  // Once stopped, nothing ticks: no callback is under way and none begins.
  const int stoppedAt = ticks;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ticks, stoppedAt);
  std::lock_guard<std::mutex> lock(s.clockLock);
  EXPECT_LT(s.timeLeft, 100000);
}

TEST(RealClock, ShutdownStopsATimerThatStopAndStartKeepRestarting) {
  auto timers = MakeThreadTimerService();
  GameState s;
  s.timeLeft = 1000000;
  std::atomic<int> ticks{0};
  auto tick = [&] {
    ClockTick(s);
    ++ticks;
  };
  // The play loop's pause toggling: each start begins a new period.
  for (int i = 0; i < 50; ++i) {
    timers->StartTickTimer(kClockTimer, 1, tick);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    timers->StopTickTimer(kClockTimer);
    // Without the lock on purpose: once the stop has returned the tick's
    // writes must be visible here and none may come in between.
    s.tickCount = 0;
  }
  timers->StartTickTimer(kClockTimer, 1, tick);
  EXPECT_TRUE(WaitFor([&] { return ticks > 0; }, std::chrono::seconds(30)));
  timers->Shutdown();
  const int shutAt = ticks;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ticks, shutAt);
  EXPECT_EQ(s.timeLeft, 1000000 - shutAt);
}

}  // namespace
}  // namespace kolvane
