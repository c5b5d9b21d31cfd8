#include "sim/convoy_clock.h"

#include "core/codes.h"
#include "core/field_table.h"
#include "core/saturate.h"

namespace kolvane {

void CountDownSecond(GameState& state) {
  state.timeLeft = SaturatingAdd(state.timeLeft, -1);
}

void ApplyFire(GameState& state) {
  const MapCell& field = state.map.cell(state.convoyX, state.convoyY);
  if (field.threat < 1) return;
  if (ShieldsFromFire(field.terrain)) return;
  // Hits go on after a game has ended; health stops at -128 instead of
  // wrapping round to a healthy value.
  state.health = SaturatingSub8(state.health, field.threat);
}

namespace {

bool StillPlayed(const GameState& state) {
  return state.timeLeft > 0 && state.health > 0 &&
         state.map.cell(state.convoyX, state.convoyY).object != kFort;
}

}  // namespace

TickNews ClockTickLocked(GameState& state) {
  // The clock runs on under the result banner and the menu after it; that
  // game is over and makes no more sound.
  const bool played = StillPlayed(state);
  const int8_t healthBefore = state.health;
  CountDownSecond(state);
  state.tickCount = SaturatingAdd(state.tickCount, 1);
  const int ticks = TicksToLeave(state.map.cell(state.convoyX, state.convoyY).terrain);
  // An equality on purpose: a count beyond the threshold never makes a step
  // due, so a convoy that could not step waits for good.
  if (ticks > 0 && state.tickCount == ticks) state.moveDue = 1;
  const bool fires = state.tickCount == 1;
  if (fires) ApplyFire(state);
  TickNews news;
  if (!played) return news;
  news.shot = fires && state.map.cell(state.convoyX, state.convoyY).threat >= 1;
  news.hit = state.health < healthBefore;
  news.lastSeconds = state.timeLeft >= 1 && state.timeLeft <= kLastSeconds;
  return news;
}

TickNews ClockTick(GameState& state) {
  std::lock_guard<std::mutex> lock(state.clockLock);
  return ClockTickLocked(state);
}

StepNews StepConvoyLocked(GameState& state) {
  if (state.moveDue != 1) return StepNews::kNothing;
  // A step the last tick made due still happens in the frame that finds the
  // game lost; that game is over, and the step is not heard.
  const bool heard = state.timeLeft > 0 && state.health > 0;
  // The next interval counts from here, whether or not the convoy moves.
  state.moveDue = 0;
  state.tickCount = 0;
  int x = state.convoyX;
  int y = state.convoyY;
  switch (state.map.cell(x, y).arrow) {
    case kArrowUp:
      --y;
      break;
    case kArrowRight:
      ++x;
      break;
    case kArrowDown:
      ++y;
      break;
    case kArrowLeft:
      --x;
      break;
    default:
      return StepNews::kNothing;  // no arrow: the convoy waits
  }
  const auto news = [heard](StepNews what) { return heard ? what : StepNews::kNothing; };
  if (!MapGrid::Contains(x, y)) return news(StepNews::kBlocked);
  const MapCell& target = state.map.cell(x, y);
  if (BlocksConvoy(target.terrain, target.object)) return news(StepNews::kBlocked);
  state.convoyX = x;
  state.convoyY = y;
  return news(target.terrain == kForest ? StepNews::kSteppedIntoForest : StepNews::kSteppedOnGrass);
}

StepNews StepConvoy(GameState& state) {
  std::lock_guard<std::mutex> lock(state.clockLock);
  return StepConvoyLocked(state);
}

}  // namespace kolvane
