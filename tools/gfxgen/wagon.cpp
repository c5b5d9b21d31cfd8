// The convoy: a covered supply wagon seen from the side. One drawing, placed
// at two scales: alone on the 50 x 50 playfield marker, and with its draught
// ox on the status panel's 150 x 78 icon pulled by an ox. Both on magenta, which the game
// leaves out; black outlines are drawn.
#include <algorithm>
#include <initializer_list>

#include "tools/gfxgen/art.h"
#include "tools/gfxgen/layer.h"
#include "tools/gfxgen/palette.h"
#include "tools/gfxgen/pixels.h"
#include "tools/gfxgen/rng.h"
#include "tools/gfxgen/wagon.h"

namespace gfxgen {

using kolvane::PixelBuffer;
using namespace palette;

namespace {

constexpr Pixel kOutline = PixelRgb(22, 14, 8);
constexpr Pixel kOx = PixelRgb(150, 96, 54);
constexpr Pixel kOxLight = PixelRgb(188, 134, 82);
constexpr Pixel kOxDark = PixelRgb(96, 58, 32);
constexpr Pixel kMuzzle = PixelRgb(214, 178, 146);
constexpr Pixel kHorn = PixelRgb(236, 224, 196);
constexpr Pixel kHoof = PixelRgb(44, 30, 22);

// Twelve spoke directions, 15 degrees apart over half a turn (each spoke
// crosses the hub), written out so no maths library picks the digits.
constexpr Point kSpokes[] = {{1.0f, 0.0f},      {0.966f, 0.259f},  {0.866f, 0.5f},
                             {0.707f, 0.707f},  {0.5f, 0.866f},    {0.259f, 0.966f},
                             {0.0f, 1.0f},      {-0.259f, 0.966f}, {-0.5f, 0.866f},
                             {-0.707f, 0.707f}, {-0.866f, 0.5f},   {-0.966f, 0.259f}};

// Where the drawing's own coordinates land in the picture.
struct Place {
  float x, y, scale;
  Point At(float u, float v) const { return {x + u * scale, y + v * scale}; }
  float Len(float d) const { return d * scale; }
};

std::vector<Point> Placed(const Place& at, std::initializer_list<Point> points) {
  std::vector<Point> out;
  for (const Point& p : points) out.push_back(at.At(p.x, p.y));
  return out;
}

void DrawWheel(Layer& layer, const Place& at, float u, float v, float r, int spokeStep) {
  const Point c = at.At(u, v);
  const float R = at.Len(r);
  const float rim = std::max(at.Len(2.6f), 1.2f);
  FillEllipse(layer, c.x, c.y, R, R, Solid(kIronDark));  // tyre
  FillRing(layer, c.x, c.y, R - at.Len(1.0f), R - rim,
           [=](float x, float y) { return (x - c.x) + (y - c.y) < 0 ? kWoodLight : kWood; });
  for (int i = 0; i < 12; i += spokeStep) {
    const Point& s = kSpokes[i];
    const float reach = R - rim * 0.8f;
    StrokeLine(layer, {c.x - s.x * reach, c.y - s.y * reach},
               {c.x + s.x * reach, c.y + s.y * reach}, std::max(at.Len(1.6f), 0.9f), Solid(kWood));
  }
  // Uncovered gaps between the spokes would show the magenta key; they are
  // filled dark instead so the wheel reads as a solid shape at small size.
  FillEllipse(layer, c.x, c.y, at.Len(3.2f), at.Len(3.2f), Solid(kWoodDark));
  FillEllipse(layer, c.x - at.Len(0.6f), c.y - at.Len(0.6f), at.Len(1.6f), at.Len(1.6f),
              Solid(kIronLight));
}

// The hooped canvas cover, bright and a little stained, darker in its folds.
Paint CanvasPaint(const Place& at, float left, float right) {
  return [=](float x, float y) {
    const float u = (x - at.x) / at.scale, v = (y - at.y) / at.scale;
    Pixel p = Mix(kCanvas, kCanvasShade, static_cast<int>(v * 256.0f / 44.0f));
    const float hoopSpacing = (right - left) / 5.0f;
    float inHoop = (u - left) / hoopSpacing;
    inHoop -= static_cast<float>(static_cast<int>(inHoop));
    if (inHoop < 0.12f || inHoop > 0.94f) p = Scale(p, 214);  // the fold over each hoop
    if (HashByte(static_cast<int>(x), static_cast<int>(y), 71) < 24) p = Scale(p, 246);
    return p;
  };
}

Paint Planks(const Place& at) {
  return [=](float x, float y) {
    const float v = (y - at.y) / at.scale;
    const int plank = static_cast<int>((v - 36.0f) / 4.5f);
    const float inPlank = (v - 36.0f) - static_cast<float>(plank) * 4.5f;
    Pixel p = plank % 2 == 0 ? kWood : Mix(kWood, kWoodLight, 90);
    if (inPlank < 0.8f) p = kWoodDark;
    return Brighten(p, HashByte(static_cast<int>(x) / 3, plank, 72) / 16 - 8);
  };
}

// The wagon in its own coordinates: about 100 wide and 70 high, the front
// (drawbar end) on the left, the ground at v = 70.
void DrawWagon(Layer& layer, const Place& at, int spokeStep) {
  // Drawbar to the team.
  StrokeLine(layer, at.At(16, 52), at.At(-6, 56), std::max(at.Len(2.6f), 1.4f), Solid(kWoodDark));
  // Cover with flared ends, and its shadowed front opening.
  FillPolygon(
      layer,
      Placed(at,
             {{8, 6}, {18, 3}, {34, 2}, {50, 3}, {66, 2}, {82, 3}, {94, 6}, {90, 38}, {14, 38}}),
      CanvasPaint(at, 12.0f, 92.0f));
  FillPolygon(layer, Placed(at, {{8, 6}, {14, 9}, {17, 36}, {14, 38}}), Solid(kCanvasShade));
  // The wagon box.
  FillPolygon(layer, Placed(at, {{8, 36}, {96, 36}, {92, 52}, {12, 52}}), Planks(at));
  FillRect(layer, at.At(8, 35).x, at.At(8, 35).y, at.Len(88), std::max(at.Len(1.6f), 1.0f),
           Solid(kWoodLight));
  for (float u : {30.0f, 52.0f, 74.0f}) {
    FillRect(layer, at.At(u, 36).x, at.At(u, 36).y, std::max(at.Len(1.4f), 1.0f), at.Len(16),
             Solid(kIron));
  }
  // A barrel lashed to the side.
  FillRect(layer, at.At(86, 40).x, at.At(86, 40).y, at.Len(8), at.Len(10), Solid(kWoodLight));
  DrawWheel(layer, at, 74.0f, 54.0f, 16.0f, spokeStep);
  DrawWheel(layer, at, 30.0f, 57.0f, 13.0f, spokeStep);
}

// The draught ox, facing left, in the wagon's coordinates (left of it):
// a heavy body on short legs, head low under the yoke, pale horns.
void DrawOx(Layer& layer, const Place& at) {
  const Paint coat = [=](float, float y) {
    const float v = (y - at.y) / at.scale;
    Pixel p = v < 30.0f ? kOxLight : (v < 46.0f ? kOx : kOxDark);
    if (HashByte(static_cast<int>(y), 0, 81) < 30) p = Scale(p, 240);
    return p;
  };
  // Far legs first, in shadow.
  for (float u : {-44.0f, -16.0f}) {
    FillPolygon(layer, Placed(at, {{u, 46}, {u + 7, 46}, {u + 6, 67}, {u + 1, 67}}),
                Solid(kOxDark));
  }
  // Body with the shoulder hump, and the dewlap under the neck.
  FillEllipse(layer, at.At(-28, 40).x, at.At(-28, 40).y, at.Len(22), at.Len(13), coat);
  FillEllipse(layer, at.At(-40, 31).x, at.At(-40, 31).y, at.Len(9), at.Len(7), coat);
  FillPolygon(layer, Placed(at, {{-50, 38}, {-42, 50}, {-36, 50}, {-40, 36}}), coat);
  // Head: broad brow, muzzle pointing down and forward.
  FillPolygon(layer, Placed(at, {{-47, 28}, {-56, 30}, {-62, 44}, {-58, 48}, {-50, 46}, {-44, 34}}),
              coat);
  FillEllipse(layer, at.At(-59, 45).x, at.At(-59, 45).y, at.Len(4), at.Len(3.2f), Solid(kMuzzle));
  FillEllipse(layer, at.At(-53, 34).x, at.At(-53, 34).y, at.Len(1.4f), at.Len(1.4f),
              Solid(kOutline));
  // Horns sweeping up and out.
  StrokeLine(layer, at.At(-50, 29), at.At(-56, 22), at.Len(2.4f), Solid(kHorn));
  StrokeLine(layer, at.At(-56, 22), at.At(-54, 17), at.Len(1.8f), Solid(kHorn));
  FillEllipse(layer, at.At(-48, 30).x, at.At(-48, 30).y, at.Len(2.6f), at.Len(2.2f),
              Solid(kOxDark));  // ear
  // Near legs with dark hooves.
  for (float u : {-46.0f, -18.0f}) {
    FillPolygon(layer, Placed(at, {{u, 46}, {u + 8, 46}, {u + 7, 66}, {u + 1, 66}}), coat);
    FillRect(layer, at.At(u + 0.5f, 65).x, at.At(u, 65).y, at.Len(7), at.Len(3.5f), Solid(kHoof));
  }
  FillPolygon(layer, Placed(at, {{-7, 34}, {-4, 36}, {-5, 56}, {-8, 54}}), Solid(kOxDark));
  // Wooden yoke over the neck, tied to the drawbar.
  FillRect(layer, at.At(-46, 24).x, at.At(-46, 24).y, at.Len(4), at.Len(14), Solid(kWood));
  FillRect(layer, at.At(-49, 23).x, at.At(-49, 23).y, at.Len(10), at.Len(2.6f), Solid(kWoodLight));
  StrokeLine(layer, at.At(-42, 34), at.At(-6, 54), at.Len(2.2f), Solid(kWoodDark));
}

PixelBuffer Finish(const Layer& layer) {
  PixelBuffer image = Resolve(layer, kKeyMagenta);
  OutlineSilhouette(image, kKeyMagenta, kOutline, false);
  return image;
}

}  // namespace

void DrawWagonAt(Layer& layer, float x, float y, float scale, int spokeStep) {
  DrawWagon(layer, Place{x, y, scale}, spokeStep);
}

PixelBuffer MakeWagonMarker() {
  Layer layer = MakeLayer(kField, kField, 6);
  DrawWagon(layer, Place{3.0f, 9.0f, 0.46f}, 3);
  return Finish(layer);
}

PixelBuffer MakeWagonIcon() {
  Layer layer = MakeLayer(150, 78, 4);
  const Place at{56.0f, 5.0f, 0.92f};
  DrawOx(layer, at);
  DrawWagon(layer, at, 1);
  return Finish(layer);
}

}  // namespace gfxgen
