// The backdrop's landscape: sky, clouds, hills, road and foreground.
#include <iterator>

#include "tools/gfxgen/backdrop_parts.h"
#include "tools/gfxgen/colour.h"
#include "tools/gfxgen/layer.h"
#include "tools/gfxgen/noise.h"
#include "tools/gfxgen/pixels.h"
#include "tools/gfxgen/rng.h"

namespace gfxgen {

using kolvane::PixelBuffer;

namespace {

constexpr float kSunX = 120.0f, kSunY = 246.0f, kSunRadius = 22.0f;
constexpr int kHorizon = 312;

struct Stop {
  int y;
  Pixel colour;
};
// Rows must rise strictly from 0: SkyAt takes the first stop below its row and divides by the
// distance between neighbours.
constexpr Stop kSkyStops[] = {{0, PixelRgb(34, 38, 86)},
                              {110, PixelRgb(86, 66, 122)},
                              {190, PixelRgb(186, 104, 110)},
                              {250, PixelRgb(238, 156, 92)},
                              {kHorizon, PixelRgb(252, 212, 142)}};

// Blends linearly between the two stops around y. Row 55 lies halfway from 0 to 110, so its weight
// is 55 * 256 / 110 = 128. From the horizon down the last colour holds.
Pixel SkyAt(int y) {
  const int last = static_cast<int>(std::size(kSkyStops)) - 1;
  for (int i = 0; i < last; ++i) {
    if (y < kSkyStops[i + 1].y) {
      const int span = kSkyStops[i + 1].y - kSkyStops[i].y;
      return Mix(kSkyStops[i].colour, kSkyStops[i + 1].colour, (y - kSkyStops[i].y) * 256 / span);
    }
  }
  return kSkyStops[last].colour;
}

// 0..256, strongest at the sun, for a glow of the given radius.
int SunGlow(int x, int y, float radius) {
  const float dx = static_cast<float>(x) - kSunX, dy = static_cast<float>(y) - kSunY;
  const float t = 1.0f - (dx * dx + dy * dy) / (radius * radius);
  // Squaring t lets the glow fade out gently at its rim: at half the radius t is 0.75 and the
  // result 144.
  return t <= 0.0f ? 0 : static_cast<int>(t * t * 256.0f);
}

// A ridge line's colour band: lit rim along the crest, body below.
void FillRange(PixelBuffer& image, int base, int amplitude, int cell, uint32_t seed, Pixel top,
               Pixel bottom, Pixel rim, int depth) {
  for (int x = 0; x < kBackdropWidth; ++x) {
    const int ridge = RidgeAt(x, base, amplitude, cell, seed);
    // Each column is filled down to the bottom edge, so a range painted later hides the lower part
    // of those behind it.
    for (int y = ridge; y < kBackdropHeight; ++y) {
      const int down = y - ridge;
      Pixel p = Mix(top, bottom, down * 256 / depth);
      // Broad patches of meadow and field, lit and shaded, then fine grain.
      const int patch = FractalNoise(x, y * 3, 64, 0, 3, seed + 7) - 128;
      p = patch > 0 ? Mix(p, PixelRgb(176, 150, 84), patch / 3)
                    : Mix(p, PixelRgb(30, 44, 34), -patch / 3);
      const int grain = FractalNoise(x, y * 2, 32, 0, 3, seed + 5) - 128;
      p = Brighten(p, grain / 10);
      // The top four rows take 160, 120, 80 and 40 parts of rim colour, plus up to 85 near the
      // sun, which stays below a full 256.
      if (down < 4) p = Mix(p, rim, (4 - down) * 40 + SunGlow(x, y, 500.0f) / 3);
      image.Row(y)[x] = p;
    }
  }
}

}  // namespace

// Noise only lifts the crest above base, since y grows downwards: base 424, amplitude 44 and noise
// 128 give row 402. The same arguments give the same ridge, which lets other painters find a
// hill's crest again.
int RidgeAt(int x, int base, int amplitude, int cell, uint32_t seed) {
  const int n = FractalNoise(x, 0, cell, 0, 3, seed);
  return base - amplitude * n / 256;
}

// Opacity falls with the squared distance from the centre, so half way out three quarters of alpha
// remain. Discs may hang over the picture's edge, because the blend is clipped.
void SoftDisc(PixelBuffer& image, float cx, float cy, float r, uint32_t colour, int alpha) {
  const int x0 = static_cast<int>(cx - r), x1 = static_cast<int>(cx + r) + 1;
  const int y0 = static_cast<int>(cy - r), y1 = static_cast<int>(cy + r) + 1;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      const float t = 1.0f - (dx * dx + dy * dy) / (r * r);
      if (t > 0.0f)
        BlendClipped(image, x, y, colour, static_cast<int>(t * static_cast<float>(alpha)));
    }
  }
}

// Overwrites every pixel without blending, so it has to come before all other layers.
void PaintSky(PixelBuffer& image) {
  for (int y = 0; y < kBackdropHeight; ++y) {
    for (int x = 0; x < kBackdropWidth; ++x) {
      Pixel p = Mix(SkyAt(y), PixelRgb(255, 232, 170), SunGlow(x, y, 260.0f));
      const float dx = static_cast<float>(x) - kSunX, dy = static_cast<float>(y) - kSunY;
      if (dx * dx + dy * dy < kSunRadius * kSunRadius) p = PixelRgb(255, 240, 196);
      image.Row(y)[x] = p;
    }
  }
}

void PaintClouds(PixelBuffer& image) {
  for (int y = 10; y < 270; ++y) {
    for (int x = 0; x < kBackdropWidth; ++x) {
      // Stretched noise gives long streaks lying along the horizon.
      const int n = FractalNoise(x + 4000, y * 4 + 4000, 128, 0, 5, 101);
      // Noise up to 132 leaves open sky; above that, cover rises four steps per noise step and is
      // capped at 200, reached at 182, so some sky shows through even the thickest cloud.
      const int density = (n - 132) * 4;
      if (density <= 0) continue;
      // Samples the same noise field six rows further down. Offsets, scale and seed must match
      // those of n, or the comparison says nothing about this cloud.
      const int below = FractalNoise(x + 4000, (y + 6) * 4 + 4000, 128, 0, 5, 101);
      const bool litUnderside = below < n;  // the cloud thins below: the sun catches it
      // Grows downwards, from 9 at row 10 to 255 at row 269, shifting both tones from violet and
      // pink towards the warmer colours near the horizon.
      const int height = y * 256 / 270;
      Pixel shade = Mix(PixelRgb(78, 60, 104), PixelRgb(170, 96, 110), height);
      Pixel lit = Mix(PixelRgb(236, 150, 130), PixelRgb(255, 206, 140), height);
      lit = Mix(lit, PixelRgb(255, 240, 200), SunGlow(x, y, 300.0f));
      Pixel c = litUnderside ? Mix(shade, lit, 180) : shade;
      BlendClipped(image, x, y, c, density > 200 ? 200 : density);
    }
  }
}

// Dark rounded copses scattered over the nearer hills, sunlit on the left.
static void PaintTreeClumps(PixelBuffer& image) {
  // The fixed seed repeats the same copses on each run. An extra draw inside the loop would move
  // all the later ones.
  Rng rng{0x7EE5u};
  for (int i = 0; i < 70; ++i) {
    const float x = NextFloat(rng, 0.0f, 800.0f);
    // These arguments repeat those of the nearest range in PaintHills; change both together, or
    // the trees leave their hill.
    const float ridge = static_cast<float>(RidgeAt(static_cast<int>(x), 424, 44, 128, 203));
    const float y = ridge + NextFloat(rng, 6.0f, 90.0f);
    // Lower on the picture means nearer, hence larger: at row 480 the radius is 10 plus up to 3.
    const float r = 4.0f + (y - 380.0f) * 0.06f + NextFloat(rng, 0.0f, 3.0f);
    // Shadow to the lower right, then the crown, then a highlight to the upper left. The order
    // matters, as each disc partly covers the one before.
    SoftDisc(image, x + r * 0.6f, y + r * 0.5f, r * 1.2f, PixelRgb(30, 40, 30), 120);
    SoftDisc(image, x, y, r, PixelRgb(40, 58, 36), 250);
    SoftDisc(image, x - r * 0.35f, y - r * 0.3f, r * 0.55f, PixelRgb(120, 120, 60), 150);
  }
}

// Runs from the farthest range to the nearest, each overlapping the last; the trees follow because
// they stand on the third.
void PaintHills(PixelBuffer& image) {
  FillRange(image, 322, 40, 100, 201, PixelRgb(150, 108, 132), PixelRgb(122, 98, 124),
            PixelRgb(236, 170, 130), 80);
  FillRange(image, 372, 56, 70, 202, PixelRgb(100, 92, 106), PixelRgb(74, 84, 84),
            PixelRgb(214, 150, 110), 90);
  FillRange(image, 424, 44, 128, 203, PixelRgb(98, 104, 58), PixelRgb(46, 62, 38),
            PixelRgb(206, 160, 90), 150);
  PaintTreeClumps(image);
}

namespace {

// The road's course, from the bottom edge to the fort's gate; the width
// shrinks with distance.
constexpr Point kRoadPath[] = {{120, 610}, {230, 566}, {400, 546}, {580, 528},
                               {690, 500}, {735, 462}, {690, 424}, {640, 392},
                               {655, 356}, {700, 330}, {712, 300}};
}  // namespace

void PaintRoad(PixelBuffer& image) {
  const int legs = static_cast<int>(std::size(kRoadPath)) - 1;
  for (int leg = 0; leg < legs; ++leg) {
    const Point a = kRoadPath[leg], b = kRoadPath[leg + 1];
    // Sixty overlapping discs make up a leg. t stops at 59/60, as the next leg starts on the
    // shared point. The longest leg, about 171 pixels, moves under 3 pixels a step, well within
    // the road's radius there.
    for (int step = 0; step < 60; ++step) {
      const float t = static_cast<float>(step) / 60.0f;
      const float x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
      // About 21 pixels at the bottom edge and 2.6 at row 300. Path points must stay well below
      // row 257 on the picture, where the radius would reach zero.
      const float r = 2.0f + (y - 290.0f) * 0.06f;
      SoftDisc(image, x, y + r * 0.4f, r * 1.3f, PixelRgb(52, 50, 36), 150);  // verge shadow
      SoftDisc(image, x, y, r, PixelRgb(170, 136, 96), 256);
      SoftDisc(image, x - r * 0.3f, y - r * 0.25f, r * 0.4f, PixelRgb(226, 186, 128), 140);
    }
  }
}

void PaintForeground(PixelBuffer& image) {
  // The meadow darkens towards the viewer; tufts of grass stand out against it.
  for (int y = 470; y < kBackdropHeight; ++y) {
    for (int x = 0; x < kBackdropWidth; ++x) {
      // Runs from 0 at row 470 to 254 at the last row, so the dark green starts without a visible
      // edge and ends at a weight of 169.
      const int t = (y - 470) * 256 / 130;
      BlendClipped(image, x, y, PixelRgb(24, 40, 22), t * 2 / 3);
    }
  }
  // Tufts and bushes share this generator: changing the number of tufts, or the draws for each,
  // also rearranges the bushes.
  Rng rng{0xF0E5u};
  for (int i = 0; i < 2600; ++i) {
    const int x = NextBelow(rng, kBackdropWidth), y = NextIn(rng, 480, kBackdropHeight - 1);
    // Nearer tufts are taller: the row adds nothing at 480 and 9 pixels at 599.
    const int length = 3 + (y - 470) / 14 + NextBelow(rng, 4);
    const int lean = NextIn(rng, -3, 3);
    const Pixel blade = NextBelow(rng, 3) == 0 ? PixelRgb(150, 150, 70) : PixelRgb(56, 88, 40);
    // Grows the blade upwards from its root, spreading the lean over its length: with lean 3 and
    // length 12 it shifts one column every four rows.
    for (int k = 0; k < length; ++k) BlendClipped(image, x + lean * k / length, y - k, blade, 110);
  }
  // Dark bushes framing the lower corners.
  for (int i = 0; i < 40; ++i) {
    // Alternates sides, twenty bushes each. Centres may lie outside the picture, so that some
    // bushes are cut off by its edge.
    const bool left = i % 2 == 0;
    const float x = left ? NextFloat(rng, -20, 150) : NextFloat(rng, 660, 820);
    const float y = NextFloat(rng, 540, 620);
    const float r = NextFloat(rng, 16, 34);
    SoftDisc(image, x, y, r, PixelRgb(26, 44, 26), 230);
    SoftDisc(image, x - r * 0.3f, y - r * 0.35f, r * 0.5f, PixelRgb(84, 104, 50), 110);
  }
}

}  // namespace gfxgen
