/*
 * Edits pictures in place. The blends either wrap or clip their position, while the outline and
 * shadow change only pixels that still hold the key colour. Outline first, then shadow: shadow
 * pixels are no longer key, so in the other order they would get rims of their own.
 */
#include "tools/gfxgen/pixels.h"

namespace gfxgen {

namespace {
int WrapInto(int v, int n) {
  // The remainder takes the sign of v: -1 % 50 is -1, which becomes 49. n must not be zero.
  const int m = v % n;
  return m < 0 ? m + n : m;
}
}  // namespace

void BlendWrapped(kolvane::PixelBuffer& image, int x, int y, Pixel colour, int alpha) {
  Pixel& p = image.Row(WrapInto(y, image.height))[WrapInto(x, image.width)];
  p = Mix(p, colour, alpha);
}

void BlendClipped(kolvane::PixelBuffer& image, int x, int y, Pixel colour, int alpha) {
  if (!image.Contains(x, y)) return;
  Pixel& p = image.Row(y)[x];
  p = Mix(p, colour, alpha);
}

Pixel PixelWrapped(const kolvane::PixelBuffer& image, int x, int y) {
  return image.Row(WrapInto(y, image.height))[WrapInto(x, image.width)];
}

void AvoidPureBlack(kolvane::PixelBuffer& image) {
  for (auto& p : image.pixels) {
    if (p == kKeyBlack) p = PixelRgb(1, 0, 0);
  }
}

}  // namespace gfxgen

namespace gfxgen {

void OutlineSilhouette(kolvane::PixelBuffer& image, Pixel key, Pixel ink, bool diagonal) {
  // Tests read this untouched copy; otherwise fresh ink would count as silhouette and spread right
  // and down.
  const kolvane::PixelBuffer before = image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (before.Row(y)[x] != key) continue;
      bool touches = false;
      for (int dy = -1; dy <= 1 && !touches; ++dy) {
        for (int dx = -1; dx <= 1 && !touches; ++dx) {
          if ((dx == 0 && dy == 0) || (!diagonal && dx != 0 && dy != 0)) continue;
          touches = before.Contains(x + dx, y + dy) && before.Row(y + dy)[x + dx] != key;
        }
      }
      if (touches) image.Row(y)[x] = ink;
    }
  }
}

void DitherShadow(kolvane::PixelBuffer& image, Pixel key, float cx, float cy, float rx, float ry,
                  Pixel shade) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Measures from the pixel's centre: with cx 27 and rx 19, x = 45 gives 18.5 / 19, inside,
      // and x = 46 falls outside.
      const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
      const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
      if (dx * dx + dy * dy > 1.0f || (x + y) % 2 != 0) continue;
      if (image.Row(y)[x] == key) image.Row(y)[x] = shade;
    }
  }
}

}  // namespace gfxgen
