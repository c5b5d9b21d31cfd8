// The game context: the one GameState and the platform the game runs on.
// Every procedure of the game takes it (or just the state it needs), so a test
// makes a fresh game by making a new context. The platform is only named
// here: a room that calls it includes platform/platform.h and links it, and
// the rules (sim/, level/) take the state and the narrow parts they need.
#pragma once

#include "core/game_state.h"

namespace kolvane {

class Platform;

struct Game {
  explicit Game(Platform& platform) : pf(platform) {}
  GameState state;
  Platform& pf;
};

}  // namespace kolvane
