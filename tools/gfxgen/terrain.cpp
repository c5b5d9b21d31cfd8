// The three terrain fields. Each is a full 50 x 50 texture that tiles; the
// game itself draws the dark grid line along the top row and left column.
#include "tools/gfxgen/art.h"
#include "tools/gfxgen/layer.h"
#include "tools/gfxgen/noise.h"
#include "tools/gfxgen/palette.h"
#include "tools/gfxgen/pixels.h"
#include "tools/gfxgen/rng.h"

namespace gfxgen {

using kolvane::PixelBuffer;
using namespace palette;

namespace {

// A base of soft patches between two colours, plus fine grain.
PixelBuffer PatchyGround(Pixel dark, Pixel light, uint32_t seed) {
  PixelBuffer image(kField, kField);
  for (int y = 0; y < kField; ++y) {
    for (int x = 0; x < kField; ++x) {
      const int patch = FractalNoise(x, y, 25, kField, 3, seed);
      const int grain = HashByte(x, y, seed + 99) - 128;
      image.Row(y)[x] = Brighten(Mix(dark, light, patch * 2 - 64), grain / 40);
    }
  }
  return image;
}

// A blade of grass from its root upwards, dark at the root, light at the tip.
void DrawBlade(PixelBuffer& image, int x, int y, int height, int lean, Pixel root, Pixel tip) {
  for (int i = 0; i < height; ++i) {
    const int t = height > 1 ? i * 256 / (height - 1) : 256;
    const int dx = lean * i / (height > 1 ? height : 1);
    BlendWrapped(image, x + dx, y - i, Mix(root, tip, t), 150);
  }
}

void ScatterBlades(PixelBuffer& image, Rng& rng, int count) {
  for (int i = 0; i < count; ++i) {
    const int x = NextBelow(rng, kField), y = NextBelow(rng, kField);
    const int shade = NextBelow(rng, 3);
    const Pixel root = shade == 0 ? kGrassDeep : Scale(kGrassMid, 220);
    const Pixel tip = shade == 2 ? Mix(kGrassLight, kGrassTip, 128) : kGrassLight;
    DrawBlade(image, x, y, NextIn(rng, 2, 5), NextIn(rng, -2, 2), root, tip);
  }
}

void ScatterFlowers(PixelBuffer& image, Rng& rng, int count) {
  for (int i = 0; i < count; ++i) {
    const int x = NextBelow(rng, kField), y = NextBelow(rng, kField);
    const Pixel petal = NextBelow(rng, 2) == 0 ? kFlowerWhite : kFlowerYellow;
    BlendWrapped(image, x, y, petal, 220);
    BlendWrapped(image, x + 1, y, petal, 90);
    BlendWrapped(image, x, y + 1, kGrassDeep, 120);
  }
}

}  // namespace

PixelBuffer MakeGrass() {
  PixelBuffer image = PatchyGround(Brighten(kGrassDeep, 8), Mix(kGrassMid, kGrassLight, 90), 11);
  Rng rng{0x6A55u};
  ScatterBlades(image, rng, 220);
  ScatterFlowers(image, rng, 4);
  AvoidPureBlack(image);
  return image;
}

namespace {

// Colour of a sunlit blob of leaves: light towards the upper left, shadowed
// towards the lower right, broken up by leafy noise.
Paint LeafPaint(float cx, float cy, float r, Pixel shadow, Pixel mid, Pixel light, uint32_t seed) {
  return [=](float x, float y) {
    const float lx = x - (cx - 0.4f * r), ly = y - (cy - 0.45f * r);
    const float d = (lx * lx + ly * ly) / (2.0f * r * r);  // 0 at the light, ~1 far side
    int t = static_cast<int>(d * 256.0f);
    t += (ValueNoise(static_cast<int>(x * 4), static_cast<int>(y * 4), 3, 0, seed) - 128) / 2;
    if (t < 110) return Mix(light, mid, t * 256 / 110);
    return Mix(mid, shadow, (t - 110) * 256 / 146);
  };
}

void DrawBroadleaf(Layer& layer, float cx, float cy, float r, uint32_t seed) {
  // The shadow it throws on the ground, down and to the right.
  FillEllipse(layer, cx + r * 0.35f, cy + r * 0.75f, r * 0.95f, r * 0.55f,
              Solid(Scale(kForestFloor, 170)));
  FillRect(layer, cx - 1.5f, cy + r * 0.3f, 3.0f, r * 0.75f, Solid(kWoodDark));
  FillRect(layer, cx - 1.5f, cy + r * 0.3f, 1.2f, r * 0.75f, Solid(kWood));
  // Three overlapping clumps make a canopy, lit as one.
  const Paint leaves = LeafPaint(cx, cy, r, kCanopyShadow, kCanopyMid, kCanopyLight, seed);
  FillEllipse(layer, cx - r * 0.45f, cy + r * 0.05f, r * 0.62f, r * 0.58f, leaves);
  FillEllipse(layer, cx + r * 0.42f, cy + r * 0.1f, r * 0.6f, r * 0.55f, leaves);
  FillEllipse(layer, cx, cy - r * 0.3f, r * 0.7f, r * 0.62f, leaves);
  FillEllipse(layer, cx - r * 0.3f, cy - r * 0.5f, r * 0.22f, r * 0.18f, Solid(kCanopyGlint));
}

void DrawPine(Layer& layer, float cx, float base, float h, uint32_t seed) {
  const float w = h * 0.42f;
  FillEllipse(layer, cx + w * 0.45f, base, w * 0.9f, h * 0.14f, Solid(Scale(kForestFloor, 170)));
  FillRect(layer, cx - 1.2f, base - h * 0.16f, 2.4f, h * 0.2f, Solid(kWoodDark));
  // Three tiers, each a triangle lit on its left half.
  for (int tier = 0; tier < 3; ++tier) {
    const float top = base - h + static_cast<float>(tier) * h * 0.24f;
    const float bottom = top + h * 0.45f;
    const float half = w * (0.55f + 0.22f * static_cast<float>(tier));
    const Paint needles = [=](float x, float y) {
      const int n = ValueNoise(static_cast<int>(x * 5), static_cast<int>(y * 5), 2, 0, seed);
      const Pixel side = x < cx ? kPineLight : kPineDark;
      return Brighten(side, (n - 128) / 8 - (x < cx ? 0 : 4));
    };
    FillPolygon(layer, {{cx, top}, {cx + half, bottom}, {cx - half, bottom}}, needles);
  }
}

}  // namespace

PixelBuffer MakeForest() {
  Layer layer = MakeLayer(kField, kField, 4);
  const PixelBuffer ground = PatchyGround(kForestFloor, kForestFloorLight, 23);
  FillRect(layer, 0, 0, kField, kField,
           [&](float x, float y) { return ground.Row(static_cast<int>(y))[static_cast<int>(x)]; });
  // Back row first so the front trees overlap it.
  DrawPine(layer, 9.0f, 22.0f, 21.0f, 31);
  DrawBroadleaf(layer, 30.0f, 11.0f, 11.0f, 32);
  DrawPine(layer, 46.0f, 24.0f, 19.0f, 33);
  DrawBroadleaf(layer, 13.0f, 35.0f, 10.5f, 34);
  DrawPine(layer, 30.0f, 47.0f, 20.0f, 35);
  DrawBroadleaf(layer, 42.0f, 39.0f, 9.0f, 36);
  PixelBuffer image = Resolve(layer, kKeyBlack);
  AvoidPureBlack(image);
  return image;
}

namespace {

// A wave crest: a short hump of foam with a darker trough beneath it.
void DrawWave(PixelBuffer& image, int x0, int y0, int length, int height) {
  for (int i = 0; i <= length; ++i) {
    const int along = i * 256 / length;
    // Lift rounded to the nearest pixel so the crest is a smooth swell.
    const int lift = (Hump(along) * height + 128) / 256;
    const int fade = Hump(along) / 2 + 90;  // foam thins towards both ends
    BlendWrapped(image, x0 + i, y0 - lift, kWaterCrest, fade);
    BlendWrapped(image, x0 + i, y0 - lift + 1, kWaterLight, fade * 2 / 3);
    BlendWrapped(image, x0 + i, y0 - lift + 2, kWaterDeep, 90);
    BlendWrapped(image, x0 + i, y0 - lift - 1, kWaterMid, 70);
  }
}

}  // namespace

PixelBuffer MakeWater() {
  PixelBuffer image(kField, kField);
  for (int y = 0; y < kField; ++y) {
    for (int x = 0; x < kField; ++x) {
      const int depth = FractalNoise(x, y, 25, kField, 3, 41);
      // Ripples stretched along the waves: noise squeezed vertically.
      const int ripple = ValueNoise(x * 2 + y, y * 5, 10, 0, 42) - 128;
      const Pixel body = Mix(kWaterDeep, kWaterMid, depth * 2 - 40);
      image.Row(y)[x] = Mix(body, kWaterLight, ripple > 40 ? (ripple - 40) * 2 : 0);
    }
  }
  // Rows of crests, every other row shifted by half a crest, like a brick bond.
  Rng rng{0x3A7Eu};
  for (int row = 0; row < 6; ++row) {
    const int y = 5 + row * 9 + NextIn(rng, -1, 1);
    const int shift = (row % 2) * 12;
    for (int x = shift; x < kField + shift; x += 25) {
      DrawWave(image, x + NextIn(rng, -3, 3), y, NextIn(rng, 11, 17), NextIn(rng, 1, 2));
    }
  }
  // A few glints where the light catches the water.
  for (int i = 0; i < 10; ++i) {
    BlendWrapped(image, NextBelow(rng, kField), NextBelow(rng, kField), kWaterCrest, 150);
  }
  AvoidPureBlack(image);
  return image;
}

}  // namespace gfxgen
