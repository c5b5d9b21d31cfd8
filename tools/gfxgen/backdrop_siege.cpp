// The backdrop's story: the fort on its hill, the besiegers' camp and the
// smoke of the siege. The sun stands low on the left, so faces turned left
// are warm and lit, faces turned right lie in violet shadow.
#include "tools/gfxgen/backdrop_parts.h"
#include "tools/gfxgen/colour.h"
#include "tools/gfxgen/layer.h"
#include "tools/gfxgen/noise.h"
#include "tools/gfxgen/pixels.h"
#include "tools/gfxgen/rng.h"

namespace gfxgen {

using kolvane::PixelBuffer;

namespace {

constexpr int kLayerSamples = 3;
constexpr Pixel kStoneLit = PixelRgb(176, 128, 100);
constexpr Pixel kStoneShade = PixelRgb(66, 56, 76);
constexpr Pixel kRoofLit = PixelRgb(170, 70, 52);
constexpr Pixel kRoofShade = PixelRgb(92, 40, 48);
constexpr Pixel kFire = PixelRgb(255, 150, 40);
constexpr Pixel kFireCore = PixelRgb(255, 232, 150);

// Top of the fort's hill at column x: a broad, smooth rise to the right.
int FortHillAt(int x) {
  const int d = x - 700;
  return 258 + d * d / 300 + RidgeAt(x, 0, 10, 40, 301);
}

// A stone face: light from the left on its first `litShare` of the width.
Paint StoneFace(float x0, float w, float litShare) {
  return [=](float x, float y) {
    const Pixel face = (x - x0) < w * litShare ? kStoneLit : kStoneShade;
    const int block = HashByte(static_cast<int>(x) / 5, static_cast<int>(y) / 3, 302);
    return Brighten(face, block / 14 - 9);
  };
}

void Battlements(Layer& layer, float x0, float x1, float top, Pixel colour) {
  for (float x = x0; x < x1 - 1.0f; x += 5.0f)
    FillRect(layer, x, top - 4.0f, 3.0f, 4.0f, Solid(colour));
}

void Tower(Layer& layer, float x, float top, float w, float base) {
  FillRect(layer, x, top, w, base - top, StoneFace(x, w, 0.55f));
  Battlements(layer, x - 1.0f, x + w + 1.0f, top, kStoneLit);
  FillPolygon(layer, {{x + w / 2, top - 26.0f}, {x + w + 2.0f, top - 3.0f}, {x - 2.0f, top - 3.0f}},
              [=](float px, float) { return px < x + w / 2 ? kRoofLit : kRoofShade; });
  FillRect(layer, x + w / 2 - 1.0f, top + 8.0f, 2.0f, 5.0f, Solid(PixelRgb(40, 30, 40)));
}

}  // namespace

void PaintFortHill(PixelBuffer& image) {
  for (int x = 480; x < kBackdropWidth; ++x) {
    const int ridge = FortHillAt(x);
    for (int y = ridge; y < 470; ++y) {
      const int down = y - ridge;
      const int lit = x < 700 ? 140 : 40;  // the slope facing the sun
      Pixel p = Mix(PixelRgb(104, 106, 62), PixelRgb(52, 66, 42), down * 256 / 200);
      p = Mix(p, PixelRgb(200, 150, 90), down < 5 ? lit : lit / 4);
      p = Brighten(p, (FractalNoise(x, y * 2, 32, 0, 3, 303) - 128) / 10);
      BlendClipped(image, x, y, p, y > 440 ? (470 - y) * 8 : 256);  // melts into the near hills
    }
  }
}

void PaintFort(PixelBuffer& image) {
  Layer layer = MakeLayer(kBackdropWidth, kBackdropHeight, kLayerSamples);
  // The keep behind the curtain wall, with the defenders' banner.
  FillRect(layer, 684, 172, 46, 84, StoneFace(684, 46, 0.5f));
  Battlements(layer, 683, 731, 172, kStoneLit);
  FillRect(layer, 700, 186, 4, 8, Solid(PixelRgb(40, 30, 40)));
  FillRect(layer, 712, 186, 4, 8, Solid(PixelRgb(40, 30, 40)));
  FillRect(layer, 706.5f, 128, 2.0f, 42, Solid(PixelRgb(50, 36, 30)));
  FillPolygon(layer, {{708, 129}, {738, 134}, {730, 141}, {738, 148}, {708, 148}},
              Solid(PixelRgb(40, 74, 160)));
  FillRect(layer, 708, 137, 26, 4, Solid(PixelRgb(232, 188, 60)));
  // Curtain wall, gate and the towers at its ends.
  FillRect(layer, 614, 222, 172, 44, StoneFace(614, 172, 0.45f));
  Battlements(layer, 614, 786, 222, kStoneLit);
  FillRect(layer, 697, 240, 20, 26, Solid(PixelRgb(60, 40, 36)));
  FillEllipse(layer, 707, 240, 10, 7, Solid(PixelRgb(60, 40, 36)));
  Tower(layer, 596, 188, 28, 270);
  Tower(layer, 770, 182, 30, 272);
  StampOnto(layer, image);
  // A breach burning in the left wall, and fire on the far tower.
  SoftDisc(image, 648, 222, 30, kFire, 120);
  SoftDisc(image, 648, 224, 10, kFireCore, 230);
  SoftDisc(image, 785, 178, 18, kFire, 130);
  SoftDisc(image, 785, 180, 6, kFireCore, 230);
}

namespace {

void Tent(Layer& layer, float x, float base, float w, float h) {
  FillPolygon(layer, {{x + w * 0.45f, base - h}, {x + w, base}, {x, base}}, [=](float px, float) {
    return px < x + w * 0.45f ? PixelRgb(236, 206, 164) : PixelRgb(140, 118, 124);
  });
  FillPolygon(layer,
              {{x + w * 0.45f, base - h * 0.55f}, {x + w * 0.56f, base}, {x + w * 0.36f, base}},
              Solid(PixelRgb(60, 40, 40)));
  FillRect(layer, x + w * 0.45f - 0.6f, base - h - 9.0f, 1.2f, 9.0f, Solid(PixelRgb(50, 36, 30)));
  FillPolygon(layer,
              {{x + w * 0.45f, base - h - 9.0f},
               {x + w * 0.45f + 9.0f, base - h - 6.5f},
               {x + w * 0.45f, base - h - 4.0f}},
              Solid(PixelRgb(180, 30, 26)));
}

// A siege gun on its carriage, aimed up to the right at the fort.
void Gun(Layer& layer, float x, float y) {
  StrokeLine(layer, {x - 8, y - 2}, {x + 14, y - 9}, 4.0f, Solid(PixelRgb(46, 44, 52)));
  StrokeLine(layer, {x - 8, y - 3.5f}, {x + 14, y - 10.5f}, 1.0f, Solid(PixelRgb(150, 120, 110)));
  FillRing(layer, x - 2, y, 5.0f, 3.0f, Solid(PixelRgb(70, 48, 32)));
  StrokeLine(layer, {x - 4, y + 1}, {x - 14, y + 4}, 2.0f, Solid(PixelRgb(70, 48, 32)));
}

}  // namespace

void PaintSiegeCamp(PixelBuffer& image) {
  Layer layer = MakeLayer(kBackdropWidth, kBackdropHeight, kLayerSamples);
  Tent(layer, 20, 452, 44, 32);
  Tent(layer, 74, 440, 36, 26);
  Tent(layer, 118, 448, 40, 30);
  Tent(layer, 44, 486, 52, 38);
  Tent(layer, 150, 420, 34, 24);
  Tent(layer, 6, 500, 46, 34);
  Gun(layer, 150, 488);
  Gun(layer, 176, 470);
  Gun(layer, 120, 512);
  StampOnto(layer, image);
  // Campfires before the tents, and powder smoke at the guns' muzzles.
  for (const Point& fire : {Point{70, 462}, Point{110, 496}}) {
    SoftDisc(image, fire.x, fire.y, 12, PixelRgb(255, 140, 50), 120);
    SoftDisc(image, fire.x, fire.y, 3, PixelRgb(255, 230, 150), 230);
  }
  for (const Point& muzzle : {Point{190, 479}, Point{164, 479}, Point{134, 503}}) {
    SoftDisc(image, muzzle.x + 8, muzzle.y - 5, 11, PixelRgb(210, 190, 180), 150);
    SoftDisc(image, muzzle.x + 18, muzzle.y - 12, 14, PixelRgb(180, 160, 160), 90);
  }
}

void PaintSmoke(PixelBuffer& image) {
  struct Column {
    float x, y, drift;
    int puffs;
  };
  constexpr Column kColumns[] = {{648, 214, 1.0f, 64}, {785, 170, 0.8f, 56}, {90, 452, 0.5f, 30}};
  Rng rng{0x5E0Cu};
  for (const Column& c : kColumns) {
    for (int i = 0; i < c.puffs; ++i) {
      const float f = static_cast<float>(i);
      // Billows: each puff a little off the column's line, growing as it rises.
      const float x = c.x - f * f * 0.06f * c.drift + NextFloat(rng, -6.0f, 6.0f) * (1 + f / 20);
      const float y = c.y - f * 5.5f + NextFloat(rng, -3.0f, 3.0f);
      const float r = 8.0f + f * 1.1f + NextFloat(rng, 0.0f, 6.0f);
      const int alpha = 80 - i * 66 / c.puffs;
      SoftDisc(image, x, y, r, PixelRgb(76, 64, 78), alpha);
      SoftDisc(image, x - r * 0.4f, y + r * 0.1f, r * 0.55f, PixelRgb(226, 158, 134), alpha / 2);
    }
  }
}

}  // namespace gfxgen
