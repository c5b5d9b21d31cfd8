/*
 * Carries a game from start-up to its exit code. StartUp opens the window and loads the pictures
 * around the first title menu; then PlayFrame repeats in a loop that only an exception ends, and a
 * GameExit becomes the return value. Within a frame, keys come first, then drawing interleaved
 * with the map click and the convoy's step, then the outcome. Meanwhile a timer callback ticks the
 * clock on the same GameState, so time, health and convoy position are read here under clockLock.
 */
#include "shell/run_game.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

#include "assets/assets.h"
#include "assets/catalogue.h"
#include "controls/controls.h"
#include "core/codes.h"
#include "hint/hint_search.h"
#include "platform/draw/frame_size.h"
#include "platform/shutdown.h"
#include "progress/progress.h"
#include "render/answers.h"
#include "render/overview.h"
#include "render/playfield.h"
#include "render/status_panel.h"
#include "shell/game_parts.h"
#include "shell/sound_cues.h"
#include "shell/sound_setting.h"
#include "sim/convoy_clock.h"

namespace kolvane {

namespace {

constexpr int kWindowX = 100, kWindowY = 100;
constexpr const char* kWindowTitle = "KOLVANE";
constexpr int kBannerFontPoints = 40;
constexpr int kTextFontPoints = 16;
constexpr int kResultWaitMs = 3000;
constexpr int kFrameSleepMs = 2;

bool OpenWindow(Game& game) {
  std::string error;
  // The screen is tried only once the window is open, so the message printed belongs to the step
  // that failed.
  if (!game.pf.OpenGameWindow(kWindowX, kWindowY, kFrameWidth, kFrameHeight, kWindowTitle, error) ||
      !game.pf.OpenScreenInWindow(kFrameWidth, kFrameHeight, error)) {
    std::fprintf(stderr, "kolvane: cannot open the game window: %s\n", error.c_str());
    return false;
  }
  return true;
}

void StartClockIfNeeded(Game& game) {
  // Reached on every unpaused frame; the flag keeps a second timer from being started.
  if (game.state.clockRunning != 0) return;
  GameState& state = game.state;
  Platform& pf = game.pf;
  // The callback holds references to the state and the platform, so both must outlive the timer.
  game.pf.StartTickTimer(kClockTimer, kClockPeriodMs,
                         [&state, &pf] { PlayTickSounds(pf, ClockTick(state)); });
  state.clockRunning = 1;
}

void StopClockIfRunning(Game& game) {
  if (game.state.clockRunning != 1) return;
  game.pf.StopTickTimer(kClockTimer);
  game.state.clockRunning = 0;
}

// With Tab held the whole map is drawn small in place of the view; the
// click, the clock and the convoy's step go on in their places either way.
void DrawPlayfieldAndStep(Game& game) {
  Canvas& canvas = game.pf.canvas();
  // Read once, so the passes before and after the click use the same view.
  const bool overview = game.state.overview == 1;
  canvas.BeginQuads();
  if (overview) {
    DrawOverviewBelowArrows(game.state, canvas);
  } else {
    DrawMapBelowArrows(game.state, canvas);
  }
  PlayArrowSound(game.pf, HandleMapClick(game.state));
  if (overview) {
    DrawOverviewArrows(game.state, canvas);
  } else {
    DrawArrows(game.state, canvas);
  }
  // The step comes before the convoy is drawn, so the marker shows the field it has just reached.
  if (game.state.paused == 0) {
    StartClockIfNeeded(game);
    PlayStepSound(game.pf, StepConvoy(game.state));
  }
  canvas.EndQuads();
  if (overview) {
    DrawOverviewTop(game.state, canvas);
  } else {
    DrawConvoy(game.state, canvas);
  }
}

// A won level's time taken and health left go into the player's record,
// once per start of the level: a game left won with E is tested again.
void KeepWin(Game& game) {
  PlayedLevel& played = game.played;
  // Without a level key or a progress folder nothing is recorded, and winKept stays false.
  if (played.winKept || played.key.empty() || game.progressFolder.empty()) return;
  played.winKept = true;
  LevelResult result;
  {
    std::lock_guard<std::mutex> lock(game.state.clockLock);
    // With a limit of 120 and 45 left this gives 75; more time left than the limit gives 0, not a
    // negative time.
    result.seconds = std::max(0, played.timeLimit - game.state.timeLeft);
    result.health = game.state.health;
  }
  result.withHints = game.state.hintUsed == 1;
  RecordWin(game.progressFolder, played.key, result);
}

}  // namespace

bool StartUp(Game& game) {
  game.pf.LoadFontFace(kBannerFont, kFontFace, kBannerFontPoints, kBoldFont);
  game.pf.LoadFontFace(kTextFont, kFontFace, kTextFontPoints);
  if (!OpenWindow(game)) return false;
  BuildMenuAssets(game.pf.canvas(), game.pf.frameLoop(), game.pf.fonts());
  RunTitleMenu(TitleMenuOf(game));
  LoadPlayfieldSprites(game.pf.canvas());
  BuildStatusPanel(game.pf.canvas());
  if (!game.state.levelPath.empty()) {
    StartLevel(LevelOf(game), game.state.levelPath);
  } else {
    RunTitleMenu(TitleMenuOf(game));
  }
  // Must precede BuildOverview, which skips a picture that is not there yet and would leave the
  // overview without its convoy.
  LoadConvoySprite(game.pf.canvas());
  BuildOverview(game.pf.canvas());
  return true;
}

// One lock spans both tests, so health, time and position belong to the same moment.
Outcome TestOutcome(GameState& s) {
  std::lock_guard<std::mutex> lock(s.clockLock);
  // A lost game beats a won one: reaching the fort as time or health runs out loses.
  if (s.health <= 0 || s.timeLeft <= 0) return kLost;
  if (s.map.cell(s.convoyX, s.convoyY).object == kFort) return kWon;
  return kRunning;
}

void PlayFrame(Game& game) {
  GameState& s = game.state;
  Platform& pf = game.pf;
  s.playEvent = pf.PollWindowEvent();
  if (pf.ScreenIsActive()) {
    pf.canvas().ClearFrame(kBlack);
    pf.ExamineKeys();
    PlayKeysOnGame keyActions(game);
    HandleKeys(s, pf.input(), pf.sound(), keyActions);
    KeepSoundSetting(game);
    UpdateHint(s);
    DrawPlayfieldAndStep(game);
    DrawStatusPanel(s, pf.canvas());
    DrawAnswers(s, pf.canvas());
    if (s.paused == 1) {
      DrawPauseBanner(s, pf.canvas());
      StopClockIfRunning(game);
    }
    // Drawn after the panel, the answers and the pause banner, so the pointer lies on top of them.
    DrawCursor(s, pf.input(), pf.canvas());
    s.outcome = TestOutcome(s);
    // Comes before the title menu, which is handed the same state and played level.
    if (s.outcome == kWon) KeepWin(game);
    if (s.outcome == kWon || s.outcome == kLost) {
      PlayOutcomeSound(pf, s.outcome);
      DrawResultBanner(s, pf.canvas(), s.outcome);
      // The wait below holds up the loop, so the banner has to be presented first to be seen
      // during it.
      pf.PresentFrame();
      pf.Sleep(kResultWaitMs);
      RunTitleMenu(TitleMenuOf(game));
    }
  }
  // Outside the active-screen test, so a close request also counts while the screen is inactive.
  if (s.playEvent == kCloseRequest) Shutdown(game.pf);
  pf.PresentFrame();
  pf.Sleep(kFrameSleepMs);
}

namespace {

// Stops every timer when the game is left by any way at all, before the state
// the clock's callback works on goes away.
struct TimersStoppedOnExit {
  Platform& platform;
  ~TimersStoppedOnExit() { platform.ShutdownTimers(); }
};

}  // namespace

int RunGame(Platform& platform, const std::string& progressFolder) {
  Game game(platform);
  game.progressFolder = progressFolder;
  RestoreSoundSetting(game);
  // Declared after game and therefore destroyed before it, on a plain return as well as after a
  // caught GameExit.
  const TimersStoppedOnExit stopTimers{platform};
  try {
    if (!StartUp(game)) return kExitCannotOpenWindow;
    for (;;) PlayFrame(game);
  } catch (const GameExit& exit) {
    return exit.exitCode;
  }
}

}  // namespace kolvane
