// The level tool's solver: finds the fastest way to win a loaded level with
// arrows the player can lay, one arrow per field. It knows no rule of its
// own: the time a field costs and the damage it does are measured by running
// the game's clock and step code on a scratch copy of the level.
#pragma once

#include <string>

#include "core/game_state.h"

namespace kolvane {

// Why a level cannot be won, as the tool prints it.
inline constexpr const char* kNoStart = "no Start";
inline constexpr const char* kNoFort = "no Fort";
inline constexpr const char* kNoRoute = "no route";
inline constexpr const char* kEveryRouteFatal = "every route fatal";
inline constexpr const char* kTimeTooShort = "time too short";

struct Solution {
  bool winnable = false;
  std::string reason;  // one of the texts above when not winnable
  int seconds = 0;     // ticks from unpausing to the frame that wins
  int health = 0;      // health left at the win
  MapGrid layout;      // the level's map with the route's arrows laid
};

// What staying on field (x, y) with the given arrow and health does: whether
// the convoy leaves it, after how many ticks, and its health afterwards.
struct FieldStep {
  bool moves = false;
  int ticks = 0;
  int healthAfter = 0;
};

// Runs ClockTickLocked and StepConvoyLocked on a scratch state with only
// that arrow laid until the convoy steps or plainly never will.
FieldStep MeasureFieldStep(const MapGrid& map, int x, int y, Arrow arrow, int health);

// Searches the level in state as LoadLevel left it (map, convoy, health,
// timeLeft) for the fastest win; ties go to the most health left. Called by
// the tool's check command and by tests.
Solution SolveLevel(const GameState& state);

}  // namespace kolvane
