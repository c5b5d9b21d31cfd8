// The marks laid over the map: the cannons' reach and the direction arrows.
#include <algorithm>

#include "tools/gfxgen/art.h"
#include "tools/gfxgen/layer.h"
#include "tools/gfxgen/palette.h"
#include "tools/gfxgen/pixels.h"

namespace gfxgen {

using kolvane::PixelBuffer;
using namespace palette;

namespace {
constexpr int kHatchSpacing = 6;  // pixels between the diagonal stripes
constexpr int kBorder = 2;        // darker rim inside the field
constexpr Pixel kArrowFill = PixelRgb(250, 236, 170);
constexpr Pixel kArrowShade = PixelRgb(222, 186, 92);
constexpr Pixel kArrowRim = PixelRgb(46, 30, 16);
}  // namespace

PixelBuffer MakeThreatOverlay() {
  PixelBuffer image(kField, kField);
  for (int y = 0; y < kField; ++y) {
    for (int x = 0; x < kField; ++x) {
      // The top row and left column stay black (left out) so the field's grid
      // line still shows through the overlay.
      if (x == 0 || y == 0) continue;
      const int edge = std::min(std::min(x - 1, y - 1), std::min(kField - 1 - x, kField - 1 - y));
      const bool stripe = (x + y) % kHatchSpacing < 2;
      Pixel p = stripe ? kThreatDark : kThreatRed;
      if (edge < kBorder) p = Mix(kThreatDark, kThreatRed, edge * 80);
      image.Row(y)[x] = p;
    }
  }
  return image;
}

PixelBuffer MakeArrowUp() {
  Layer layer = MakeLayer(kField, kField, 4);
  // Lit from the upper left: the left half of the arrow is paler.
  const Paint fill = [](float x, float y) {
    return x + (y - 25.0f) * 0.2f < 25.0f ? kArrowFill : Mix(kArrowFill, kArrowShade, 150);
  };
  // Symmetric about x = 25, so the quarter turns are exact.
  FillPolygon(layer, {{25, 6}, {43, 25}, {32, 25}, {32, 44}, {18, 44}, {18, 25}, {7, 25}}, fill);
  PixelBuffer image = Resolve(layer, kKeyBlack);
  OutlineSilhouette(image, kKeyBlack, kArrowRim, false);
  OutlineSilhouette(image, kKeyBlack, Mix(kArrowRim, kInk, 128), true);
  return image;
}

PixelBuffer TurnClockwise(const PixelBuffer& image) {
  const int n = image.width;
  PixelBuffer turned(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) turned.Row(x)[n - 1 - y] = image.Row(y)[x];
  }
  return turned;
}

}  // namespace gfxgen
