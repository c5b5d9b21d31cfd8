// Direct pixel work on finished pictures: blending single pixels, with the
// coordinates wrapped so textures drawn across an edge continue on the
// opposite side (a terrain field then tiles without seams).
#pragma once

#include "platform/draw/pixel_buffer.h"
#include "tools/gfxgen/colour.h"

namespace gfxgen {

// Blends colour over the pixel at (x, y) with weight alpha/256, the position
// taken modulo the picture's size.
void BlendWrapped(kolvane::PixelBuffer& image, int x, int y, Pixel colour, int alpha);

// Blends colour over (x, y) when it lies inside the picture; nothing otherwise.
void BlendClipped(kolvane::PixelBuffer& image, int x, int y, Pixel colour, int alpha);

// The pixel at (x, y), position taken modulo the size.
Pixel PixelWrapped(const kolvane::PixelBuffer& image, int x, int y);

// Replaces every pure-black pixel with the nearest colour that is not black,
// for pictures in which black would be left out.
void AvoidPureBlack(kolvane::PixelBuffer& image);

// A smooth hump 0..256 over u in 0..256 (0 at both ends, 256 in the middle);
// a parabola that stands in for half a sine wave without the maths library.
constexpr int Hump(int u) {
  return u <= 0 || u >= 256 ? 0 : 4 * u * (256 - u) / 256;
}

}  // namespace gfxgen

namespace gfxgen {

// Puts a one-pixel rim of `ink` on every key-coloured pixel that touches the
// silhouette (with `diagonal`, corner neighbours count too), so an object
// stands out from whatever terrain it is drawn over.
void OutlineSilhouette(kolvane::PixelBuffer& image, Pixel key, Pixel ink, bool diagonal);

// A cast shadow for pictures drawn keyed: every other key pixel in the
// ellipse becomes `shade`, a chequer that reads as half-transparent shadow
// over any terrain, since a keyed quad has no partial transparency.
void DitherShadow(kolvane::PixelBuffer& image, Pixel key, float cx, float cy, float rx, float ry,
                  Pixel shade);

}  // namespace gfxgen
