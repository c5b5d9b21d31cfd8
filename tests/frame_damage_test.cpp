// The frame's damage: rectangles clipped to the frame, merged when they
// touch or grow too many, and pixels looked at again counted only where
// they came out different.
#include "platform/draw/frame_damage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kolvane {
namespace {

constexpr int kW = 400, kH = 100;

bool Covers(const std::vector<DamageRect>& rects, int x, int y) {
  for (const DamageRect& r : rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

TEST(FrameDamage, StartsWholeAndIsEmptyAfterAPresent) {
  FrameDamage damage(kW, kH);
  const PixelBuffer frame(kW, kH);
  EXPECT_EQ(damage.Finish(frame), (std::vector<DamageRect>{{0, 0, kW, kH}}));
  damage.Forget();
  EXPECT_TRUE(damage.Finish(frame).empty());
  damage.Fit(kW, kH);  // the same size changes nothing
  EXPECT_TRUE(damage.Finish(frame).empty());
  damage.Fit(kW / 2, kH);
  EXPECT_EQ(damage.Finish(PixelBuffer(kW / 2, kH)), (std::vector<DamageRect>{{0, 0, kW / 2, kH}}));
}

TEST(FrameDamage, RectanglesAreClippedAndMergedWhereThatWastesLittle) {
  using Rects = std::vector<DamageRect>;
  struct Case {
    const char* name;
    Rects added;
    Rects damage;
  };
  const Case cases[] = {
      {"partly off the frame", {{-10, -10, 5, 5}}, {{0, 0, 5, 5}}},
      {"wholly off it, or empty", {{kW, 0, kW + 9, 10}, {0, -5, 10, 0}, {30, 30, 30, 40}}, {}},
      {"inside another", {{0, 0, 50, 50}, {10, 10, 20, 20}}, {{0, 0, 50, 50}}},
      {"around another", {{10, 10, 20, 20}, {0, 0, 50, 50}}, {{0, 0, 50, 50}}},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
      {"a label's rows", {{40, 7, 90, 8}, {41, 8, 90, 9}, {40, 9, 89, 10}}, {{40, 7, 90, 10}}},
      {"far apart", {{0, 0, 10, 10}, {150, 80, 160, 90}}, {{0, 0, 10, 10}, {150, 80, 160, 90}}},
  };
  const PixelBuffer frame(kW, kH);
  for (const Case& c : cases) {
    FrameDamage damage(kW, kH);
    damage.Forget();
    for (const DamageRect& r : c.added) damage.Add(r.left, r.top, r.right, r.bottom);
    EXPECT_EQ(damage.Finish(frame), c.damage) << c.name;
  }
}

TEST(FrameDamage, TooManyRectanglesAreMergedIntoAFewThatCoverThemAll) {
  FrameDamage damage(kW, kH);
  damage.Forget();
  std::vector<DamageRect> added;
  for (int i = 0; i < 30; ++i) {
    const DamageRect r{(i * 37) % 190, (i * 53) % 95, (i * 37) % 190 + 3, (i * 53) % 95 + 2};
    added.push_back(r);
    damage.Add(r.left, r.top, r.right, r.bottom);
  }
  const std::vector<DamageRect>& rects = damage.Finish(PixelBuffer(kW, kH));
  EXPECT_LE(rects.size(), kMostDamageRects);
  EXPECT_GE(rects.size(), 2u);
  for (const DamageRect& r : added)
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) ASSERT_TRUE(Covers(rects, x, y)) << x << "," << y;
}

PixelBuffer Noise(uint32_t seed) {
  PixelBuffer frame(kW, kH);
  std::mt19937 random(seed);
  for (FramePixel& p : frame.pixels) p = random() & 0xFFFFFFu;
  return frame;
}

TEST(FrameDamage, PixelsLookedAtAgainCountOnlyWhereTheyChanged) {
  PixelBuffer frame = Noise(5);
  const PixelBuffer before = frame;
  FrameDamage damage(kW, kH);
  damage.Forget();
  damage.LookAgain(frame, 20, 10, 380, 20);
  damage.LookAgain(frame, 0, 12, 30, 13);  // more of a row: what was kept stays
  damage.Add(30, 10, 40, 20);              // inside: compared, not added
  // Written over and put back, changed here and there, two of them farther
  // apart on one row than merging would bridge.
  for (int y = 10; y < 20; ++y)
    for (int x = 20; x < 380; ++x) frame.Row(y)[x] = 0;
  for (int y = 10; y < 20; ++y)
    for (int x = 20; x < 380; ++x) frame.Row(y)[x] = before.Row(y)[x];
  frame.Row(12)[25] ^= 1, frame.Row(12)[330] ^= 1, frame.Row(15)[100] ^= 1;
  frame.Row(12)[2] ^= 1;
  const std::vector<DamageRect> rects = damage.Finish(frame);
  for (auto [x, y] : {std::pair{25, 12}, {330, 12}, {100, 15}, {2, 12}})
    EXPECT_TRUE(Covers(rects, x, y)) << x << "," << y;
  for (auto [x, y] : {std::pair{200, 12}, {25, 11}, {330, 19}, {35, 14}})
    EXPECT_FALSE(Covers(rects, x, y)) << x << "," << y;
  int64_t area = 0;
  for (const DamageRect& r : rects) area += r.Area();
  EXPECT_LE(area, 4 * 16) << "more than a chunk around each changed pixel";

  // Looked at again and written back unchanged: no damage; a write that
  // reaches out of what is looked at again is damage whole.
  damage.Forget();
  damage.LookAgain(frame, 0, 0, kW, kH);
  frame.Row(50)[50] ^= 7;
  frame.Row(50)[50] ^= 7;
  EXPECT_TRUE(damage.Finish(frame).empty());
  damage.LookAgain(frame, 10, 10, 20, 20);
  damage.Add(15, 15, 25, 18);
  EXPECT_EQ(damage.Finish(frame), (std::vector<DamageRect>{{15, 15, 25, 18}}));
}

// A move is told apart only when nothing else changed since the last
// present; what is drawn after it is what a present that moves its picture
// sends, and the damage stays the whole frame for any other present.
TEST(FrameDamage, AMoveAloneIsToldWithWhatCameAfterIt) {
  struct Case {
    const char* what;
    bool drawnBefore;   // a rectangle drawn before the move
    bool lookedBefore;  // a row looked at again before the move
    bool movedTwice;
    bool told;
  };
  const Case cases[] = {
      {"a move alone", false, false, false, true},
      {"drawn on before", true, false, false, false},
      {"looked at before", false, true, false, false},
      {"two moves", false, false, true, false},
  };
  const PixelBuffer frame(200, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameDamage damage(200, 100);
    damage.Forget();
    if (c.drawnBefore) damage.Add(10, 10, 20, 20);
    if (c.lookedBefore) damage.LookAgain(frame, 5, 0, 50);
    damage.Move(-5, 2);
    if (c.movedTwice) damage.Move(3, 0);
    damage.Add(195, 0, 200, 100);
    damage.LookAgain(frame, 40, 60, 70, 80);
    const std::vector<DamageRect>& rects = damage.Finish(frame);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (DamageRect{0, 0, 200, 100}));
    const FrameMove* move = damage.Moved();
    ASSERT_EQ(move != nullptr, c.told);
    if (move != nullptr) {
      EXPECT_EQ(move->dx, -5);
      EXPECT_EQ(move->dy, 2);
      EXPECT_EQ(move->after, (std::vector<DamageRect>{{195, 0, 200, 100}, {40, 60, 70, 80}}));
    }
    damage.Forget();
    EXPECT_EQ(damage.Moved(), nullptr);
    EXPECT_TRUE(damage.Finish(frame).empty());
  }
}

}  // namespace
}  // namespace kolvane
