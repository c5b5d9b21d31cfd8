// The convoy's one-second clock, its steps and the cannons' fire.
// ClockTick runs on the timer's thread, StepConvoy on the main thread; each
// holds clockLock for its whole body, so to the other thread a tick or a step
// is one indivisible change.
#pragma once

#include "core/game_state.h"

namespace kolvane {

inline constexpr int kClockPeriodMs = 1000;

// What a tick did that the player should hear, in a game still being played
// (time and health left, the convoy not yet on the fort): a cannon fired at
// the convoy, the fire hit it, or one of the last seconds began.
struct TickNews {
  bool shot = false;
  bool hit = false;
  bool lastSeconds = false;
};
inline constexpr int kLastSeconds = 5;  // the seconds counted aloud at the end

// What a due step did: the convoy moved onto grass (the fort and the start
// included) or into the forest, or its way was blocked. Nothing when no
// step was due, when it waits without an arrow, or when the time or the
// health is already used up (the step is still taken).
enum class StepNews : int8_t { kNothing, kSteppedOnGrass, kSteppedIntoForest, kBlocked };

// The clock's callback: counts a second down, decides whether a step is due,
// lets the cannons fire at the tick that starts a step interval.
TickNews ClockTick(GameState& state);

// Steps of ClockTick; the caller holds clockLock.
void CountDownSecond(GameState& state);
void ApplyFire(GameState& state);

// Called by the play loop in every processed unpaused frame: takes a due step
// along the arrow of the convoy's field, unless the way is blocked.
StepNews StepConvoy(GameState& state);

// The same, for a caller that already holds clockLock (a solver running the
// game's rules on its own copy of the state).
TickNews ClockTickLocked(GameState& state);
StepNews StepConvoyLocked(GameState& state);

}  // namespace kolvane
