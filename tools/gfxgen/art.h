// Every picture the game ships with, each drawn from code by one function.
// Called by the generator's main (which writes them to files) and by the
// preview tool (which lays them out as a mock playfield).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/pixel_buffer.h"

namespace gfxgen {

// One playfield square, in pixels.
inline constexpr int kField = 50;

// Terrain fields, 50 x 50, fully painted, no pure black pixel.
kolvane::PixelBuffer MakeGrass();
kolvane::PixelBuffer MakeForest();
kolvane::PixelBuffer MakeWater();

// Objects drawn over terrain, 50 x 50, background pure black (left out).
kolvane::PixelBuffer MakeCannon();
kolvane::PixelBuffer MakeFort();
kolvane::PixelBuffer MakeStartCamp();

// The cannons' reach, blended over terrain at alpha 70 to 255.
kolvane::PixelBuffer MakeThreatOverlay();

// The up arrow, 50 x 50 on pure black; the others are its quarter turns.
kolvane::PixelBuffer MakeArrowUp();
// The picture turned a quarter clockwise (square pictures only).
kolvane::PixelBuffer TurnClockwise(const kolvane::PixelBuffer& image);

// The convoy: a 50 x 50 playfield marker and the 150 x 78 status panel
// icon, both on magenta (left out).
kolvane::PixelBuffer MakeWagonMarker();
kolvane::PixelBuffer MakeWagonIcon();

// The title menu's 800 x 600 background painting.
kolvane::PixelBuffer MakeBackdrop();

// The desktop icon at size x size; `alpha` receives its opacity per pixel.
kolvane::PixelBuffer MakeDesktopIcon(int size, std::vector<uint8_t>& alpha);

}  // namespace gfxgen
