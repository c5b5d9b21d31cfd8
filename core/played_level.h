// The level the player started last, remembered for playing it again (R),
// going on to the next one (N) and keeping its win. Written by StartLevel
// (menu/play_on.h) on every load, read by the play loop and the keys.
#pragma once

#include <cstdint>
#include <string>

namespace kolvane {

struct PlayedLevel {
  std::string path;       // empty until a level was loaded
  std::string key;        // LevelKey of its bytes when loaded; empty when unreadable
  int32_t timeLimit = 0;  // timeLeft as the level set it
  bool winKept = false;   // this run's win was offered to the record already
};

}  // namespace kolvane
