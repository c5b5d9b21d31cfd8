// Plays a level with a given arrow layout the way a player would: the level
// is loaded by the game's loader, each arrow is laid by clicking its field
// with the game's own click handling, Space unpauses, and then the game's
// clock ticks second by second while every frame takes the due step and runs
// the outcome test. The level tool uses it to confirm what its solver found.
#pragma once

#include <string>

#include "core/game_state.h"

namespace kolvane {

struct PlayResult {
  bool laid = false;           // every arrow of the layout could be laid
  Outcome outcome = kRunning;  // kWon, kLost, or kRunning when the game went on too long
  int seconds = 0;             // ticks from unpausing to the frame that ended the game
  int health = 0;              // health at that frame
  std::string problem;         // why not, when an arrow could not be laid
};

PlayResult PlayLayout(const std::string& levelPath, const MapGrid& layout);

}  // namespace kolvane
