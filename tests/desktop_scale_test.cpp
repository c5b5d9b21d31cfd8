// The desktop's scale factor from its settings, and the enlarged present:
// every frame pixel a factor x factor block, only the damage rewritten.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/desktop_scale.h"
#include "platform/host/frame_scale.h"

namespace kolvane {
namespace {

// The factor is the dpi divided by 96 with the fraction dropped, so 191 gives 1 and 240.5 gives 2.
// A whole GDK_SCALE replaces that result, while "1.5" is ignored and Xft.dpi decides. Settings
// that give no usable number end at 1.
TEST(DesktopScale, FactorFromXftDpiGdkScaleAndTheScreen) {
  const std::string xft96 = "Xft.antialias:\t1\nXft.dpi:\t96\nXft.hinting:\t1\n";
  struct Case {
    const char* name;
    std::string resources;
    const char* gdkScale;
    int screenWidth, screenHeight;
    int factor;
  } cases[] = {
      {"no settings", "", "", 3840, 2160, 1},
      {"96 dpi", xft96, "", 3840, 2160, 1},
      {"120 dpi", "Xft.dpi:\t120\n", "", 3840, 2160, 1},
      {"144 dpi", "Xft.dpi: 144", "", 3840, 2160, 1},
      {"191 dpi is not yet twice", "Xft.dpi:\t191\n", "", 3840, 2160, 1},
      {"192 dpi", "Xft.antialias:\t1\nXft.dpi:\t192\n", "", 3840, 2160, 2},
      {"fractional dpi", "Xft.dpi:\t240.5\n", "", 3840, 2160, 2},
      {"288 dpi", "Xft.dpi:\t288\n", "", 3840, 2160, 3},
      {"the last entry wins", "Xft.dpi:\t96\nXft.dpi:\t192\n", "", 3840, 2160, 2},
      {"other resource ending in dpi", "Foo.Xft.dpi:\t192\nXft.dpis:\t192\n", "", 3840, 2160, 1},
      {"garbage dpi", "Xft.dpi:\tlots\n", "", 3840, 2160, 1},
      {"negative dpi", "Xft.dpi:\t-192\n", "", 3840, 2160, 1},
      {"GDK_SCALE wins over Xft.dpi", "Xft.dpi:\t96\n", "2", 3840, 2160, 2},
      {"GDK_SCALE 1 wins too", "Xft.dpi:\t192\n", "1", 3840, 2160, 1},
      {"GDK_SCALE not a whole number", "Xft.dpi:\t192\n", "1.5", 3840, 2160, 2},
      {"GDK_SCALE zero", "", "0", 3840, 2160, 1},
      {"GDK_SCALE absurd", "", "1000", 3840, 2160, 1},
      {"a screen too small for twice", "Xft.dpi:\t192\n", "", 1920, 1080, 1},
      {"three lowered to what fits", "Xft.dpi:\t288\n", "", 2048, 1536, 2},
      {"exactly fits", "Xft.dpi:\t192\n", "", 1600, 1200, 2},
      {"unknown screen", "Xft.dpi:\t192\n", "", 0, 0, 2},
  };
  for (const Case& c : cases) {
    // The factor is lowered until the enlarged 800 x 600 frame fits the screen. Twice needs 1600 x
    // 1200, so 1920 x 1080 is too low by 120 rows and falls to 1; 2048 x 1536 cannot hold 2400 x
    // 1800 but does hold twice. A 0 x 0 screen sets no limit.
    const ScaleInputs inputs{c.resources, c.gdkScale, c.screenWidth, c.screenHeight};
    EXPECT_EQ(DesktopScaleFactor(inputs, 800, 600), c.factor) << c.name;
  }
}

// A window of factor x the frame, its rows `pitch` bytes apart (wider than
// its pixels, as window surfaces often are), filled with a marker colour.
struct Window {
  // The stride counts pixels, not bytes, and includes the padding. The marker lies far above any
  // value Pattern gives these small frames, so an untouched pixel cannot pass for a copied one.
  Window(int w, int h, int padding = 3)
      : width(w),
        height(h),
        stride(w + padding),
        pixels(static_cast<size_t>(stride) * h, 0xABCDEFu) {}
  WindowPixels View() {
    // The pitch is in bytes, four to a pixel: 14 pixels and 3 of padding make 68.
    return {reinterpret_cast<uint8_t*>(pixels.data()), static_cast<int64_t>(stride) * 4, width,
            height};
  }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * stride + x]; }
  // Declared before pixels because the initializer of pixels reads stride, and members are
  // initialized in declaration order.
  int width, height, stride;
  std::vector<uint32_t> pixels;
};

PixelBuffer Pattern(int w, int h) {
  PixelBuffer frame(w, h);
  // Each value names its own place, row 4 column 6 being 4006, so a pixel copied from the wrong
  // spot shows up.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) frame.Row(y)[x] = static_cast<uint32_t>(y * 1000 + x);
  return frame;
}

TEST(FrameScale, EveryFramePixelBecomesABlockOfTheFactor) {
  for (const int factor : {1, 2, 3}) {
    const PixelBuffer frame = Pattern(7, 5);
    Window window(7 * factor, 5 * factor);
    std::vector<DamageRect> send;
    // A null damage list stands for the whole frame.
    RectsToSend(nullptr, false, ScaledColumns(frame, window.View(), factor),
                ScaledRows(frame, window.View(), factor), send);
    ScaleRects(frame, window.View(), factor, send);
    for (int y = 0; y < window.height; ++y)
      for (int x = 0; x < window.width; ++x)
        ASSERT_EQ(window.At(x, y), frame.Row(y / factor)[x / factor])
            << "factor " << factor << " at " << x << "," << y;
    for (int y = 0; y < window.height; ++y)  // the padding beyond each row stays untouched
      EXPECT_EQ(window.pixels[static_cast<size_t>(y) * window.stride + window.width], 0xABCDEFu);
    // Rectangles are left, top, right, bottom with the last two exclusive, in frame pixels
    // whatever the factor.
    EXPECT_EQ(send, (std::vector<DamageRect>{{0, 0, 7, 5}})) << factor;
  }
}

TEST(FrameScale, OnlyTheDamageIsRewritten) {
  PixelBuffer frame = Pattern(6, 6);
  Window window(12, 12);
  ScaleRects(frame, window.View(), 2, {{0, 0, 6, 6}});
  window.pixels.assign(window.pixels.size(), 0xABCDEFu);  // shows what is rewritten
  ScaleRects(frame, window.View(), 2, {});
  EXPECT_EQ(window.At(0, 0), 0xABCDEFu) << "no damage rewrites nothing";

  // These three pixels match the three rectangles below. Frame pixel (5,1) covers window columns
  // 10 to 11 and rows 2 to 3, which is why (9,3) must keep the marker.
  frame.Row(1)[5] = 1, frame.Row(2)[0] = 2, frame.Row(4)[3] = 4;
  ScaleRects(frame, window.View(), 2, {{5, 1, 6, 2}, {0, 2, 1, 3}, {3, 4, 4, 5}});
  EXPECT_EQ(window.At(11, 3), 1u);
  EXPECT_EQ(window.At(10, 2), 1u);
  EXPECT_EQ(window.At(1, 5), 2u);
  EXPECT_EQ(window.At(7, 9), 4u);
  EXPECT_EQ(window.At(0, 0), 0xABCDEFu) << "an undamaged row was rewritten";
  EXPECT_EQ(window.At(9, 3), 0xABCDEFu) << "a damaged row was rewritten beyond the damage";
  EXPECT_EQ(window.At(7, 10), 0xABCDEFu) << "a row below the damage was rewritten";

  std::vector<DamageRect> send;
  const std::vector<DamageRect> none;
  // The flag overrides the empty damage list, which by itself would send nothing.
  RectsToSend(&none, true, 6, 6, send);
  ScaleRects(frame, window.View(), 2, send);
  ASSERT_EQ(send.size(), 1u) << "everything when asked";
  EXPECT_EQ(window.At(0, 0), frame.Row(0)[0]);
}

TEST(FrameScale, ClipsToWholeBlocksOfASmallerWindow) {
  const PixelBuffer frame = Pattern(8, 8);
  Window window(9, 5);  // room for 4 x 2 whole blocks of 2
  EXPECT_EQ(ScaledColumns(frame, window.View(), 2), 4);
  EXPECT_EQ(ScaledRows(frame, window.View(), 2), 2);
  ScaleRects(frame, window.View(), 2, {{0, 0, 8, 8}});
  // The last window pixel of the last whole block; column 8 and row 4 are left over and keep the
  // marker.
  EXPECT_EQ(window.At(7, 3), frame.Row(1)[3]);
  EXPECT_EQ(window.At(8, 0), 0xABCDEFu);
  EXPECT_EQ(window.At(0, 4), 0xABCDEFu);

  // Not even one block of 2 fits here, so a full present has nothing to send.
  Window none(1, 1);
  std::vector<DamageRect> send;
  RectsToSend(nullptr, false, ScaledColumns(frame, none.View(), 2),
              ScaledRows(frame, none.View(), 2), send);
  EXPECT_TRUE(send.empty());
  ScaleRects(frame, none.View(), 2, {{0, 0, 8, 8}});
  EXPECT_EQ(none.At(0, 0), 0xABCDEFu);
}

}  // namespace
}  // namespace kolvane
