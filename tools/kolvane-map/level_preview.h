// The level tool's picture of a whole level: the 850 x 850 map drawn by the
// game's own passes with the game's own images, as four 800 x 600 frames
// stitched together, the convoy on its start and, when given, the arrows.
#pragma once

#include <string>
#include <vector>

#include "core/game.h"
#include "core/game_state.h"
#include "platform/draw/pixel_buffer.h"

namespace kolvane {

// Loads the level with LoadLevel, lays the arrow bytes of arrows (all other
// bytes of arrows are ignored) and draws the map; images are looked up as the
// game looks them up (platform/data_paths.h). With failedImages, a picture
// that cannot be loaded is added there as "FILE: REASON" instead of being
// reported on stderr. Called by the preview command and by tests.
PixelBuffer RenderLevelPreview(const std::string& levelPath, const MapGrid& arrows,
                               std::vector<std::string>* failedImages = nullptr);

}  // namespace kolvane
