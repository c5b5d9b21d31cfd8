// kolvane-gfxpreview OUT.png: lays the generated sprites out as a small
// playfield the way the game draws them (grid lines on the field and object
// images, black left out of quads, the overlay at its four strengths, arrows
// at alpha 130, the convoy keyed on magenta), so the art can be judged by eye
// in its real surroundings.
#include <cstdio>

#include "platform/image/image_writer.h"
#include "tools/gfxgen/art.h"
#include "tools/gfxgen/colour.h"

namespace {

using gfxgen::kField;
using kolvane::PixelBuffer;

constexpr int kColumns = 10, kRows = 7;
constexpr gfxgen::Pixel kGridLine = gfxgen::PixelRgb(10, 10, 10);
constexpr int kArrowAlpha = 130;

// The map: terrain 0 grass, 1 forest, 2 water; objects c cannon, f fort,
// s start; arrows ^ > v <; threat counts 0..4 drawn at 70 per count.
constexpr const char* kTerrain[kRows] = {"0001100222", "0011100022", "0000110002", "2000000000",
                                         "2200011100", "0220001100", "0000000110"};
constexpr const char* kObjects[kRows] = {"..........", ".s......c.", "..........", "....c.....",
                                         "..........", "........f.", ".........."};
constexpr const char* kArrows[kRows] = {"..........", ".>>>v.....", "....v.....", "...v<.....",
                                        "...>>>>v..", ".......v..", ".........."};
constexpr const char* kThreat[kRows] = {"..11111111", "..11111111", "..11111111", "...112.11.",
                                        "...1221...", "...1234...", "...1244..."};

PixelBuffer WithGridLines(PixelBuffer image) {
  for (int i = 0; i < image.width; ++i) image.Row(0)[i] = kGridLine;
  for (int i = 0; i < image.height; ++i) image.Row(i)[0] = kGridLine;
  return image;
}

// Blends a quad as the game does: key pixels skipped, the rest at alpha.
void DrawQuad(PixelBuffer& frame, const PixelBuffer& quad, int x0, int y0, int alpha,
              gfxgen::Pixel key) {
  for (int y = 0; y < quad.height; ++y) {
    for (int x = 0; x < quad.width; ++x) {
      const gfxgen::Pixel p = quad.Row(y)[x];
      if (p == key || !frame.Contains(x0 + x, y0 + y)) continue;
      gfxgen::Pixel& out = frame.Row(y0 + y)[x0 + x];
      out = gfxgen::Mix(out, p, alpha * 256 / 255);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kolvane-gfxpreview OUT.png\n");
    return 2;
  }
  const PixelBuffer terrain[] = {WithGridLines(gfxgen::MakeGrass()),
                                 WithGridLines(gfxgen::MakeForest()),
                                 WithGridLines(gfxgen::MakeWater())};
  const PixelBuffer cannon = WithGridLines(gfxgen::MakeCannon());
  const PixelBuffer fort = WithGridLines(gfxgen::MakeFort());
  const PixelBuffer start = gfxgen::MakeStartCamp();
  const PixelBuffer overlay = gfxgen::MakeThreatOverlay();
  const PixelBuffer up = gfxgen::MakeArrowUp();
  const PixelBuffer right = gfxgen::TurnClockwise(up);
  const PixelBuffer down = gfxgen::TurnClockwise(right);
  const PixelBuffer left = gfxgen::TurnClockwise(down);
  const PixelBuffer wagon = gfxgen::MakeWagonMarker();
  const PixelBuffer icon = gfxgen::MakeWagonIcon();

  PixelBuffer frame(kColumns * kField + 1, kRows * kField + 1 + 90);
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      const int px = 1 + x * kField, py = 1 + y * kField;
      DrawQuad(frame, terrain[kTerrain[y][x] - '0'], px, py, 255, gfxgen::kKeyBlack);
      const char object = kObjects[y][x];
      if (object == 'c') DrawQuad(frame, cannon, px, py, 255, gfxgen::kKeyBlack);
      if (object == 'f') DrawQuad(frame, fort, px, py, 255, gfxgen::kKeyBlack);
      if (object == 's') DrawQuad(frame, start, px, py, 255, gfxgen::kKeyBlack);
      const int threat = kThreat[y][x] == '.' ? 0 : kThreat[y][x] - '0';
      if (threat > 0) {
        DrawQuad(frame, overlay, px, py, threat * 70 > 255 ? 255 : threat * 70, gfxgen::kKeyBlack);
      }
      const char arrow = kArrows[y][x];
      const PixelBuffer* mark = arrow == '^'   ? &up
                                : arrow == '>' ? &right
                                : arrow == 'v' ? &down
                                : arrow == '<' ? &left
                                               : nullptr;
      if (mark != nullptr) DrawQuad(frame, *mark, px, py, kArrowAlpha, gfxgen::kKeyBlack);
    }
  }
  DrawQuad(frame, wagon, 1 + 2 * kField, 1 + 1 * kField, 255, gfxgen::kKeyMagenta);
  // The status panel's light grey behind the convoy icon.
  for (int y = kRows * kField + 1; y < frame.height; ++y) {
    for (int x = 0; x < 200; ++x) frame.Row(y)[x] = gfxgen::PixelRgb(200, 200, 200);
  }
  DrawQuad(frame, icon, 20, kRows * kField + 7, 255, gfxgen::kKeyMagenta);
  return kolvane::WritePng(argv[1], frame) ? 0 : 1;
}
