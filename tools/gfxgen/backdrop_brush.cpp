// The backdrop's painted surface: short brush strokes that smear the colour
// found under them along the lie of the land, then a faint canvas weave.
#include "tools/gfxgen/backdrop_parts.h"
#include "tools/gfxgen/colour.h"
#include "tools/gfxgen/layer.h"
#include "tools/gfxgen/noise.h"
#include "tools/gfxgen/pixels.h"
#include "tools/gfxgen/rng.h"

namespace gfxgen {

using kolvane::PixelBuffer;

namespace {

constexpr int kStrokes = 90000;

// Stroke directions, nearly level with a few slants (unit vectors written
// out, so no maths library picks the digits).
constexpr Point kDirections[] = {{1.0f, 0.0f},    {0.985f, 0.174f}, {0.985f, -0.174f},
                                 {0.94f, 0.342f}, {0.94f, -0.342f}, {0.866f, 0.5f},
                                 {0.866f, -0.5f}, {0.5f, 0.866f}};

void Stroke(PixelBuffer& image, float cx, float cy, Point dir, float length, float width,
            Pixel colour, int alpha) {
  const int reach = static_cast<int>(length) + 1;
  for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y) {
    for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
      const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
      const float along = (dx * dir.x + dy * dir.y) / length;
      const float across = (dy * dir.x - dx * dir.y) / width;
      const float t = 1.0f - along * along - across * across;
      if (t <= 0.0f) continue;
      const int weight = static_cast<int>(t * 1.6f * static_cast<float>(alpha));
      BlendClipped(image, x, y, colour, weight > alpha ? alpha : weight);
    }
  }
}

// Where the picture's small details are (the fort, the camp): strokes there
// stay tiny so they do not smear the walls and tents away.
bool InDetail(int x, int y) {
  return (x >= 580 && x < 800 && y >= 120 && y < 280) || (x < 200 && y >= 390 && y < 530);
}

}  // namespace

void PaintBrushStrokes(PixelBuffer& image) {
  Rng rng{0xB2054u};
  for (int i = 0; i < kStrokes; ++i) {
    const int x = NextBelow(rng, kBackdropWidth), y = NextBelow(rng, kBackdropHeight);
    const bool sky = y < 300 && !InDetail(x, y);
    // The sky is brushed in long level strokes, the land in shorter ones.
    const Point dir = kDirections[sky ? NextBelow(rng, 3) : NextBelow(rng, 8)];
    float length = sky ? NextFloat(rng, 5.0f, 12.0f) : NextFloat(rng, 2.5f, 6.0f);
    if (InDetail(x, y)) length = NextFloat(rng, 1.2f, 2.2f);
    const float width = NextFloat(rng, 1.2f, 2.6f);
    const Pixel beneath = image.Row(y)[x];
    const Pixel paint = Brighten(beneath, NextIn(rng, -10, 10));
    Stroke(image, static_cast<float>(x), static_cast<float>(y), dir, length, width, paint, 120);
  }
}

void PaintCanvasGrain(PixelBuffer& image) {
  for (int y = 0; y < kBackdropHeight; ++y) {
    for (int x = 0; x < kBackdropWidth; ++x) {
      const int weave = ((x % 3 == 0) != (y % 3 == 0)) ? 3 : 0;
      const int grain = (HashByte(x, y, 501) - 128) / 40;
      image.Row(y)[x] = Brighten(image.Row(y)[x], weave + grain - 1);
    }
  }
}

}  // namespace gfxgen
