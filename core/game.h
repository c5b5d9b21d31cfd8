// The game context: the one GameState and the platform the game runs on.
// Every procedure of the game takes it (or just the state it needs), so a test
// makes a fresh game by making a new context.
#pragma once

#include "core/game_state.h"
#include "platform/platform.h"

namespace kolvane {

struct Game {
  explicit Game(Platform& platform) : pf(platform) {}
  GameState state;
  Platform& pf;
};

}  // namespace kolvane
