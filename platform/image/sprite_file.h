// Sprites from the game's image files. Called by the game's asset loading and
// by tests and tools that load the game's pictures.
#pragma once

#include <string_view>

#include "platform/draw/canvas.h"

namespace kolvane {

// Loads a BMP or JPEG file into the canvas's sprite number sprite; on any
// failure the number is left empty and the reason goes to stderr, or to the
// canvas's ImageFailures report when one is set. Paths may
// use '\' as the game data writes them.
void LoadSpriteFile(Canvas& canvas, int sprite, std::string_view path, int mode = kPlainSprite);

}  // namespace kolvane
