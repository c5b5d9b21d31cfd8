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

void ClockTickLocked(GameState& state) {
  CountDownSecond(state);
  state.tickCount = SaturatingAdd(state.tickCount, 1);
  const int ticks = TicksToLeave(state.map.cell(state.convoyX, state.convoyY).terrain);
  // An equality on purpose: a count beyond the threshold never makes a step
  // due, so a convoy that could not step waits for good.
  if (ticks > 0 && state.tickCount == ticks) state.moveDue = 1;
  if (state.tickCount == 1) ApplyFire(state);
}

void ClockTick(GameState& state) {
  std::lock_guard<std::mutex> lock(state.clockLock);
  ClockTickLocked(state);
}

void StepConvoyLocked(GameState& state) {
  if (state.moveDue != 1) return;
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
      return;  // no arrow: the convoy waits
  }
  if (!MapGrid::Contains(x, y)) return;
  const MapCell& target = state.map.cell(x, y);
  if (BlocksConvoy(target.terrain, target.object)) return;
  state.convoyX = x;
  state.convoyY = y;
}

void StepConvoy(GameState& state) {
  std::lock_guard<std::mutex> lock(state.clockLock);
  StepConvoyLocked(state);
}

}  // namespace kolvane
