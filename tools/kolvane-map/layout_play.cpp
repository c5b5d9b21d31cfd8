#include "tools/kolvane-map/layout_play.h"

#include "controls/controls.h"
#include "core/codes.h"
#include "core/game.h"
#include "level/level_loader.h"
#include "platform/headless/headless_platform.h"
#include "shell/game_parts.h"
#include "shell/run_game.h"
#include "sim/convoy_clock.h"

namespace kolvane {

namespace {

// Left clicks that turn an empty field's arrow through all four directions.
constexpr int kClicksPerTurn = 4;
// A game still running after this long is stuck (no arrow leads on).
constexpr int kGiveUpSeconds = 100'000;

// The play measures nothing a label shows, so the tool loads no fonts.
struct HeadlessGame : HeadlessPlatform {
  HeadlessGame() : HeadlessPlatform(kNoFonts) {}
  Game game{platform};
};

// Clicks the middle of field (x, y) until it shows the arrow; false when four
// clicks never show it (the field takes no arrow).
bool LayArrow(Game& game, int x, int y, Arrow arrow) {
  GameState& s = game.state;
  s.cursorMapX = x * kFieldPixels + kFieldPixels / 2;
  s.cursorMapY = y * kFieldPixels + kFieldPixels / 2;
  s.playEvent = kLeftButtonDown;
  for (int click = 0; click < kClicksPerTurn && s.map.cell(x, y).arrow != arrow; ++click)
    HandleMapClick(game.state);
  s.playEvent = kNoEvent;
  return s.map.cell(x, y).arrow == arrow;
}

bool LayAll(Game& game, const MapGrid& layout, std::string& problem) {
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      const Arrow arrow = layout.cell(x, y).arrow;
      if (arrow == kNoArrow || LayArrow(game, x, y, arrow)) continue;
      problem =
          "no arrow can be laid on field (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      return false;
    }
  }
  return true;
}

void PressSpace(HeadlessGame& headless) {
  Platform& pf = headless.platform;
  PlayKeysOnGame actions(headless.game);
  headless.host.Press(kKeySpace);
  pf.ExamineKeys();
  HandleKeys(headless.game.state, pf.input(), pf.sound(), actions);
  headless.host.Release(kKeySpace);
  pf.ExamineKeys();
  HandleKeys(headless.game.state, pf.input(), pf.sound(), actions);
}

}  // namespace

PlayResult PlayLayout(const std::string& levelPath, const MapGrid& layout) {
  HeadlessGame headless;
  Game& game = headless.game;
  GameState& s = game.state;
  LoadLevel(game.state, game.pf.files(), levelPath);
  PlayResult result;
  if (!LayAll(game, layout, result.problem)) return result;
  result.laid = true;
  PressSpace(headless);
  headless.platform.StartTickTimer(kClockTimer, kClockPeriodMs, [&s] { ClockTick(s); });
  // One frame per second is enough: steps wait for a tick, and the first
  // frame after each tick takes the due step before the outcome test.
  for (int second = 0; second <= kGiveUpSeconds; ++second) {
    if (s.paused == 0) StepConvoy(s);
    result.outcome = TestOutcome(s);
    result.seconds = second;
    result.health = s.health;
    if (result.outcome != kRunning) break;
    headless.timers.Advance(kClockPeriodMs);
  }
  headless.platform.StopTickTimer(kClockTimer);
  return result;
}

}  // namespace kolvane
