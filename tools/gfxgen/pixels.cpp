#include "tools/gfxgen/pixels.h"

namespace gfxgen {

namespace {
int WrapInto(int v, int n) {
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
    if (p == kKeyBlack) p = Rgb(1, 0, 0);
  }
}

}  // namespace gfxgen
