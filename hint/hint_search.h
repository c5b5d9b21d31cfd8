// The hint: from the game as it stands (the arrows laid, the convoy where it
// stands, part-way through its second, its health and time), the field where
// the next arrow of a fastest win belongs. The search knows no rule of its
// own: what a field costs in ticks and health is measured by running the
// clock's tick and the convoy's step on a scratch copy of the game.
#pragma once

#include "core/game_state.h"
#include "core/hint_mark.h"

namespace kolvane {

// The part of the game the search starts from, copied under clockLock.
struct HintPosition {
  MapGrid map;
  int32_t convoyX = 0, convoyY = 0;
  int32_t timeLeft = 0, tickCount = 0, moveDue = 0;
  int8_t health = 0;
};

// Takes the position from the game, holding clockLock only for the copy.
HintPosition CurrentPosition(GameState& state);

// The fastest win from the position, one arrow per field; among equally fast
// ones the one that changes the fewest arrows already laid. kLayArrow names
// the first field of that route, from the convoy's own, whose arrow is not
// yet the one needed; kAllLaid when none; kLostCause when no route reaches
// the fort alive before the time runs out; kNone for a game already over.
// Called by UpdateHint, the tests and the benchmarks.
HintMark FindHint(const HintPosition& position);

// Once a frame from the play loop: while `hintFrames` is above 0, keeps
// `hint` up to date with the position (searching only when it has changed)
// and marks the game as played with hints; otherwise clears the mark.
void UpdateHint(GameState& state);

}  // namespace kolvane
