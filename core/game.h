// The game context: the one GameState, the level played last, the record's
// folder and the platform the game runs on, so a test makes a fresh game by
// making a new context. The shell holds it and hands each room the parts it
// needs (shell/game_parts.h): the rules (sim/, level/, hint/) take the state,
// the pictures, the drawing, the controls and the menu the state and narrow
// parts of the platform. The platform is only named here: the shell, which
// holds it, includes platform/platform.h and links it.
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
