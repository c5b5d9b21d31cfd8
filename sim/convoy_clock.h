// The convoy's one-second clock, its steps and the cannons' fire.
// ClockTick runs on the timer's thread, StepConvoy on the main thread; each
// holds clockLock for its whole body, so to the other thread a tick or a step
// is one indivisible change.
#pragma once

#include "core/game_state.h"

namespace kolvane {

inline constexpr int kClockPeriodMs = 1000;

// The clock's callback: counts a second down, decides whether a step is due,
// lets the cannons fire at the tick that starts a step interval.
void ClockTick(GameState& state);

// Steps of ClockTick; the caller holds clockLock.
void CountDownSecond(GameState& state);
void ApplyFire(GameState& state);

// Called by the play loop in every processed unpaused frame: takes a due step
// along the arrow of the convoy's field, unless the way is blocked.
void StepConvoy(GameState& state);

// The same, for a caller that already holds clockLock (a solver running the
// game's rules on its own copy of the state).
void ClockTickLocked(GameState& state);
void StepConvoyLocked(GameState& state);

}  // namespace kolvane
