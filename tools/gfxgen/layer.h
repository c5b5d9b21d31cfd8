// A supersampled drawing surface for the sprites. Shapes are filled on a grid
// `ss` times finer than the picture; Resolve averages each pixel's covered
// samples. A pixel less than half covered becomes the key colour, a covered
// one gets the average of its covered samples only, so the edges are smooth
// inside the picture yet never blend with the key colour (no pink or grey
// fringes where the key is left out).
#pragma once

#include <functional>
#include <vector>

#include "platform/draw/pixel_buffer.h"
#include "tools/gfxgen/colour.h"

namespace gfxgen {

// Colour of a sample at picture coordinates (x, y) (pixel units, floats).
using Paint = std::function<Pixel(float x, float y)>;

struct Layer {
  int width = 0;  // picture size in pixels
  int height = 0;
  int ss = 4;                    // samples per pixel along each axis
  std::vector<Pixel> colour;     // (width*ss) x (height*ss)
  std::vector<uint8_t> covered;  // 1 where something was painted
};

struct Point {
  float x;
  float y;
};

Layer MakeLayer(int width, int height, int ss);

// A paint of one colour.
Paint Solid(Pixel colour);

// Fills the shapes; coordinates in picture pixels.
void FillPolygon(Layer& layer, const std::vector<Point>& points, const Paint& paint);
void FillEllipse(Layer& layer, float cx, float cy, float rx, float ry, const Paint& paint);
void FillRect(Layer& layer, float x, float y, float w, float h, const Paint& paint);
// A straight stroke of the given width with round ends.
void StrokeLine(Layer& layer, Point a, Point b, float width, const Paint& paint);
// A ring between two radii (for wheels).
void FillRing(Layer& layer, float cx, float cy, float outer, float inner, const Paint& paint);

// Erases (uncovers) an ellipse again, for holes such as between spokes.
void ClearEllipse(Layer& layer, float cx, float cy, float rx, float ry);

// The picture: covered pixels averaged, the rest `key`.
kolvane::PixelBuffer Resolve(const Layer& layer, Pixel key);

// Like Resolve, and also each pixel's coverage 0..255 (for alpha channels).
kolvane::PixelBuffer ResolveWithCoverage(const Layer& layer, Pixel key,
                                         std::vector<uint8_t>& coverage);

}  // namespace gfxgen

namespace gfxgen {

// Blends the layer's painted shapes onto a picture of the same size, each
// pixel by the share of its samples that are covered: soft, anti-aliased
// edges for the background painting, which has no key colour.
void StampOnto(const Layer& layer, kolvane::PixelBuffer& image);

}  // namespace gfxgen
