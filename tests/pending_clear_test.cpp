// ClearFrame writes the clear colour only where the drawing after it needs it.
// Each scene is drawn twice over the same older picture: once as the game
// draws it, and once with the clear forced out in full first (reading the
// frame back does that). Both frames must agree pixel for pixel.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "platform/canvas.h"

namespace kolvane {
namespace {

// Runs a table of drawing scenes against two canvases holding identical textures and the same
// earlier frame. The value-parameterized test clears both, reads one back at once so its clear is
// complete, then runs the scene on each and compares every pixel. Textures and the earlier frame
// must be in place before the clear, and the scene's drawing must come after the read-back.
constexpr Colour kClear = Rgb(12, 34, 56);
constexpr int kSolid = 1;   // 50 x 50, no key pixel
constexpr int kHoled = 2;   // 50 x 50, a key-coloured column and row inside
constexpr int kSprite = 3;  // 30 x 20, opaque

void MakeTextures(Canvas& canvas) {
  canvas.MakeSprite(kSolid, 50, 50, kTextureSprite);
  canvas.BeginDrawing(canvas.SpriteTarget(kSolid));
  canvas.FillBox(0, 0, 50, 50, Rgb(200, 100, 50));
  canvas.FillBox(10, 10, 5, 30, Rgb(1, 2, 3));
  canvas.EndDrawing();
  // The quad is made only after the sprite is painted, because a quad keeps the picture it was
  // made from.
  canvas.MakeQuad(kSolid, kSolid);
  canvas.MakeSprite(kHoled, 50, 50, kTextureSprite);
  canvas.BeginDrawing(canvas.SpriteTarget(kHoled));
  canvas.FillBox(0, 0, 50, 50, Rgb(90, 180, 30));
  // Black is the key here, so columns 20 to 22 and rows 30 to 31 are holes through which the clear
  // colour must show.
  canvas.FillBox(20, 0, 3, 50, Rgb(0, 0, 0));
  canvas.FillBox(0, 30, 50, 2, Rgb(0, 0, 0));
  canvas.EndDrawing();
  canvas.MakeQuad(kHoled, kHoled);
  canvas.MakeSprite(kSprite, 30, 20);
  canvas.BeginDrawing(canvas.SpriteTarget(kSprite));
  canvas.FillBox(0, 0, 30, 20, Rgb(250, 250, 0));
  canvas.FillBox(5, 5, 10, 10, Rgb(0, 0, 0));
  canvas.EndDrawing();
}

// A busy older picture, so that any pixel the clear misses shows.
void DrawOlderPicture(Canvas& canvas) {
  canvas.BeginDrawing(canvas.FrameTarget());
  for (int y = 0; y < 600; y += 7) {
    // Blue is 99 in every box while kClear has blue 56, so a pixel left over from here can never
    // pass for a cleared one.
    for (int x = 0; x < 800; x += 11) canvas.FillBox(x, y, 11, 7, Rgb(x % 256, y % 256, 99));
  }
  canvas.EndDrawing();
}

void Quads(Canvas& canvas, const std::function<void()>& draw) {
  canvas.BeginQuads();
  draw();
  canvas.EndQuads();
}

struct Scene {
  std::string name;
  std::function<void(Canvas&)> draw;
};

// GoogleTest finds this overload by argument lookup and prints the scene's name instead of the
// object's raw bytes.
void PrintTo(const Scene& scene, std::ostream* out) {
  *out << scene.name;
}

const Scene kScenes[] = {
    {"nothing drawn", [](Canvas&) {}},
    {"terrain grid at the start-up offset",
     [](Canvas& c) {
       Quads(c, [&] {
         // Offset 1 leaves row 0 and column 0 uncovered, so the clear must still fill a one-pixel
         // border.
         for (int x = 0; x < 17; ++x)
           for (int y = 0; y < 17; ++y) c.DrawQuad(kSolid, x * 50 + 1, y * 50 + 1);
       });
     }},
    {"grid with gaps, drawn right to left",
     [](Canvas& c) {
       Quads(c, [&] {
         for (int x = 16; x >= 0; --x)
           for (int y = 0; y < 12; ++y)
             if ((x + y) % 5 != 0) c.DrawQuad(kSolid, x * 50 - 30, y * 50 - 20);
       });
     }},
    {"overlapping opaque quads",
     [](Canvas& c) {
       Quads(c, [&] {
         c.DrawQuad(kSolid, 300, 100);
         c.DrawQuad(kSolid, 280, 120);
         c.DrawQuad(kSolid, 330, 90);
       });
     }},
    {"keyed quad, blended quads and a scaled quad on the pending clear",
     [](Canvas& c) {
       Quads(c, [&] {
         c.DrawQuad(kHoled, 100, 100);
         // Alpha 130 mixes with what lies beneath, so the clear colour must already be there when
         // the quad is blended.
         c.DrawQuad(kSolid, 160, 100, 130);
         c.DrawQuad(kHoled, 220, 100, 70);
         c.DrawQuad(kSolid, 400, 100);
         c.ResizeQuad(kHoled, 120, 70);
         c.SetQuadFiltering(true);
         c.DrawQuad(kHoled, 500, 300);
         c.SetQuadFiltering(false);
         c.DrawQuad(kHoled, 640, 300);
         c.DrawQuad(kSolid, 380, 110);
       });
     }},
    {"quads clipped at every edge",
     [](Canvas& c) {
       Quads(c, [&] {
         c.DrawQuad(kSolid, -25, -25);
         // Only the top left 25 x 25 pixels of this quad fall inside the frame.
         c.DrawQuad(kHoled, 775, 575);
         c.DrawQuad(kSolid, 780, 10);
         c.DrawQuad(kSolid, 10, 590);
       });
     }},
    {"blits and boxes after quads",
     [](Canvas& c) {
       Quads(c, [&] { c.DrawQuad(kSolid, 50, 50); });
       c.BlitSprite(kSprite, 70, 60);
       c.BlitSpriteKeyed(kSprite, 500, 500);
       c.BeginDrawing(c.FrameTarget());
       c.FillBox(200, 200, 40, 10, Rgb(255, 0, 255));
       c.EndDrawing();
       // A second batch, overlapping the first quad in columns 50 to 59 and rows 50 to 89.
       Quads(c, [&] { c.DrawQuad(kSolid, 10, 40); });
     }},
};

class PendingClearTest : public ::testing::TestWithParam<Scene> {};

TEST_P(PendingClearTest, FrameEqualsTheOneDrawnAfterAFullClear) {
  Canvas lazy, eager;
  for (Canvas* canvas : {&lazy, &eager}) {
    MakeTextures(*canvas);
    DrawOlderPicture(*canvas);
    canvas->ClearFrame(kClear);
  }
  (void)eager.Frame();  // forces the whole clear out before drawing
  GetParam().draw(lazy);
  GetParam().draw(eager);
  const PixelBuffer& got = lazy.Frame();
  const PixelBuffer& want = eager.Frame();
  long differing = 0;
  for (size_t i = 0; i < want.pixels.size(); ++i) {
    if (got.pixels[i] == want.pixels[i]) continue;
    // Reports only the first mismatch by position, such as index 1601 as (1, 2), and just counts
    // the rest.
    if (differing++ == 0) {
      ADD_FAILURE() << "first differing pixel (" << i % 800 << ", " << i / 800 << ")";
    }
  }
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PendingClearTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                           std::string name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "nothing drawn" becomes "nothing_drawn".
                           for (char ch : info.param.name) name += std::isalnum(ch) ? ch : '_';
                           return name;
                         });

TEST(PendingClear, PixelAtSeesTheClearColourWhereNothingWasDrawn) {
  Canvas canvas;
  DrawOlderPicture(canvas);
  canvas.ClearFrame(kClear);
  // The older picture holds Rgb(24, 83, 99) here, from the box at (792, 595), so a stale read
  // would fail.
  EXPECT_EQ(canvas.PixelAt(799, 599), kClear);
  EXPECT_EQ(canvas.PixelAt(0, 0), kClear);
}

}  // namespace
}  // namespace kolvane
