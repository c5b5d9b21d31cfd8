// The objects that stand on terrain: the enemy cannon, the besieged fort and
// the convoy's starting camp. Drawn on pure black, which the game leaves out;
// nothing meant to be seen is pure black.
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

constexpr int kSamples = 4;
constexpr Pixel kShadow = PixelRgb(16, 20, 12);

// Six spokes, as unit vectors every 30 degrees (written out, so no maths
// library decides the digits).
constexpr Point kSpokes[] = {{1.0f, 0.0f}, {0.866f, 0.5f},  {0.5f, 0.866f},
                             {0.0f, 1.0f}, {-0.5f, 0.866f}, {-0.866f, 0.5f}};

// A vertical gradient paint from `top` at y0 to `bottom` at y1.
Paint Vertical(float y0, float y1, Pixel top, Pixel bottom) {
  return [=](float, float y) {
    return Mix(top, bottom, static_cast<int>((y - y0) * 256.0f / (y1 - y0)));
  };
}

void DrawSpokedWheel(Layer& layer, float cx, float cy, float r) {
  FillRing(layer, cx, cy, r, r - 2.2f,
           [=](float x, float y) { return (x - cx) + (y - cy) < 0 ? kWoodLight : kWoodDark; });
  FillRing(layer, cx, cy, r + 0.6f, r - 0.2f, Solid(kIron));
  for (const Point& s : kSpokes) {
    StrokeLine(layer, {cx - s.x * (r - 1.5f), cy - s.y * (r - 1.5f)},
               {cx + s.x * (r - 1.5f), cy + s.y * (r - 1.5f)}, 1.4f, Solid(kWood));
  }
  FillEllipse(layer, cx, cy, 2.2f, 2.2f, Solid(kIronLight));
  FillEllipse(layer, cx + 0.4f, cy + 0.4f, 1.1f, 1.1f, Solid(kIronDark));
}

void DrawBall(Layer& layer, float cx, float cy, float r) {
  FillEllipse(layer, cx, cy, r, r, [=](float x, float y) {
    const float d =
        (x - cx + r * 0.4f) * (x - cx + r * 0.4f) + (y - cy + r * 0.4f) * (y - cy + r * 0.4f);
    return Mix(kIronLight, kIronDark, static_cast<int>(d * 256.0f / (2.2f * r * r)));
  });
}

}  // namespace

PixelBuffer MakeCannon() {
  Layer layer = MakeLayer(kField, kField, kSamples);
  // Trail of the carriage resting on the ground, behind the wheel.
  FillPolygon(layer, {{9, 40}, {30, 28}, {33, 32}, {12, 43}},
              Vertical(28, 43, kWoodLight, kWoodDark));
  // The barrel: a tapered iron tube, lit along its upper side.
  const Paint barrel = [](float x, float y) {
    const float across = (y - 31.0f) + (x - 16.0f) * 0.52f;  // distance from the barrel's axis
    if (across < -2.2f) return kIronLight;
    if (across < -0.5f) return Mix(kIronLight, kIron, 128);
    if (across < 2.0f) return kIron;
    return kIronDark;
  };
  FillPolygon(layer, {{12, 27}, {41, 12}, {44, 18}, {16, 35}}, barrel);
  FillEllipse(layer, 42.8f, 15.0f, 2.6f, 3.6f, Solid(kIronLight));  // muzzle ring
  FillEllipse(layer, 43.4f, 14.8f, 1.4f, 2.2f, Solid(kInk));        // the bore
  FillEllipse(layer, 12.5f, 31.5f, 3.2f, 3.2f, barrel);             // breech
  FillEllipse(layer, 10.0f, 33.0f, 1.8f, 1.8f, Solid(kIron));       // cascabel knob
  FillRect(layer, 22.5f, 21.5f, 2.0f, 8.5f, Solid(kBronze));        // reinforcing band
  DrawSpokedWheel(layer, 25.0f, 34.0f, 9.0f);
  DrawBall(layer, 38.0f, 41.5f, 2.8f);
  DrawBall(layer, 43.6f, 41.5f, 2.8f);
  DrawBall(layer, 40.8f, 37.2f, 2.8f);
  PixelBuffer image = Resolve(layer, kKeyBlack);
  OutlineSilhouette(image, kKeyBlack, kInk, false);
  DitherShadow(image, kKeyBlack, 27.0f, 44.0f, 19.0f, 4.5f, kShadow);
  return image;
}

namespace {

// Stone with mortar joints: courses of blocks, each block a little lighter
// or darker than its neighbours.
Paint Masonry(Pixel base, int courseHeight, uint32_t seed) {
  return [=](float x, float y) {
    const int px = static_cast<int>(x * 2), py = static_cast<int>(y * 2);
    const int course = py / (courseHeight * 2);
    const int offset = (course % 2) * 5;
    const int block = (px + offset) / 10;
    if (py % (courseHeight * 2) == 0 || (px + offset) % 10 == 0) return Scale(base, 180);
    return Brighten(base, HashByte(block, course, seed) / 12 - 10);
  };
}

void DrawTower(Layer& layer, float x, float y, float w, float h, uint32_t seed) {
  FillRect(layer, x, y, w, h, Masonry(kStone, 3, seed));
  FillRect(layer, x + w * 0.62f, y, w * 0.38f, h, Solid(Scale(kStone, 200)));  // shaded side
  // Battlements along the top.
  for (float bx = x; bx < x + w - 0.5f; bx += 2.5f) {
    FillRect(layer, bx, y - 2.0f, 1.5f, 2.0f, Solid(kStoneLight));
  }
  FillRect(layer, x + w / 2 - 0.8f, y + h * 0.35f, 1.6f, 2.6f, Solid(kInk));  // loophole
}

void DrawRoof(Layer& layer, float cx, float base, float half, float height) {
  FillPolygon(layer, {{cx, base - height}, {cx + half, base}, {cx - half, base}},
              [=](float x, float) { return x < cx ? kRoofLight : kRoof; });
}

void DrawBanner(Layer& layer, float poleX, float top, Pixel field, Pixel stripe) {
  FillRect(layer, poleX - 0.5f, top, 1.2f, 12.0f, Solid(kWoodDark));
  FillPolygon(layer,
              {{poleX + 0.6f, top},
               {poleX + 10.0f, top + 1.5f},
               {poleX + 8.0f, top + 3.5f},
               {poleX + 10.0f, top + 6.0f},
               {poleX + 0.6f, top + 6.0f}},
              Solid(field));
  FillRect(layer, poleX + 0.6f, top + 2.4f, 8.4f, 1.3f, Solid(stripe));
}

}  // namespace

PixelBuffer MakeFort() {
  Layer layer = MakeLayer(kField, kField, kSamples);
  // The back wall's top walk, then the courtyard seen over the front wall.
  FillRect(layer, 7, 17, 36, 5, Masonry(kStoneLight, 2, 51));
  FillRect(layer, 10, 22, 30, 10, Solid(PixelRgb(122, 100, 70)));
  // The keep in the courtyard with its roof and the defenders' banner.
  FillRect(layer, 19, 14, 12, 14, Masonry(kStone, 3, 52));
  FillRect(layer, 27, 14, 4, 14, Solid(Scale(kStone, 196)));
  DrawRoof(layer, 25, 14.5f, 8.0f, 8.0f);
  DrawBanner(layer, 25, 0.5f, kBannerBlue, kBannerGold);
  // The front wall with its gate.
  FillRect(layer, 6, 31, 38, 14, Masonry(kStone, 3, 53));
  FillRect(layer, 6, 43, 38, 2, Solid(kStoneDark));
  for (float bx = 6.0f; bx < 44.0f; bx += 3.0f)
    FillRect(layer, bx, 29.0f, 2.0f, 2.0f, Solid(kStoneLight));
  FillRect(layer, 21, 36, 8, 9, Solid(kWoodDark));
  FillEllipse(layer, 25, 36.5f, 4.0f, 3.0f, Solid(kWoodDark));
  FillRect(layer, 24.6f, 35, 0.8f, 10, Solid(kInk));
  // Corner towers stand in front of the walls.
  DrawTower(layer, 2, 20, 9, 25, 54);
  DrawTower(layer, 39, 20, 9, 25, 55);
  DrawRoof(layer, 6.5f, 18.5f, 6.0f, 8.0f);
  DrawRoof(layer, 43.5f, 18.5f, 6.0f, 8.0f);
  PixelBuffer image = Resolve(layer, kKeyBlack);
  OutlineSilhouette(image, kKeyBlack, kInk, false);
  DitherShadow(image, kKeyBlack, 28.0f, 47.0f, 24.0f, 3.0f, kShadow);
  return image;
}

PixelBuffer MakeStartCamp() {
  Layer layer = MakeLayer(kField, kField, kSamples);
  // A canvas tent, lit on its left flank, with the entrance open.
  FillPolygon(layer, {{20, 16}, {38, 40}, {2, 40}}, [](float x, float y) {
    const Pixel flank = x < 20.0f - (y - 16.0f) * 0.1f ? kCanvas : kCanvasShade;
    return HashByte(static_cast<int>(x), static_cast<int>(y), 61) < 40 ? Scale(flank, 236) : flank;
  });
  FillPolygon(layer, {{20, 24}, {25, 40}, {16, 40}}, Solid(PixelRgb(70, 50, 34)));
  StrokeLine(layer, {20, 14}, {20, 40}, 1.2f, Solid(kWoodDark));
  StrokeLine(layer, {2, 40}, {38, 40}, 1.0f, Solid(kWoodDark));
  // Guy ropes to the pegs.
  StrokeLine(layer, {20, 16}, {44, 40}, 0.6f, Solid(kCanvasShade));
  // The convoy's pennant on a tall pole: green and gold.
  FillRect(layer, 40.5f, 4, 1.5f, 38, Solid(kWoodDark));
  FillEllipse(layer, 41.2f, 4, 1.4f, 1.4f, Solid(kBannerGold));
  FillPolygon(layer, {{42, 5}, {50, 8.5f}, {42, 12}}, Solid(PixelRgb(40, 140, 60)));
  FillPolygon(layer, {{42, 7.5f}, {47, 8.5f}, {42, 9.5f}}, Solid(kBannerGold));
  // A supply crate and a barrel by the tent.
  FillRect(layer, 29, 35, 8, 7, Vertical(35, 42, kWoodLight, kWood));
  StrokeLine(layer, {29, 35}, {37, 42}, 0.8f, Solid(kWoodDark));
  FillRect(layer, 7.5f, 39, 6, 5, Solid(kWood));
  FillRect(layer, 7.5f, 40.2f, 6, 0.8f, Solid(kIron));
  FillRect(layer, 7.5f, 42.4f, 6, 0.8f, Solid(kIron));
  PixelBuffer image = Resolve(layer, kKeyBlack);
  OutlineSilhouette(image, kKeyBlack, kInk, false);
  DitherShadow(image, kKeyBlack, 24.0f, 44.0f, 22.0f, 3.5f, kShadow);
  return image;
}

}  // namespace gfxgen
