// Sprites from the game's image files. Called by the game's asset loading and
// by tests and tools that load the game's pictures.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/draw/canvas.h"

namespace kolvane {

// All pictures loaded from files together may have this many pixels (16 MB),
// eight times the game's own; a file that would go beyond it is refused from
// its header and leaves its sprite empty. A folder of hostile pictures thus
// costs at most this once more for a quad's copy, not gigabytes.
inline constexpr int64_t kMaxFilePixels = int64_t{4} << 20;

// Loads a BMP or JPEG file into the canvas's sprite number sprite; on any
// failure the number is left empty and the reason goes to stderr, or to the
// canvas's ImageFailures report when one is set. Paths may
// use '\' as the game data writes them. Pictures beyond what is left of
// kMaxFilePixels are refused.
void LoadSpriteFile(Canvas& canvas, SpriteId sprite, std::string_view path,
                    SpriteMode mode = kPlainSprite);

}  // namespace kolvane
