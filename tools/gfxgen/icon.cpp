// The desktop icon: the convoy's wagon against a sunset on a rounded square,
// drawn afresh at each size so the small ones stay crisp.
#include "tools/gfxgen/art.h"
#include "tools/gfxgen/layer.h"
#include "tools/gfxgen/pixels.h"
#include "tools/gfxgen/wagon.h"

namespace gfxgen {

using kolvane::PixelBuffer;

namespace {

constexpr Pixel kSkyTop = PixelRgb(250, 176, 92);
constexpr Pixel kSkyLow = PixelRgb(150, 62, 78);
constexpr Pixel kHill = PixelRgb(70, 96, 48);
constexpr Pixel kHillDark = PixelRgb(40, 62, 34);
constexpr Pixel kRim = PixelRgb(70, 14, 14);

void FillRoundedSquare(Layer& layer, float x, float size, float radius, const Paint& paint) {
  FillRect(layer, x + radius, x, size - 2 * radius, size, paint);
  FillRect(layer, x, x + radius, size, size - 2 * radius, paint);
  for (float cx : {x + radius, x + size - radius}) {
    for (float cy : {x + radius, x + size - radius})
      FillEllipse(layer, cx, cy, radius, radius, paint);
  }
}

}  // namespace

PixelBuffer MakeDesktopIcon(int size, std::vector<uint8_t>& alpha) {
  const float s = static_cast<float>(size);
  Layer shape = MakeLayer(size, size, 4);
  const float margin = s / 32.0f;
  FillRoundedSquare(shape, margin, s - 2 * margin, s * 0.2f, Solid(kRim));
  const float border = s / 24.0f;
  const Paint backdrop = [=](float, float y) {
    if (y > s * 0.72f)
      return Mix(kHill, kHillDark, static_cast<int>((y - s * 0.72f) * 256 / (s * 0.3f)));
    return Mix(kSkyTop, kSkyLow, static_cast<int>(y * 256 / (s * 0.72f)));
  };
  FillRoundedSquare(shape, margin + border, s - 2 * (margin + border), s * 0.2f - border, backdrop);
  PixelBuffer image = ResolveWithCoverage(shape, PixelRgb(0, 0, 0), alpha);
  // Partly covered rim pixels carry the rim colour at reduced opacity.
  for (size_t i = 0; i < alpha.size(); ++i) {
    if (alpha[i] > 0 && image.pixels[i] == 0) image.pixels[i] = kRim;
  }
  // The wagon is cut out hard-edged and outlined, as on the playfield, so it
  // keeps a clear silhouette against the sky at the smallest size.
  Layer wagon = MakeLayer(size, size, 4);
  const float scale = s * 0.0080f;
  DrawWagonAt(wagon, s * 0.5f - 45.0f * scale, s * 0.52f - 36.0f * scale, scale,
              size < 100 ? 3 : 1);
  PixelBuffer cutout = Resolve(wagon, kKeyMagenta);
  for (int pass = 0; pass < (size >= 128 ? 2 : 1); ++pass) {
    OutlineSilhouette(cutout, kKeyMagenta, kInk, pass > 0);
  }
  for (size_t i = 0; i < cutout.pixels.size(); ++i) {
    if (cutout.pixels[i] != kKeyMagenta) image.pixels[i] = cutout.pixels[i];
  }
  return image;
}

}  // namespace gfxgen
