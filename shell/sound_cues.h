// The sounds of the play loop's events: what the clock's tick, a step, a
// click and the end of a game are heard as. The play loop and the clock's
// callback call these with what the game's procedures report.
#pragma once

#include "controls/controls.h"
#include "core/codes.h"
#include "platform/platform.h"
#include "sim/convoy_clock.h"

namespace kolvane {

// From the clock's thread, after the tick has released clockLock.
void PlayTickSounds(Platform& pf, const TickNews& news);
// From the main thread.
void PlayStepSound(Platform& pf, StepNews news);
void PlayArrowSound(Platform& pf, ArrowChange change);
void PlayOutcomeSound(Platform& pf, Outcome outcome);

}  // namespace kolvane
