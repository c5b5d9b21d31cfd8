// The quad compositor against the plain drawing it replaces: every scene is
// drawn with each quad drawn at once (the reference), with the compositor's
// scalar kernels and with every build of its vector kernels the processor
// runs, and the frames must agree bit for bit. The layer kernel's builds and
// its scalar twin are also checked against the per-pixel rule on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw/band_cover.h"
#include "platform/draw/batch_planner.h"
#include "platform/draw/canvas.h"
#include "platform/draw/composite_rows.h"
#include "platform/draw/frame_damage.h"
#include "platform/draw/frame_size.h"
#include "platform/draw/glyph_source.h"
#include "platform/draw/pixel_rows.h"
#include "platform/draw/quad_batch.h"
#include "platform/draw/quad_raster.h"
#include "platform/draw/recorded_batch.h"

namespace kolvane {
namespace {

constexpr Colour kMagenta = Rgb(255, 0, 255);
constexpr Colour kBackground = Rgb(20, 60, 90);

// ---- The layer kernel ----

struct KernelCase {
  int width;
  int height;
  uint32_t alpha;
  bool keyed;
  int firstBit;
};

// The per-pixel rule the kernel implements.
void ReferenceLayer(uint32_t* dst, int64_t stride, const CompositeLayer& layer) {
  for (int y = 0; y < layer.height; ++y)
    for (int x = 0; x < layer.width; ++x) {
      const uint8_t* bits =
          layer.bits.first != nullptr ? layer.bits.first + y * layer.bits.stride : nullptr;
      if (bits != nullptr && !KeyBitSet(bits, layer.bits.firstBit + x)) continue;
      const uint32_t top = layer.src[y * layer.srcStride + x];
      uint32_t& out = dst[y * stride + x];
      out = layer.alpha == 255 ? top : BlendPixel(top, out, layer.alpha);
    }
}

TEST(CompositeLayer, VectorAndScalarFormsFollowThePerPixelRule) {
  const KernelCase cases[] = {
      {1, 1, 255, false, 0}, {1, 3, 128, true, 5},   {15, 2, 255, true, 0},  {16, 4, 255, false, 0},
      {16, 4, 1, true, 7},   {17, 3, 130, true, 3},  {31, 5, 254, false, 0}, {33, 2, 255, true, 9},
      {50, 8, 70, true, 0},  {50, 8, 255, true, 13}, {64, 1, 210, false, 0}, {79, 6, 140, true, 31},
  };
  std::mt19937 random(1234);
  for (const KernelCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " alpha " << c.alpha
                                      << (c.keyed ? " keyed" : "") << " bit " << c.firstBit);
    const int64_t srcStride = c.firstBit + c.width + 5;
    // The texture block ends exactly at the end of its allocation, as the
    // last row of a texture does.
    std::vector<uint32_t> src(static_cast<size_t>(srcStride * (c.height - 1) + c.width));
    for (uint32_t& p : src) p = random() & 0xFFFFFFu;
    const int64_t bitStride = (c.firstBit + c.width + 7) / 8 + 3;
    std::vector<uint8_t> bits(static_cast<size_t>(bitStride * c.height), 0);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < (bitStride - 3) * 8; ++x)
        if (random() % 3 != 0) {
          uint8_t& byte = bits[static_cast<size_t>(y * bitStride + x / 8)];
          byte = static_cast<uint8_t>(byte | (1u << (x % 8)));
        }
    CompositeLayer layer;
    layer.src = src.data();
    layer.srcEnd = src.data() + src.size();
    layer.srcStride = srcStride;
    if (c.keyed) layer.bits = KeyBits{bits.data(), bitStride, c.firstBit};
    layer.width = c.width;
    layer.height = c.height;
    layer.alpha = c.alpha;
    const int64_t dstStride = c.width + 16 + 3;
    std::vector<uint32_t> start(static_cast<size_t>(dstStride * c.height));
    for (uint32_t& p : start) p = random() & 0xFFFFFFu;
    std::vector<uint32_t> expected = start, scalar = start;
    ReferenceLayer(expected.data(), dstStride, layer);
    CompositeLayerScalar(scalar.data(), dstStride, layer);
    EXPECT_EQ(scalar, expected);
    EXPECT_NE(expected, start);  // the case draws something
    for (const auto& build : CompositeLayerVersions()) {
      if (!CpuRuns(build.isa)) continue;
      std::vector<uint32_t> vector = start;
      build.run(vector.data(), dstStride, layer);
      EXPECT_EQ(vector, expected) << VectorIsaName(build.isa);
    }
  }
}

// ---- Whole scenes on the canvas ----

// Sprites and quads every scene can use. Quads 1..9 are made at set-up.
enum SceneQuad {
  kOpaque50 = 1,    // 50 x 50, no key pixels
  kObject50 = 2,    // 50 x 50, a blob on black
  kArrow50 = 3,     // 50 x 50, a triangle on black
  kOverlay50 = 4,   // 50 x 50, a disc on black
  kOdd7x3 = 5,      // 7 x 3, scattered key pixels
  kOdd17x33 = 6,    // 17 x 33, keyed on magenta
  kOdd63x5 = 7,     // 63 x 5, no key pixels
  kTall30x700 = 8,  // taller than the frame
  kAllKey = 9,      // 12 x 12, only key pixels
};

void Fill(Canvas& canvas, SpriteId sprite, int w, int h, uint32_t seed,
          const std::function<bool(int, int)>& drawn, Colour key = kBlack) {
  canvas.MakeSprite(sprite, w, h, kTextureSprite);
  std::mt19937 random(seed);
  canvas.BeginDrawing(canvas.SpriteTarget(sprite));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Never the key colour where drawn: the channels stay off 0 and 255.
      const Colour c =
          Rgb(1 + static_cast<int>(random() % 250), 1 + static_cast<int>(random() % 250),
              1 + static_cast<int>(random() % 250));
      canvas.FillBox(x, y, 1, 1, drawn(x, y) ? c : key);
    }
  canvas.EndDrawing();
  canvas.SetSpriteKey(sprite, key);
}

void MakeSceneQuads(Canvas& canvas) {
  const auto all = [](int, int) { return true; };
  Fill(canvas, SpriteId{kOpaque50}, 50, 50, 1, all);
  Fill(canvas, SpriteId{kObject50}, 50, 50, 2, [](int x, int y) {
    return (x - 25) * (x - 25) + (y - 22) * (y - 22) * 2 < 300 || (x > 20 && x < 24);
  });
  Fill(canvas, SpriteId{kArrow50}, 50, 50, 3,
       [](int x, int y) { return y > 10 && y < 40 && x > 10 && x < y; });
  Fill(canvas, SpriteId{kOverlay50}, 50, 50, 4,
       [](int x, int y) { return (x - 25) * (x - 25) + (y - 25) * (y - 25) < 400; });
  Fill(canvas, SpriteId{kOdd7x3}, 7, 3, 5, [](int x, int y) { return (x + y) % 3 != 0; });
  Fill(
      canvas, SpriteId{kOdd17x33}, 17, 33, 6, [](int x, int y) { return x != 8 && y % 5 != 2; },
      kMagenta);
  Fill(canvas, SpriteId{kOdd63x5}, 63, 5, 7, all);
  Fill(canvas, SpriteId{kTall30x700}, 30, 700, 8, [](int x, int y) { return (x * y) % 7 != 0; });
  Fill(canvas, SpriteId{kAllKey}, 12, 12, 9, [](int, int) { return false; });
  for (int q = kOpaque50; q <= kAllKey; ++q) canvas.MakeQuad(QuadId{q}, SpriteId{q});
}

// The play loop's map: four layers over a field grid, scrolled.
void DrawFieldGrid(Canvas& canvas, int scrollX, int scrollY, int fields) {
  canvas.ClearFrame(kBlack);
  canvas.BeginQuads();
  const int layers[4] = {kOpaque50, kObject50, kOverlay50, kArrow50};
  const int alphas[4] = {255, 255, 0, 130};
  for (int layer = 0; layer < 4; ++layer)
    for (int x = 0; x < fields; ++x)
      for (int y = 0; y < fields; ++y) {
        if (layer == 1 && (x + y) % 3 == 0) continue;  // not every field holds an object
        const int alpha = layer == 2 ? std::min(70 * (1 + (x * 7 + y) % 4), 255) : alphas[layer];
        canvas.DrawQuad(QuadId{layers[layer]}, x * 50 - scrollX, y * 50 - scrollY, alpha);
      }
  canvas.EndQuads();
}

struct Scene {
  std::string name;
  std::function<void(Canvas&)> draw;
};

std::vector<Scene> Scenes() {
  std::vector<Scene> scenes = {
      {"the map at no scroll", [](Canvas& c) { DrawFieldGrid(c, 0, 0, 17); }},
      {"the map at odd scroll offsets", [](Canvas& c) { DrawFieldGrid(c, 23, 37, 18); }},
      {"the map scrolled past the top left", [](Canvas& c) { DrawFieldGrid(c, -101, -77, 16); }},
      {"fields cut by every edge",
       [](Canvas& c) {
         c.ClearFrame(kBackground);
         c.BeginQuads();
         for (int q : {kOpaque50, kObject50, kArrow50}) {
           const int alpha = q == kArrow50 ? 130 : 255;
           for (auto [x, y] : std::array<std::array<int, 2>, 9>{{{-49, 100},
                                                                 {-25, -25},
                                                                 {300, -49},
                                                                 {775, -1},
                                                                 {799, 300},
                                                                 {760, 575},
                                                                 {400, 599},
                                                                 {-3, 580},
                                                                 {-50, -50}}})
             c.DrawQuad(QuadId{q}, x, y, alpha);
         }
         c.EndQuads();
       }},
      {"sizes not 50 x 50 at unaligned places",
       [](Canvas& c) {
         c.ClearFrame(kBackground);
         c.BeginQuads();
         for (int i = 0; i < 40; ++i) {
           const int q = kOdd7x3 + i % 3;
           c.DrawQuad(QuadId{q}, (i * 97) % 830 - 15, (i * 61) % 630 - 15,
                      i % 2 ? 255 : 40 + i * 5);
         }
         c.DrawQuad(QuadId{kTall30x700}, 401, -37, 255);
         c.DrawQuad(QuadId{kTall30x700}, 415, -60, 99);
         c.DrawQuad(QuadId{kAllKey}, 100, 100, 255);
         c.EndQuads();
       }},
      {"alpha out of range, 0, 1, in between, 254, 255",
       [](Canvas& c) {
         c.ClearFrame(kBackground);
         c.BeginQuads();
         const int alphas[] = {-5, 0, 1, 2, 127, 128, 200, 254, 255, 300};
         for (int i = 0; i < 10; ++i) {
           c.DrawQuad(QuadId{kOpaque50}, 20 + i * 60, 20, alphas[i]);
           c.DrawQuad(QuadId{kObject50}, 20 + i * 60, 20, alphas[(i + 3) % 10]);
           c.DrawQuad(QuadId{kOdd17x33}, 33 + i * 60, 41, alphas[(i + 7) % 10]);
         }
         c.EndQuads();
       }},
      {"fields overdrawn after their terrain, in part, by quads off the grid",
       [](Canvas& c) {
         c.ClearFrame(kBackground);
         c.BeginQuads();
         for (int q : {kOpaque50, kObject50, kArrow50})
           for (int x = 0; x < 5; ++x)
             for (int y = 0; y < 5; ++y)
               c.DrawQuad(QuadId{q}, x * 50 - 7, y * 50 - 3, q == kArrow50 ? 130 : 255);
         c.DrawQuad(QuadId{kOdd17x33}, 140, 40, 200);  // over two fields
         c.DrawQuad(QuadId{kOpaque50}, 60, 60);        // a field of its own over four others
         c.DrawQuad(QuadId{kObject50}, 60, 60);        // held by it
         c.DrawQuad(QuadId{kOdd63x5}, 61, 80, 90);     // not in its columns
         c.DrawQuad(QuadId{kOpaque50}, 200, 200);
         c.DrawQuad(QuadId{kOpaque50}, 200, 200);  // the terrain again, on itself
         c.DrawQuad(QuadId{kArrow50}, 200, 200, 130);
         c.EndQuads();
       }},
      {"one field under more layers than a stack takes",
       [](Canvas& c) {
         c.ClearFrame(kBackground);
         c.BeginQuads();
         c.DrawQuad(QuadId{kOpaque50}, 100, 100);
         for (int i = 0; i < 10; ++i)
           c.DrawQuad(QuadId{i % 2 ? kArrow50 : kObject50}, 100, 100, 60 + i * 20);
         c.DrawQuad(QuadId{kOpaque50}, 300, 100);
         for (int i = 0; i < 6; ++i) c.DrawQuad(QuadId{kOverlay50}, 300, 100, 30 + i * 30);
         c.EndQuads();
       }},
      {"an empty batch",
       [](Canvas& c) {
         c.ClearFrame(kBackground);
         c.BeginQuads();
         c.EndQuads();
       }},
      {"a batch over a picture without a clear",
       [](Canvas& c) {
         c.BeginDrawing(c.FrameTarget());
         c.FillBox(0, 0, 800, 600, kBackground);
         c.FillBox(100, 100, 300, 200, Rgb(200, 200, 0));
         c.EndDrawing();
         c.BeginQuads();
         c.DrawQuad(QuadId{kOverlay50}, 120, 130, 190);
         c.DrawQuad(QuadId{kOdd63x5}, 380, 290, 60);
         c.EndQuads();
       }},
      {"other drawing and reads inside a batch",
       [](Canvas& c) {
         c.ClearFrame(kBlack);
         c.BeginQuads();
         c.DrawQuad(QuadId{kOpaque50}, 10, 10);
         c.BlitSpriteKeyed(SpriteId{kObject50}, 20, 20);
         c.DrawQuad(QuadId{kOverlay50}, 15, 15, 100);
         c.BeginDrawing(c.FrameTarget());
         c.FillBox(30, 30, 40, 5, kMagenta);
         c.DrawLine(0, 0, 120, 90, Rgb(9, 9, 9));
         c.EndDrawing();
         c.DrawQuad(QuadId{kArrow50}, 25, 25, 130);
         (void)c.PixelAt(30, 30);  // a read settles what came before
         c.DrawQuad(QuadId{kArrow50}, 28, 27, 130);
         c.ResizeQuad(QuadId{kOdd63x5}, 20, 20);  // scaled: drawn at once, in its turn
         c.DrawQuad(QuadId{kOdd63x5}, 40, 40, 200);
         c.ResizeQuad(QuadId{kOdd63x5}, 63, 5);
         c.DrawQuad(QuadId{kOdd63x5}, 40, 45, 200);
         c.EndQuads();
       }},
      {"a quad remade and its sprite drawn on inside a batch",
       [](Canvas& c) {
         c.ClearFrame(kBlack);
         c.BeginQuads();
         c.DrawQuad(QuadId{kObject50}, 200, 200);
         c.BeginDrawing(c.SpriteTarget(SpriteId{kObject50}));
         c.FillBox(0, 0, 50, 10, Rgb(250, 250, 250));
         c.EndDrawing();
         c.DrawQuad(QuadId{kObject50}, 230, 200);  // still the picture it was made from
         c.MakeQuad(QuadId{kObject50}, SpriteId{kObject50});
         c.DrawQuad(QuadId{kObject50}, 260, 200);
         c.EndQuads();
       }},
      {"a clear inside a batch",
       [](Canvas& c) {
         c.BeginQuads();
         c.DrawQuad(QuadId{kOpaque50}, 0, 0);
         c.ClearFrame(kBackground);
         c.DrawQuad(QuadId{kObject50}, 10, 10);
         c.EndQuads();
       }},
      {"quads drawn outside a batch",
       [](Canvas& c) {
         c.ClearFrame(kBackground);
         c.DrawQuad(QuadId{kOpaque50}, 0, 0);
         c.BeginQuads();
         c.DrawQuad(QuadId{kOpaque50}, 60, 0);
         c.EndQuads();
         c.DrawQuad(QuadId{kOpaque50}, 120, 0);
       }},
  };
  // Three overlapping quads in every order, opaque and blended.
  std::array<int, 3> order = {kObject50, kOverlay50, kOdd17x33};
  do {
    scenes.push_back({"overlap " + std::to_string(order[0]) + std::to_string(order[1]) +
                          std::to_string(order[2]),
                      [order](Canvas& c) {
                        c.ClearFrame(kBackground);
                        c.BeginQuads();
                        c.DrawQuad(QuadId{order[0]}, 300, 300, 255);
                        c.DrawQuad(QuadId{order[1]}, 317, 309, 150);
                        c.DrawQuad(QuadId{order[2]}, 322, 290, 255);
                        c.EndQuads();
                      }});
  } while (std::next_permutation(order.begin(), order.end()));
  return scenes;
}

std::vector<uint32_t> DrawScene(const Scene& scene, QuadDrawing drawing,
                                VectorIsa build = WidestVectorIsa()) {
  Canvas canvas;
  canvas.SetQuadDrawing(drawing, build);
  MakeSceneQuads(canvas);
  scene.draw(canvas);
  const PixelStore& pixels = canvas.Frame().pixels;
  return {pixels.begin(), pixels.end()};
}

TEST(QuadCompositor, EverySceneMatchesDrawingEachQuadAtOnce) {
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    const std::vector<uint32_t> reference = DrawScene(scene, QuadDrawing::kDirect);
    const std::vector<uint32_t> scalar = DrawScene(scene, QuadDrawing::kCompositedScalar);
    const auto firstDifference = [&](const std::vector<uint32_t>& frame) {
      if (frame.size() != reference.size()) return -2;
      const auto at = std::mismatch(frame.begin(), frame.end(), reference.begin()).first;
      return at == frame.end() ? -1 : static_cast<int>(at - frame.begin());
    };
    EXPECT_EQ(firstDifference(scalar), -1) << "first differing pixel index, scalar";
    for (VectorIsa build :
         {VectorIsa::kAvx512, VectorIsa::kAvx2, VectorIsa::kBaseline, VectorIsa::kWideOnBaseline}) {
      if (!CpuRuns(build)) continue;
      EXPECT_EQ(firstDifference(DrawScene(scene, QuadDrawing::kComposited, build)), -1)
          << "first differing pixel index, " << VectorIsaName(build);
    }
  }
}

TEST(QuadCompositor, ScenesDrawWhatTheyClaim) {
  // Guards the comparison above against scenes that draw nothing at all.
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    const std::vector<uint32_t> frame = DrawScene(scene, QuadDrawing::kDirect);
    const long plain = std::count(frame.begin(), frame.end(), PixelOf(kBackground)) +
                       std::count(frame.begin(), frame.end(), PixelOf(kBlack));
    if (scene.name == "an empty batch")
      EXPECT_EQ(plain, 800 * 600);
    else
      EXPECT_LT(plain, 800 * 600 - 100);
  }
}

// ---- The same batch frame after frame ----

// How one game frame's map differs from the plain one.
struct MapChange {
  int arrowAlpha = 130;
  int scroll = 0;
  int turned = -1;      // the field whose arrow is another shape (other rows)
  bool opaque = false;  // that field's arrow is an opaque quad instead
  int removed = -1;     // the field whose arrow was taken away
};

// One game frame: the map, then what the play loop draws over it. `frame`
// moves the pointer and the bar.
void DrawGameFrame(Canvas& c, int frame, const MapChange& map) {
  c.ClearFrame(kBlack);
  c.BeginQuads();
  for (int x = 0; x < 17; ++x)
    for (int y = 0; y < 13; ++y) {
      const int sx = x * 50 - map.scroll;
      c.DrawQuad(QuadId{kOpaque50}, sx, y * 50, 255);
      if ((x + y) % 2) c.DrawQuad(QuadId{kObject50}, sx, y * 50, 255);
      if (x * 13 + y == map.removed) continue;
      if (x * 13 + y != map.turned)
        c.DrawQuad(QuadId{kArrow50}, sx, y * 50, map.arrowAlpha);
      else if (map.opaque)
        c.DrawQuad(QuadId{kOdd63x5}, sx - 5, y * 50 + 20, 255);
      else
        c.DrawQuad(QuadId{kOverlay50}, sx, y * 50, map.arrowAlpha);
    }
  c.EndQuads();
  c.BlitSprite(SpriteId{kOdd63x5}, 10 + frame * 13, 440);
  c.BlitSpriteKeyed(SpriteId{kObject50}, 100 + frame * 37, 80 + frame * 23);
  c.BeginDrawing(c.FrameTarget());
  c.FillBox(20, 570, 30 + frame * 11, 15, Rgb(30, 160, 30));
  c.DrawLine(700, 10 + frame * 40, 790, 20 + frame * 40, kMagenta);
  c.EndDrawing();
  c.BeginQuads();
  c.ResizeQuad(QuadId{kOdd17x33}, 34, 66);
  c.DrawQuad(QuadId{kOdd17x33}, 600, 300 - frame * 30, 255);  // scaled: drawn at once
  c.ResizeQuad(QuadId{kOdd17x33}, 17, 33);
  c.DrawQuad(QuadId{kOdd7x3}, 300, 500 - frame * 10, 200);  // a batch with no clear before it
  c.EndQuads();
}

// A font of made-up glyphs: a cell 7 pixels wide a letter, 12 high, its
// coverage from the letter, with edges between 0 and 255.
class StripedFace : public GlyphSource {
 public:
  const TextMask& Render(std::string_view utf8) override {
    mask_.width = 7 * static_cast<int>(utf8.size());
    mask_.height = 12;
    mask_.coverage.assign(static_cast<size_t>(mask_.width) * 12, 0);
    for (size_t i = 0; i < utf8.size(); ++i)
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 6; ++x) {
          const auto letter = static_cast<unsigned>(static_cast<unsigned char>(utf8[i]));
          const unsigned bits = (letter * 2654435761u) >> (y + x) % 29;
          mask_.coverage[static_cast<size_t>(y) * static_cast<size_t>(mask_.width) + i * 7 +
                         static_cast<size_t>(x)] =
              static_cast<uint8_t>(bits % 3 == 0   ? 0
                                   : bits % 3 == 1 ? 255
                                                   : bits & 0xFF);
        }
    return mask_;
  }

 private:
  TextMask mask_;
};

// The status panel over the map's bottom rows: its box, the time left as a
// filled label and the level's name as a transparent one over the map.
void DrawPanel(Canvas& c, int secondsLeft) {
  c.BeginDrawing(c.FrameTarget());
  c.FillBox(0, 560, 800, 40, Rgb(40, 40, 60));
  c.UseFont(FontId{1});
  c.DrawLabel(20, 575, "Zeit " + std::to_string(secondsLeft), Rgb(250, 250, 200), Rgb(40, 40, 60));
  c.SetDrawMode(kDrawTransparent);
  c.DrawLabel(430, 300, "Festung", Rgb(255, 255, 255));
  c.EndDrawing();
}

// What a window shows after a present of these rectangles of the frame.
void PatchShown(const PixelBuffer& now, const std::vector<DamageRect>& rects, PixelBuffer& shown) {
  for (const DamageRect& r : rects)
    for (int y = r.top; y < r.bottom; ++y)
      std::copy(now.Row(y) + r.left, now.Row(y) + r.right, shown.Row(y) + r.left);
}

// What a window that moves what it shows does with the canvas's present:
// after a move, it moves its picture across and takes only what came
// after; otherwise the damage. True after a move. The damage is not
// forgotten here.
bool FollowPresent(const Canvas& c, PixelBuffer& shown) {
  const PixelBuffer& now = c.Frame();
  const FrameMove* move = c.Moved();
  if (move == nullptr) {
    PatchShown(now, c.Damage(), shown);
    return false;
  }
  const PixelBuffer before = shown;
  for (int y = 0; y < now.height; ++y)
    for (int x = 0; x < now.width; ++x) {
      const int sx = x - move->dx, sy = y - move->dy;
      if (before.Contains(sx, sy)) shown.Row(y)[x] = before.Row(sy)[sx];
    }
  PatchShown(now, move->after, shown);
  return true;
}

// The compositor's scalar kernels and every build of its vector kernels the
// processor runs.
struct Compositing {
  QuadDrawing drawing;
  VectorIsa build;
};
void RepeatBatches(const Compositing& way, bool onlyChanges);

std::vector<Compositing> EveryCompositing() {
  std::vector<Compositing> ways = {{QuadDrawing::kCompositedScalar, VectorIsa::kBaseline}};
  for (VectorIsa build :
       {VectorIsa::kAvx512, VectorIsa::kAvx2, VectorIsa::kBaseline, VectorIsa::kWideOnBaseline})
    if (CpuRuns(build)) ways.push_back({QuadDrawing::kComposited, build});
  return ways;
}

TEST(QuadCompositor, RepeatedBatchesGiveEveryFrameAsDrawnAtOnce) {
  // Frames that repeat the one before, that change a few fields (drawn
  // again alone, kept plans and kept stacks), that change
  // every field, scroll by the game's step or by odd amounts, change a
  // texture under the kept stacks, or draw nothing but the clear; each
  // drawn whole, and drawn where it changed alone.
  for (const Compositing& way : EveryCompositing()) {
    for (const bool onlyChanges : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << (way.drawing == QuadDrawing::kCompositedScalar ? "scalar"
                                                                     : VectorIsaName(way.build))
                   << (onlyChanges ? ", only changes" : ", whole frames"));
      RepeatBatches(way, onlyChanges);
    }
  }
}

void RepeatBatches(const Compositing& way, bool onlyChanges) {
  Canvas direct, composited;
  direct.SetQuadDrawing(QuadDrawing::kDirect);
  direct.DrawOnlyChanges(false);
  composited.SetQuadDrawing(way.drawing, way.build);
  composited.DrawOnlyChanges(onlyChanges);
  for (Canvas* c : {&direct, &composited}) {
    MakeSceneQuads(*c);
    c->PutFont(FontId{1}, std::make_unique<StripedFace>());
  }
  struct Step {
    MapChange map;
    int event;  // 0 nothing, 1 the arrow quad remade, 2 the arrow sprite and a
                // blitted one drawn on and the keyed blit's key changed, 3 a frame
                // with nothing drawn but the clear, 4 the frame before drawn
                // again, 5 nothing drawn at all
  };
  std::vector<Step> steps = {
      {{130, 0}, 0},      {{130, 0}, 0},          {{130, 0, 3}, 0},         {{130, 0, 4}, 0},
      {{130, 0, 3}, 0},   {{130, 0, 5, true}, 0}, {{130, 0, 6}, 0},         {{130, 0, 6}, 0},
      {{130, 0, 6}, 0},   {{131, 0, 6}, 0},       {{131, 0, 7}, 0},         {{131, 0, 8}, 0},
      {{131, 13, 8}, 0},  {{131, 13, 9}, 0},      {{131, 13, 10}, 0},       {{131, 13, 11}, 2},
      {{131, 13, 12}, 0}, {{131, 13, 12}, 0},     {{131, 13, 13}, 1},       {{131, 13, 14}, 0},
      {{131, 13, 14}, 0}, {{131, 13, 14}, 0},     {{131, 13, 15, true}, 0}, {{131, 13, 16}, 0},
  };
  // Then frames drawn at random from a few of each, so that kept plans and
  // kept stacks come and go in orders no one wrote down.
  std::mt19937 random(13);
  const auto pick = [&](std::initializer_list<int> from) {
    return *(from.begin() + random() % from.size());
  };
  for (int i = 0; i < 72; ++i)
    steps.push_back({{pick({130, 131}), pick({0, 0, 5, 13, 1, 7}), pick({-1, 3, 3, 40, 100}),
                      pick({0, 0, 0, 1}) == 1, pick({-1, -1, -1, 8, 77})},
                     pick({0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 4, 5})});
  // What the window shows of each canvas: the frame before, patched with
  // each present's damage alone; and for the composited canvas, what a
  // window that moves what it shows does with the frame's moves.
  PixelBuffer shownDirect(kFrameWidth, kFrameHeight), shownComposited(kFrameWidth, kFrameHeight);
  PixelBuffer shownMoving(kFrameWidth, kFrameHeight);
  int moves = 0;
  const auto present = [&](Canvas& c, PixelBuffer& shown, PixelBuffer* moving) {
    const PixelBuffer& now = c.Frame();
    const std::vector<DamageRect> damage = c.Damage();
    EXPECT_LE(damage.size(), kMostDamageRects);
    PatchShown(now, damage, shown);
    if (moving != nullptr && FollowPresent(c, *moving)) ++moves;
    c.ForgetDamage();
    return damage;
  };
  int frame = 0, pointer = 0, emptyDamage = 0;
  MapChange map;
  bool showsGameFrame = false;  // rather than the clear alone
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "frame " << frame << " event " << step.event);
    const bool again = (step.event == 4 && showsGameFrame) || step.event == 5;
    // A sprite drawn on leaves the map and the pointer where they were, so
    // that only what its blits show changes.
    if (step.event < 2) map = step.map, pointer = frame % 5;
    if (step.event != 5) showsGameFrame = step.event != 3;
    for (Canvas* c : {&direct, &composited}) {
      if (step.event == 2) {
        c->BeginDrawing(c->SpriteTarget(SpriteId{kArrow50}));
        c->FillBox(15, 20 + frame, 10, 3, Rgb(240, 240, 10));
        c->EndDrawing();
        // Blits draw their sprite as it is now: drawn on, or keyed anew.
        c->BeginDrawing(c->SpriteTarget(SpriteId{kOdd63x5}));
        c->FillBox(frame % 60, 1, 3, 3, Rgb(10, 200, 240));
        c->EndDrawing();
        c->SetSpriteKey(SpriteId{kObject50}, frame % 2 == 0 ? kBlack : Rgb(0, 0, 2));
      }
      if (step.event == 1) c->MakeQuad(QuadId{kArrow50}, SpriteId{kArrow50});
      if (step.event == 3) {
        c->ClearFrame(kBlack);
      } else if (step.event != 5) {
        DrawGameFrame(*c, pointer, map);
        DrawPanel(*c, 90 - pointer / 2);  // the time left changes every other frame
      }
    }
    ASSERT_EQ(composited.Frame().pixels, direct.Frame().pixels);
    present(direct, shownDirect, nullptr);
    const std::vector<DamageRect> damage = present(composited, shownComposited, &shownMoving);
    ASSERT_EQ(shownComposited.pixels, composited.Frame().pixels) << "pixels outside the damage";
    ASSERT_EQ(shownMoving.pixels, composited.Frame().pixels) << "pixels outside a move's strips";
    ASSERT_EQ(shownDirect.pixels, direct.Frame().pixels) << "pixels outside the damage, direct";
    // The same picture again, or nothing drawn, is no damage at all.
    if (again) {
      EXPECT_TRUE(damage.empty()) << damage.size() << " rectangles, the first at "
                                  << damage.front().left << "," << damage.front().top;
      ++emptyDamage;
    }
    ++frame;
  }
  EXPECT_GT(emptyDamage, 5);
  // Drawn only where they changed, most frames are; those that scrolled by
  // a few pixels were copied across first.
  const Canvas::FramesDrawn drawn = composited.FramesDrawnSoFar();
  if (onlyChanges) {
    EXPECT_GT(drawn.changes, drawn.whole);
    EXPECT_GT(drawn.moved, 3);
    EXPECT_EQ(moves, drawn.moved);
  } else {
    EXPECT_EQ(drawn.changes, 0);
  }
}

TEST(QuadCompositor, AViewScrolledFarOneWayGivesEveryFrameAsDrawnWhole) {
  // Down by an odd step, well past the room the frame's picture has to
  // slide through memory, then back up and sideways: each frame is copied
  // across, by sliding or, past the room, by moving every pixel. A panel
  // that stays on the screen is kept where it was while its text and the
  // pointer over its edge do not change, and drawn again when they do.
  Canvas whole, changes;
  whole.DrawOnlyChanges(false);
  for (Canvas* c : {&whole, &changes}) {
    MakeSceneQuads(*c);
    c->PutFont(FontId{1}, std::make_unique<StripedFace>());
  }
  const auto drawFrame = [](Canvas& c, int scrollX, int scrollY, int frame) {
    DrawFieldGrid(c, scrollX, scrollY, 40);
    c.BeginDrawing(c.FrameTarget());
    c.FillBox(0, 440, 200, 160, Rgb(90, 90, 110));
    c.UseFont(FontId{1});
    c.DrawLabel(20, 470, "Zeit " + std::to_string(frame / 7), Rgb(250, 250, 200), Rgb(90, 90, 110));
    c.EndDrawing();
    c.BlitSpriteKeyed(SpriteId{kObject50}, frame % 3 == 0 ? 150 + frame : 150, 520);
  };
  struct Leg {
    int frames, dx, dy;
  };
  const Leg legs[] = {{70, 0, 7}, {45, -3, -11}, {20, 5, 0}, {10, 0, 13}};
  int scrollX = 0, scrollY = 0, frames = 0;
  PixelBuffer window(kFrameWidth, kFrameHeight);
  for (const Leg& leg : legs)
    for (int i = 0; i < leg.frames; ++i, ++frames) {
      scrollX += leg.dx, scrollY += leg.dy;
      SCOPED_TRACE(::testing::Message()
                   << "frame " << frames << " at " << scrollX << "," << scrollY);
      for (Canvas* c : {&whole, &changes}) drawFrame(*c, scrollX, scrollY, frames);
      ASSERT_EQ(changes.Frame().pixels, whole.Frame().pixels);
      FollowPresent(changes, window);
      changes.ForgetDamage();
      ASSERT_EQ(window.pixels, changes.Frame().pixels) << "what a window that moves shows";
    }
  const Canvas::FramesDrawn drawn = changes.FramesDrawnSoFar();
  EXPECT_GT(drawn.moved, frames * 3 / 4);
  EXPECT_GT(drawn.kept, frames / 8);
  EXPECT_LT(drawn.kept, drawn.moved);
}

// Fields of a 4 x 2 grid on a 200 x 100 frame: an opaque bottom and a keyed
// layer each; `layer` chooses the layer's texture per field, over a clear
// of the given colour that no field shows.
void CompositeGrid(QuadBatch& batch, PixelBuffer& frame, const QuadTexture& bottom,
                   const std::vector<const QuadTexture*>& layer, uint32_t clear = 0) {
  FrameDamage damage;
  RecordFrameClear(batch, clear);
  for (int f = 0; f < 8; ++f)
    RecordQuadDraw(batch, bottom, f % 4 * 50, f / 4 * 50, 255, frame.width, frame.height);
  for (int f = 0; f < 8; ++f)
    RecordQuadDraw(batch, *layer[static_cast<size_t>(f)], f % 4 * 50, f / 4 * 50, 200, frame.width,
                   frame.height);
  SettleBatch(batch, frame, damage);
}

std::shared_ptr<PixelBuffer> Noise(int w, int h, uint32_t seed, uint32_t keyEvery) {
  auto pixels = std::make_shared<PixelBuffer>(w, h);
  std::mt19937 random(seed);
  for (uint32_t& p : pixels->pixels) p = random() % keyEvery == 0 ? 0 : (random() & 0xFFFFFFu) | 1;
  return pixels;
}

TEST(KeptStacks, AreKeptFromTheirSecondBatchCopiedAfterAndForgotten) {
  const QuadTexture bottom = MakeQuadTexture(Noise(50, 50, 1, 0xFFFFFFFFu), 0);
  const QuadTexture a = MakeQuadTexture(Noise(50, 50, 2, 3), 0);
  const QuadTexture b = MakeQuadTexture(Noise(50, 50, 3, 5), 0);
  const std::vector<const QuadTexture*> mixed = {&a, &b, &a, &a, &b, &a, &b, &b};
  const std::vector<const QuadTexture*> turned = {&b, &b, &a, &a, &b, &a, &b, &a};
  const std::vector<const QuadTexture*> allA(8, &a);

  // The reference: every batch composited with nothing kept.
  const auto expected = [&](const std::vector<const QuadTexture*>& layer) {
    QuadBatch fresh;
    fresh.keepStacks = false;
    PixelBuffer frame(200, 100);
    CompositeGrid(fresh, frame, bottom, layer);
    return frame.pixels;
  };
  QuadBatch batch;
  PixelBuffer frame(200, 100);
  const auto keptCount = [&] {
    return std::count_if(batch.keptStacks.stacks.begin(), batch.keptStacks.stacks.end(),
                         [](const auto& entry) { return entry.second.kept; });
  };

  CompositeGrid(batch, frame, bottom, mixed);
  EXPECT_EQ(frame.pixels, expected(mixed));
  EXPECT_EQ(keptCount(), 0);  // two looks seen once: nothing kept yet
  EXPECT_EQ(batch.keptStacks.stacks.size(), 2u);
  CompositeGrid(batch, frame, bottom, turned);
  EXPECT_EQ(frame.pixels, expected(turned));
  EXPECT_EQ(keptCount(), 2);  // each look kept once, though drawn four times
  EXPECT_EQ(batch.keptStacks.keptPixels, 2u * 50 * 50);
  // Copied now: a frame scribbled over comes back whole.
  std::fill(frame.pixels.begin(), frame.pixels.end(), 0x123456u);
  CompositeGrid(batch, frame, bottom, mixed);
  EXPECT_EQ(frame.pixels, expected(mixed));
  CompositeGrid(batch, frame, bottom, allA);
  EXPECT_EQ(frame.pixels, expected(allA));
  // `b` has gone unused for as many batches as a stack may.
  for (uint64_t i = 1; i < kStackUnusedBatches; ++i)
    CompositeGrid(batch, frame, bottom, allA, static_cast<uint32_t>(i));
  EXPECT_EQ(keptCount(), 2);
  CompositeGrid(batch, frame, bottom, allA);
  EXPECT_EQ(frame.pixels, expected(allA));
  EXPECT_EQ(keptCount(), 1);
  EXPECT_EQ(batch.keptStacks.keptPixels, 50u * 50);
  ForgetKeptBatch(batch);  // a texture changed
  EXPECT_TRUE(batch.keptStacks.stacks.empty());
  EXPECT_EQ(batch.keptStacks.keptPixels, 0u);
  CompositeGrid(batch, frame, bottom, turned);
  EXPECT_EQ(frame.pixels, expected(turned));
}

// One opaque 20 x 20 quad of 0x336699 and a 64 x 40 frame to settle it on.
struct OneQuadBatch {
  QuadTexture quad = MakeQuadTexture(SolidPixels(), 0);
  PixelBuffer frame{64, 40};
  QuadBatch batch;
  FrameDamage damage;

  static std::shared_ptr<PixelBuffer> SolidPixels() {
    auto pixels = std::make_shared<PixelBuffer>(20, 20);
    std::fill(pixels->pixels.begin(), pixels->pixels.end(), 0x336699u);
    return pixels;
  }
};

TEST(BatchPlans, APlanIsKeptOnlyForBatchesThatBeginAsItsBatchDid) {
  // The same quad with and without a clear before it: a plan made without
  // one lays the clear nowhere, one made with it everywhere.
  OneQuadBatch one;
  const QuadTexture& quad = one.quad;
  PixelBuffer& frame = one.frame;
  QuadBatch& batch = one.batch;
  FrameDamage& damage = one.damage;
  for (bool clear : {false, true, false, true}) {
    SCOPED_TRACE(clear ? "with a clear" : "without");
    std::fill(frame.pixels.begin(), frame.pixels.end(), 0x111111u);
    if (clear) RecordFrameClear(batch, 0x000002u);
    RecordQuadDraw(batch, quad, 5, 5, 255, frame.width, frame.height);
    SettleBatch(batch, frame, damage);
    EXPECT_EQ(frame.Row(10)[10], 0x336699u);
    EXPECT_EQ(frame.Row(30)[50], clear ? 0x000002u : 0x111111u);
    EXPECT_EQ(frame.Row(10)[50], clear ? 0x000002u : 0x111111u);
  }
}

// A quad placed on the frame, and a batch of them as RecordQuadDraw clips
// them onto a 200 x 100 frame.
struct PlacedQuad {
  const QuadTexture* quad;
  int x;
  int y;
  int alpha;
};

RecordedBatch Recorded(const std::vector<PlacedQuad>& quads, bool clear) {
  QuadBatch batch;
  if (clear) RecordFrameClear(batch, 0);
  for (const PlacedQuad& q : quads) RecordQuadDraw(batch, *q.quad, q.x, q.y, q.alpha, 200, 100);
  return RecordedBatch{std::move(batch.draws), batch.clearPending, batch.clearPixel};
}

TEST(BatchPlans, AKeptPlanHoldsForABatchLaidOutAlikeWhateverItsDrawsShow) {
  // A field (an opaque 50 x 50 bottom and a keyed layer over its rows 10 to
  // 30) and a small opaque quad beside it, too narrow for a stack.
  const QuadTexture bottom = MakeQuadTexture(Noise(50, 50, 1, 0xFFFFFFFFu), 0);
  const QuadTexture layer = MakeQuadTexture(Noise(50, 20, 2, 3), 0);
  const QuadTexture otherLayer = MakeQuadTexture(Noise(50, 20, 3, 5), 0);
  const QuadTexture solidLayer = MakeQuadTexture(Noise(50, 20, 4, 0xFFFFFFFFu), 0);
  const QuadTexture small = MakeQuadTexture(Noise(10, 10, 5, 0xFFFFFFFFu), 0);
  const std::vector<PlacedQuad> planned = {
      {&bottom, 0, 0, 255}, {&layer, 0, 10, 200}, {&small, 100, 40, 255}};
  struct Case {
    const char* name;
    std::vector<PlacedQuad> quads;
    bool clear;
    bool holds;
  };
  const Case cases[] = {
      {"the same draws", planned, true, true},
      {"another layer texture of the same size",
       {{&bottom, 0, 0, 255}, {&otherLayer, 0, 10, 200}, {&small, 100, 40, 255}},
       true,
       true},
      {"the layer lower inside its field",
       {{&bottom, 0, 0, 255}, {&layer, 0, 30, 200}, {&small, 100, 40, 255}},
       true,
       true},
      {"the layer at another see-through alpha",
       {{&bottom, 0, 0, 255}, {&layer, 0, 10, 90}, {&small, 100, 40, 255}},
       true,
       true},
      {"the layer reaching out of its field",
       {{&bottom, 0, 0, 255}, {&layer, 0, 35, 200}, {&small, 100, 40, 255}},
       true,
       false},
      {"an opaque layer",
       {{&bottom, 0, 0, 255}, {&solidLayer, 0, 10, 255}, {&small, 100, 40, 255}},
       true,
       false},
      {"the field moved",
       {{&bottom, 50, 0, 255}, {&layer, 50, 10, 200}, {&small, 100, 40, 255}},
       true,
       false},
      {"the small quad moved",
       {{&bottom, 0, 0, 255}, {&layer, 0, 10, 200}, {&small, 110, 40, 255}},
       true,
       false},
      {"the small quad see-through",
       {{&bottom, 0, 0, 255}, {&layer, 0, 10, 200}, {&small, 100, 40, 128}},
       true,
       false},
      {"one draw more",
       {{&bottom, 0, 0, 255}, {&layer, 0, 10, 200}, {&small, 100, 40, 255}, {&small, 150, 40, 255}},
       true,
       false},
      {"without the clear", planned, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BatchPlanner planner;
    ASSERT_FALSE(planner.Choose(Recorded(planned, true), 200, 100));
    EXPECT_EQ(planner.Choose(Recorded(c.quads, c.clear), 200, 100), c.holds);
  }
}

TEST(BatchPlans, TheLastFewLayoutsKeepTheirPlansAndANewOneReplacesTheOldest) {
  // Layouts that differ in where one small quad lies.
  const QuadTexture small = MakeQuadTexture(Noise(10, 10, 5, 0xFFFFFFFFu), 0);
  const auto layout = [&](size_t n) {
    return Recorded({{&small, static_cast<int>(n) * 12, 0, 255}}, true);
  };
  BatchPlanner planner;
  for (size_t n = 0; n < kPlansKept; ++n) EXPECT_FALSE(planner.Choose(layout(n), 200, 100)) << n;
  for (size_t n = 0; n < kPlansKept; ++n) EXPECT_TRUE(planner.Choose(layout(n), 200, 100)) << n;
  EXPECT_FALSE(planner.Choose(layout(kPlansKept), 200, 100));  // in place of layout 0's
  for (size_t n = 1; n <= kPlansKept; ++n) EXPECT_TRUE(planner.Choose(layout(n), 200, 100)) << n;
  EXPECT_FALSE(planner.Choose(layout(0), 200, 100));
}

TEST(BatchPlans, BandsLayWhatNoStackTakesAndStoreAllButTheStacks) {
  // A row of four fields over rows [0, 50) and a small quad over rows
  // [60, 70), which bands 7 and 8 (rows [56, 72)) lay.
  const QuadTexture bottom = MakeQuadTexture(Noise(50, 50, 1, 0xFFFFFFFFu), 0);
  const QuadTexture layer = MakeQuadTexture(Noise(50, 20, 2, 3), 0);
  const QuadTexture small = MakeQuadTexture(Noise(10, 10, 5, 0xFFFFFFFFu), 0);
  std::vector<PlacedQuad> quads;
  for (int f = 0; f < 4; ++f) quads.push_back({&bottom, f * 50, 0, 255});
  for (int f = 0; f < 4; ++f) quads.push_back({&layer, f * 50, 10, 200});
  quads.push_back({&small, 100, 60, 255});
  BatchPlanner planner;
  planner.Choose(Recorded(quads, true), 200, 100);
  EXPECT_EQ(planner.Stacks().starts.size(), 5u);  // four stacks
  for (int b = 0; b < BandCount(100); ++b) {
    SCOPED_TRACE(b);
    const bool laysSmall = b == 7 || b == 8;
    EXPECT_EQ(planner.Band(b).draws, laysSmall ? std::vector<int>{8} : std::vector<int>{});
  }
  // Under the clear, band 7 starts from it around the small quad and is
  // stored whole; band 0 lies under the fields' stacks alone.
  EXPECT_EQ(planner.Band(7).start,
            (std::vector<CoverRect>{{0, 100, 56, 64}, {100, 110, 56, 60}, {110, 200, 56, 64}}));
  EXPECT_EQ(planner.Band(7).store, (std::vector<CoverRect>{{0, 200, 56, 64}}));
  EXPECT_TRUE(planner.Band(0).start.empty());
  EXPECT_TRUE(planner.Band(0).store.empty());
}

// Batches that change a field, turn it back or change one draw's alpha,
// composited one after another with the plans and stacks the ones before
// kept, give what a compositor that never composited before gives.
TEST(QuadCompositor, BatchesAfterOthersGiveWhatAFreshCompositorGives) {
  const QuadTexture bottom = MakeQuadTexture(Noise(50, 50, 1, 0xFFFFFFFFu), 0);
  const QuadTexture a = MakeQuadTexture(Noise(50, 50, 2, 3), 0);
  const QuadTexture b = MakeQuadTexture(Noise(50, 50, 3, 5), 0);
  const std::vector<const QuadTexture*> allA(8, &a);
  std::vector<const QuadTexture*> oneTurned = allA, twoTurned = allA;
  oneTurned[5] = &b;  // the field at (50, 50)
  twoTurned[0] = twoTurned[6] = &b;
  // Field 2's layer is drawn with `alpha2`, the others with 200.
  const auto draw = [&](QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage,
                        const std::vector<const QuadTexture*>& layer, int alpha2) {
    damage.Forget();
    RecordFrameClear(batch, 0);
    for (int f = 0; f < 8; ++f)
      RecordQuadDraw(batch, bottom, f % 4 * 50, f / 4 * 50, 255, frame.width, frame.height);
    for (int f = 0; f < 8; ++f)
      RecordQuadDraw(batch, *layer[static_cast<size_t>(f)], f % 4 * 50, f / 4 * 50,
                     f == 2 ? alpha2 : 200, frame.width, frame.height);
    SettleBatch(batch, frame, damage);
  };
  const auto expected = [&](const std::vector<const QuadTexture*>& layer, int alpha2) {
    QuadBatch fresh;
    PixelBuffer frame(200, 100);
    FrameDamage damage;
    draw(fresh, frame, damage, layer, alpha2);
    return frame.pixels;
  };
  QuadBatch batch;
  PixelBuffer frame(200, 100);
  FrameDamage damage;
  const auto composite = [&](const std::vector<const QuadTexture*>& layer, int alpha2) {
    draw(batch, frame, damage, layer, alpha2);
  };
  composite(allA, 200);
  composite(allA, 200);
  frame.Row(10)[3] = 0xABCDEFu;  // drawn on over the map: the next clear covers it
  composite(oneTurned, 200);
  EXPECT_EQ(frame.pixels, expected(oneTurned, 200));
  composite(allA, 200);  // turned back
  EXPECT_EQ(frame.pixels, expected(allA, 200));
  composite(allA, 90);  // the same draws but one's alpha
  EXPECT_EQ(frame.pixels, expected(allA, 90));
  composite(twoTurned, 90);
  EXPECT_EQ(frame.pixels, expected(twoTurned, 90));
}

// ---- Covered columns of a band ----

TEST(BandCover, PartsOfTheBandNoRectangleCovers) {
  // The band is rows [8, 16) and columns [0, 100) unless a case says otherwise.
  using Runs = std::vector<std::pair<int, int>>;
  struct Case {
    const char* name;
    std::vector<CoverRect> rects;
    std::vector<CoverRect> parts;
    Runs reach = {{0, 100}};
  };
  const Case cases[] = {
      {"nothing", {}, {{0, 100, 8, 16}}},
      {"one rectangle over all rows", {{10, 60, 0, 50}}, {{0, 10, 8, 16}, {60, 100, 8, 16}}},
      {"one short of the last row", {{0, 100, 0, 15}}, {{0, 100, 15, 16}}},
      {"the border row above fields",
       {{1, 51, 9, 59}, {51, 100, 9, 59}},
       {{0, 1, 8, 16}, {1, 100, 8, 9}}},
      {"two fields, one above the other", {{0, 100, 0, 12}, {0, 100, 12, 62}}, {}},
      {"a row between them left out", {{0, 100, 0, 12}, {0, 100, 13, 62}}, {{0, 100, 12, 13}}},
      {"rows split at other columns",
       {{0, 40, 0, 12}, {20, 100, 12, 30}},
       {{0, 20, 12, 16}, {40, 100, 8, 12}}},
      {"overlapping row runs", {{0, 100, 0, 14}, {0, 100, 10, 12}, {0, 100, 13, 20}}, {}},
      {"outside the band", {{0, 100, 0, 8}, {0, 100, 16, 30}}, {{0, 100, 8, 16}}},
      {"an empty rectangle", {{30, 30, 0, 50}}, {{0, 100, 8, 16}}},
      {"only where the band's draws reach",
       {{10, 60, 0, 50}},
       {{5, 10, 8, 16}, {60, 80, 8, 16}},
       {{5, 20}, {40, 50}, {55, 80}}},
      {"nowhere to reach", {}, {}, {}},
  };
  CoverScratch scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CoverRect> parts = {{1, 2, 3, 4}};  // whatever was there before goes
    UncoveredParts(c.rects, c.reach, 8, 8, scratch, parts);
    EXPECT_EQ(parts, c.parts);
  }
}

// ---- Quad textures ----

TEST(QuadTexture, KeepsOneKeyBitPerPixelAndNoneWithoutKeyPixels) {
  auto plain = std::make_shared<PixelBuffer>(21, 4);
  std::fill(plain->pixels.begin(), plain->pixels.end(), 0x102030u);
  const QuadTexture solid = MakeQuadTexture(plain, 0);
  EXPECT_FALSE(solid.Keyed());
  EXPECT_TRUE(solid.keyBits.empty());
  EXPECT_EQ(solid.pixels.get(), plain.get());  // shared, not copied

  auto keyed = std::make_shared<PixelBuffer>(*plain);
  keyed->Row(2)[20] = 0;
  keyed->Row(0)[0] = 0;
  const QuadTexture holes = MakeQuadTexture(keyed, 0);
  ASSERT_TRUE(holes.Keyed());
  EXPECT_EQ(holes.keyBits.size(), static_cast<size_t>((21 + 7) / 8 + 3) * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 21; ++x)
      EXPECT_EQ(holes.Drawn(x, y), !((x == 20 && y == 2) || (x == 0 && y == 0))) << x << "," << y;
}

TEST(QuadTexture, SpritePixelsStayPutWhenASharedSpriteIsDrawnOn) {
  Canvas canvas;
  canvas.MakeSprite(SpriteId{1}, 4, 4, kTextureSprite);
  const PixelBuffer* before = canvas.SpritePixels(SpriteId{1});
  canvas.MakeQuad(QuadId{1}, SpriteId{1});
  canvas.BeginDrawing(canvas.SpriteTarget(SpriteId{1}));
  canvas.FillBox(0, 0, 4, 4, Rgb(9, 8, 7));
  canvas.EndDrawing();
  EXPECT_EQ(canvas.SpritePixels(SpriteId{1}), before);
  EXPECT_EQ(ColourOf(before->Row(3)[3]), Rgb(9, 8, 7));
  canvas.BeginQuads();
  canvas.DrawQuad(QuadId{1}, 0, 0);  // the quad kept the black (key) sprite: draws nothing
  canvas.EndQuads();
  EXPECT_EQ(canvas.PixelAt(3, 3), kBlack);
}

}  // namespace
}  // namespace kolvane
