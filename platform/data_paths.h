// Where the game's data lives. The game names its images as the game data
// always has ("gfx\grass.bmp"); on Linux that is the relative path
// gfx/grass.bmp, looked up in the data folders in order.
#pragma once

#include <string>
#include <string_view>

namespace kolvane {

// The game-data path with '\' turned into '/', resolved against the first
// data folder that holds it; the translated path itself when none does.
std::string GamePath(std::string_view gamePath);

// The folder holding the game's levels, or empty when none is found.
std::string LevelsFolder();

}  // namespace kolvane
