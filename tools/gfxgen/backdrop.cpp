// The title menu's background painting, 800 x 600: a sunset over rolling
// hills, a road winding up to a fort under siege on the right, the
// besiegers' tents and guns on the left, smoke rising into the sky. The menu
// panel covers the middle (200..600 by 100..500), so the story is told in the
// top band, both sides and the bottom.
//
// Painted in layers (sky, clouds, hills, road, buildings, smoke) and then
// gone over with thousands of short brush strokes that pick up the colour
// beneath them, which gives the picture its hand-painted surface.
#include "tools/gfxgen/art.h"
#include "tools/gfxgen/backdrop_parts.h"
#include "tools/gfxgen/noise.h"
#include "tools/gfxgen/pixels.h"
#include "tools/gfxgen/rng.h"

namespace gfxgen {

using kolvane::PixelBuffer;

PixelBuffer MakeBackdrop() {
  PixelBuffer image(kBackdropWidth, kBackdropHeight);
  PaintSky(image);
  PaintClouds(image);
  PaintHills(image);
  PaintFortHill(image);
  PaintRoad(image);
  PaintSmoke(image);
  PaintFort(image);
  PaintSiegeCamp(image);
  PaintForeground(image);
  PaintBrushStrokes(image);
  PaintCanvasGrain(image);
  return image;
}

}  // namespace gfxgen
