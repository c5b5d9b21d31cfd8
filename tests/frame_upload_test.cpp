// Copying the frame into the window's pixels: only the damage is copied,
// and the window ends up holding exactly the frame.
#include "platform/host/frame_upload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace kolvane {
namespace {

constexpr uint32_t kPadding = 0xABCDEFu;

// A window of w x h pixels whose rows carry two padding pixels each, so that
// a copy running past a row's end shows.
struct FakeWindow {
  FakeWindow(int w, int h) : width(w), height(h), words(static_cast<size_t>(w + 2) * h, kPadding) {}
  WindowPixels Pixels() {
    return WindowPixels{reinterpret_cast<uint8_t*>(words.data()),
                        static_cast<int64_t>(width + 2) * 4, width, height};
  }
  uint32_t At(int x, int y) const { return words[static_cast<size_t>(y) * (width + 2) + x]; }
  int width, height;
  std::vector<uint32_t> words;
};

PixelBuffer Numbered(int w, int h) {
  PixelBuffer frame(w, h);
  for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<uint32_t>(i);
  return frame;
}

void ExpectWindowHoldsFrame(const FakeWindow& window, const PixelBuffer& frame) {
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x)
      ASSERT_EQ(window.At(x, y), frame.Row(y)[x]) << x << "," << y;
    EXPECT_EQ(window.At(window.width, y), kPadding) << "row " << y;
    EXPECT_EQ(window.At(window.width + 1, y), kPadding) << "row " << y;
  }
}

// What a present sends: the whole frame when it has no damage to go by or
// is asked for everything, else the damage clipped to the window.
TEST(RectsToSend, TheDamageClippedOrTheWholeFrame) {
  using Rects = std::vector<DamageRect>;
  struct Case {
    const char* name;
    const Rects* damage;
    bool everything;
    Rects send;
  };
  const Rects none, some = {{3, 1, 4, 2}, {0, 5, 20, 6}};
  const Rects off = {{-5, -5, 3, 3}, {18, 4, 40, 9}, {30, 0, 40, 2}, {5, 6, 9, 8}};
  const Case cases[] = {
      {"no damage told: everything", nullptr, false, {{0, 0, 20, 6}}},
      {"empty damage: nothing", &none, false, {}},
      {"empty damage, everything asked for", &none, true, {{0, 0, 20, 6}}},
      {"the damage as it is", &some, false, some},
      {"clipped to the window, what lies off it left out",
       &off,
       false,
       {{0, 0, 3, 3}, {18, 4, 20, 6}}},
  };
  for (const Case& c : cases) {
    Rects send = {{1, 1, 2, 2}};  // whatever was there before goes
    RectsToSend(c.damage, c.everything, 20, 6, send);
    EXPECT_EQ(send, c.send) << c.name;
  }
  Rects send;
  RectsToSend(nullptr, true, 0, 6, send);
  EXPECT_TRUE(send.empty()) << "a window without pixels";
}

TEST(CopyRects, TheWholeFrameFillsTheWindowAndNoMore) {
  const PixelBuffer frame = Numbered(20, 6);
  FakeWindow window(20, 6);
  std::vector<DamageRect> send;
  RectsToSend(nullptr, false, 20, 6, send);
  CopyRects(frame, window.Pixels(), send);
  ExpectWindowHoldsFrame(window, frame);
}

// Pixels outside the damage are taken as unchanged, without being looked
// at; the whole frame is sent all the same when everything is asked for.
// What the window holds is never read back: a window changed behind the
// host's back (a new surface, an exposed window) needs everything.
TEST(CopyRects, CopiesOnlyTheDamage) {
  PixelBuffer frame = Numbered(20, 6);
  FakeWindow window(20, 6);
  CopyRects(frame, window.Pixels(), {{0, 0, 20, 6}});
  frame.Row(1)[3] ^= 1u;
  frame.Row(1)[4] ^= 1u;  // beside the damage, in its row
  frame.Row(4)[3] ^= 1u;  // not told
  CopyRects(frame, window.Pixels(), {{3, 1, 4, 2}});
  EXPECT_EQ(window.At(3, 1), frame.Row(1)[3]);
  EXPECT_NE(window.At(4, 1), frame.Row(1)[4]);
  EXPECT_NE(window.At(3, 4), frame.Row(4)[3]);
  std::fill(window.words.begin(), window.words.end(), kPadding);
  CopyRects(frame, window.Pixels(), {});
  EXPECT_EQ(window.At(0, 0), kPadding);
  std::vector<DamageRect> send;
  const std::vector<DamageRect> none;
  RectsToSend(&none, true, 20, 6, send);
  CopyRects(frame, window.Pixels(), send);
  ExpectWindowHoldsFrame(window, frame);
}

TEST(CopyRects, WindowSmallerThanTheFrameTakesItsTopLeftPart) {
  const PixelBuffer frame = Numbered(30, 12);
  FakeWindow window(20, 6);
  std::vector<DamageRect> send;
  RectsToSend(nullptr, false, 20, 6, send);
  ASSERT_EQ(send.size(), 1u);
  CopyRects(frame, window.Pixels(), {{0, 0, 30, 12}});  // a rectangle past it is clipped too
  ExpectWindowHoldsFrame(window, frame);
}

TEST(CopyRects, EmptyFrameOrWindowCopiesNothing) {
  FakeWindow window(4, 4);
  CopyRects(PixelBuffer{}, window.Pixels(), {{0, 0, 4, 4}});
  EXPECT_EQ(window.At(0, 0), kPadding);
  CopyRects(Numbered(4, 4), WindowPixels{}, {{0, 0, 4, 4}});
  EXPECT_EQ(window.At(0, 0), kPadding);
}

}  // namespace
}  // namespace kolvane
