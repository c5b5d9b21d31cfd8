// The game context: the one GameState and the platform the game runs on.
// Every procedure of the game takes it (or just the state it needs), so a test
// makes a fresh game by making a new context. The platform is only named
// here: a room that calls it includes platform/platform.h and links it, and
// the rules (sim/, level/) take the state and the narrow parts they need.
#pragma once

#include <string>

#include "core/game_state.h"
#include "core/played_level.h"

namespace kolvane {

class Platform;

struct Game {
  explicit Game(Platform& platform) : pf(platform) {}
  GameState state;
  Platform& pf;
  PlayedLevel played;
  // Where won levels are recorded (progress/progress.h); empty keeps none,
  // which is how the tests play unless they ask for a record.
  std::string progressFolder;
};

}  // namespace kolvane
