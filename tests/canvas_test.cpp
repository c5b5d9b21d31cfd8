// The drawing core: sprites, quads, boxes and lines, checked pixel by pixel
// on the 800 x 600 frame and on sprites.
#include "platform/draw/canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/draw/kernel_selfcheck.h"
#include "platform/draw/pixel_rows.h"

namespace kolvane {
namespace {

// None of these equals black, the colour a new sprite starts with and is keyed on, so a painted
// pixel can be told from an untouched one and is not left out by the default key.
constexpr Colour kRed = Rgb(200, 0, 0);
constexpr Colour kGreen = Rgb(0, 180, 0);
constexpr Colour kBlue = Rgb(0, 0, 255);
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kMagenta = Rgb(255, 0, 255);

class CanvasTest : public ::testing::Test {
 protected:
  // MakeSprite has to come first, because drawing on a number without a sprite does nothing. The
  // box comes out filled, since each BeginDrawing starts in filled mode, and the drawing is closed
  // again before returning.
  void SolidSprite(SpriteId sprite, int w, int h, Colour colour, SpriteMode mode = kPlainSprite) {
    canvas.MakeSprite(sprite, w, h, mode);
    canvas.BeginDrawing(canvas.SpriteTarget(sprite));
    canvas.FillBox(0, 0, w, h, colour);
    canvas.EndDrawing();
  }
  // Paints a 1 x 1 box in a drawing of its own, so the other pixels keep what they had and several
  // calls build up a pattern.
  void SetSpritePixel(SpriteId sprite, int x, int y, Colour colour) {
    canvas.BeginDrawing(canvas.SpriteTarget(sprite));
    canvas.FillBox(x, y, 1, 1, colour);
    canvas.EndDrawing();
  }
  // The sprite must exist: SpritePixels gives a null pointer for an empty number and the result is
  // dereferenced unchecked. PixelAt reads the frame only, hence this counterpart for sprites.
  Colour SpritePixel(SpriteId sprite, int x, int y) const {
    return ColourOf(canvas.SpritePixels(sprite)->Row(y)[x]);
  }
  // Scans the whole frame for exact matches, so a stray pixel far from the expected place also
  // changes the count. A blended shade matches neither of the colours it was mixed from.
  long FramePixelsOf(Colour colour) const {
    long count = 0;
    for (uint32_t p : canvas.Frame().pixels) count += p == PixelOf(colour);
    return count;
  }
  // DrawQuad has no effect outside BeginQuads and EndQuads, so this wraps a single quad in its own
  // batch. The default alpha of 255 draws it opaque.
  void DrawQuadBatch(QuadId quad, int x, int y, int alpha = 255) {
    canvas.BeginQuads();
    canvas.DrawQuad(quad, x, y, alpha);
    canvas.EndQuads();
  }

  // GoogleTest builds a new fixture for each test, so sprite numbers and creation counts do not
  // carry over between tests. Within one test everything persists, which is why loops clear the
  // frame each round.
  Canvas canvas;
};

// ---- Blending arithmetic ----

TEST(BlendPixel, MatchesRoundedReferenceForEveryAlphaAndChannelValue) {
  // Each channel gets its own values, so a carry or borrow between the
  // channels packed in one word shows as a wrong neighbour.
  for (uint32_t a = 0; a <= 255; ++a) {
    // With the alpha loop this covers 256 x 256 x 256 combinations. The check inside is an ASSERT,
    // so the first mismatch ends the test instead of printing millions of failures.
    for (uint32_t t = 0; t <= 255; ++t) {
      for (uint32_t b = 0; b <= 255; ++b) {
        // For t = 200 and b = 10, top holds the channels 200, 245, 10 and bottom holds 10, 200,
        // 55.
        const uint32_t top = (t << 16) | ((255 - b) << 8) | b;
        const uint32_t bottom = (b << 16) | (t << 8) | (255 - t);
        // The reference blends each channel by itself and packs the results only afterwards, so
        // nothing can spill from one channel into the next.
        const uint32_t want = (BlendChannel(t, b, a) << 16) | (BlendChannel(255 - b, t, a) << 8) |
                              BlendChannel(b, 255 - t, a);
        ASSERT_EQ(BlendPixel(top, bottom, a), want)
            << "alpha " << a << " top " << t << " bottom " << b;
      }
    }
  }
}

TEST(BlendBlockMasked, AgreesWithBlendPixelAndSkipsMaskedPixels) {
  // Odd widths exercise the vector loop's tail.
  for (int width : {1, 7, 17, 50, 67}) {
    std::vector<uint32_t> src(width), dst(width), mask(width), want(width);
    for (int i = 0; i < width; ++i) {
      // The unsigned factor makes the product wrap in a defined way, and the mask keeps the byte
      // above the three channels zero.
      src[i] = (i * 0x1F3D5Bu) & 0xFFFFFF;
      dst[i] = (i * 0x3A7B1Cu + 0x123456u) & 0xFFFFFF;
      // A mask word is either all zeros or all ones. Every third pixel from 0 on is masked out: at
      // width 7, pixels 0, 3 and 6 must keep their old value.
      mask[i] = i % 3 == 0 ? 0u : ~0u;
      want[i] = mask[i] ? BlendPixel(src[i], dst[i], 77) : dst[i];
    }
    // The kernel writes its result into dst, so want had to be worked out from the old dst values
    // beforehand. The block is one row high and blended at alpha 77.
    CheckedKernels().blendBlockMasked(PixelBlock{dst.data(), width},
                                      ConstPixelBlock{src.data(), width},
                                      ConstPixelBlock{mask.data(), width}, width, 1, 77);
    EXPECT_EQ(dst, want) << "width " << width;
  }
}

// ---- Sprites ----

TEST_F(CanvasTest, NewSpriteIsBlackAndKeyedOnBlack) {
  canvas.MakeSprite(SpriteId{3}, 4, 2);
  // An ASSERT, because the loop below dereferences SpritePixels, which is null when the sprite
  // does not exist.
  ASSERT_TRUE(canvas.SpriteExists(SpriteId{3}));
  EXPECT_EQ(canvas.SpriteWidth(SpriteId{3}), 4);
  EXPECT_EQ(canvas.SpriteHeight(SpriteId{3}), 2);
  EXPECT_EQ(canvas.SpriteKey(SpriteId{3}), kBlack);
  for (uint32_t p : canvas.SpritePixels(SpriteId{3})->pixels) EXPECT_EQ(p, 0u);
}

TEST_F(CanvasTest, ReusedNumberReplacesTheSprite) {
  SolidSprite(SpriteId{-7}, 10, 10, kRed);  // any int is a sprite number
  // Moves the key away from its default, so that finding black again later proves the new sprite
  // did not inherit it.
  canvas.SetSpriteKey(SpriteId{-7}, kMagenta);
  canvas.MakeSprite(SpriteId{-7}, 3, 5);
  EXPECT_EQ(canvas.SpriteWidth(SpriteId{-7}), 3);
  EXPECT_EQ(canvas.SpriteHeight(SpriteId{-7}), 5);
  EXPECT_EQ(canvas.SpriteKey(SpriteId{-7}), kBlack);
  // The last pixel of the 3 x 5 sprite. Row 4, column 2 was red in the old sprite, so black shows
  // that no old pixels survive.
  EXPECT_EQ(SpritePixel(SpriteId{-7}, 2, 4), kBlack);
  // The count covers both MakeSprite calls, although only one sprite is left.
  EXPECT_EQ(canvas.SpritesCreated(), 2);
}

TEST_F(CanvasTest, SpriteOfImpossibleSizeLeavesTheNumberEmpty) {
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {9000, 1}, {INT_MAX, INT_MAX}}) {
    // A valid sprite is put back each round, so the failing MakeSprite has something to remove.
    // Without this, the check would pass even if a refused size left the old sprite in place.
    SolidSprite(SpriteId{1}, 2, 2, kRed);
    canvas.MakeSprite(SpriteId{1}, w, h);
    EXPECT_FALSE(canvas.SpriteExists(SpriteId{1})) << w << " x " << h;
  }
}

TEST_F(CanvasTest, BlitIsOpaqueAndKeyedBlitLeavesKeyPixelsOut) {
  canvas.MakeSprite(SpriteId{1}, 3, 1);  // black, black, ...
  SetSpritePixel(SpriteId{1}, 1, 0, kRed);
  SetSpritePixel(SpriteId{1}, 2, 0, kMagenta);
  canvas.ClearFrame(kGreen);
  canvas.BlitSprite(SpriteId{1}, 10, 10);
  canvas.BlitSpriteKeyed(SpriteId{1}, 10, 20);
  // A keyed blit uses the key the sprite has at that moment: the blit at row 20 went by black, the
  // next one goes by magenta. Quads differ, as they hold on to the key they were made with.
  canvas.SetSpriteKey(SpriteId{1}, kMagenta);
  canvas.BlitSpriteKeyed(SpriteId{1}, 10, 30);

  const Colour opaque[3] = {kBlack, kRed, kMagenta};
  const Colour keyedBlack[3] = {kGreen, kRed, kMagenta};
  const Colour keyedMagenta[3] = {kBlack, kRed, kGreen};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(canvas.PixelAt(10 + i, 10), opaque[i]) << i;
    EXPECT_EQ(canvas.PixelAt(10 + i, 20), keyedBlack[i]) << i;
    EXPECT_EQ(canvas.PixelAt(10 + i, 30), keyedMagenta[i]) << i;
  }
  // Seven pixels were drawn: three by the opaque blit and two by each keyed blit. Everything else
  // must still be green.
  EXPECT_EQ(FramePixelsOf(kGreen), 800 * 600 - 7);
}

TEST_F(CanvasTest, EmptySpriteDrawsNothing) {
  canvas.ClearFrame(kGreen);
  canvas.BlitSprite(SpriteId{42}, 0, 0);
  canvas.BlitSpriteKeyed(SpriteId{42}, 0, 0);
  EXPECT_EQ(FramePixelsOf(kGreen), 800 * 600);
  // An empty number gives a null pointer, not an empty buffer, so callers have to test for it.
  EXPECT_EQ(canvas.SpritePixels(SpriteId{42}), nullptr);
}

TEST_F(CanvasTest, SpritesOverlapIsTheStrictRectangleTest) {
  canvas.MakeSprite(SpriteId{1}, 10, 20);
  canvas.MakeSprite(SpriteId{2}, 5, 5);
  // Sprite 1 covers x 0..9 and y 0..19. At (9, 19) and (-4, -4) the two share exactly one pixel,
  // which counts; at (10, 0) and (-5, 0) they only touch, which does not. The INT_MAX and INT_MIN
  // cases would overflow if edges or distances were computed in 32 bits.
  struct Case {
    int x2, y2;
    bool overlap;
  } cases[] = {
      {0, 0, true},        {9, 19, true},
      {10, 0, false},      {0, 20, false},
      {-5, 0, false},      {-4, -4, true},
      {0, -5, false},      {5, 10, true},
      {INT_MAX, 0, false}, {INT_MIN, INT_MIN, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canvas.SpritesOverlap(SpriteId{1}, 0, 0, SpriteId{2}, c.x2, c.y2), c.overlap)
        << c.x2 << "," << c.y2;
    // The same pair with the arguments swapped: the answer must not depend on which sprite is
    // named first.
    EXPECT_EQ(canvas.SpritesOverlap(SpriteId{2}, c.x2, c.y2, SpriteId{1}, 0, 0), c.overlap)
        << c.x2 << "," << c.y2;
  }
  // An empty number overlaps nothing, in either argument position, even at the same coordinates.
  EXPECT_FALSE(canvas.SpritesOverlap(SpriteId{1}, 0, 0, SpriteId{99}, 0, 0));
  EXPECT_FALSE(canvas.SpritesOverlap(SpriteId{99}, 0, 0, SpriteId{1}, 0, 0));
}

// ---- Quads ----

TEST_F(CanvasTest, QuadBlendsByAlphaAndLeavesKeyPixelsOut) {
  canvas.MakeSprite(SpriteId{1}, 2, 1, kTextureSprite);  // pixel 0 stays black: key colour
  SetSpritePixel(SpriteId{1}, 1, 0, Rgb(200, 100, 50));
  canvas.MakeQuad(QuadId{1}, SpriteId{1});
  // Results are rounded to nearest: at alpha 130 red is (200 * 130 + 20 * 125) / 255 = 111.8, so
  // 112. Alphas out of range act as the nearest limit, 300 like 255 and -5 like 0.
  struct Case {
    int alpha;
    Colour want;
  } cases[] = {
      {255, Rgb(200, 100, 50)}, {130, Rgb(112, 71, 55)},  {70, Rgb(69, 56, 57)},
      {0, Rgb(20, 40, 60)},     {300, Rgb(200, 100, 50)}, {-5, Rgb(20, 40, 60)},
  };
  for (const Case& c : cases) {
    // The background is restored each round, because a blend over the previous result would give
    // other numbers.
    canvas.ClearFrame(Rgb(20, 40, 60));
    DrawQuadBatch(QuadId{1}, 5, 5, c.alpha);
    EXPECT_EQ(canvas.PixelAt(5, 5), Rgb(20, 40, 60)) << "key pixel, alpha " << c.alpha;
    EXPECT_EQ(canvas.PixelAt(6, 5), c.want) << "alpha " << c.alpha;
  }
}

// Widths around the 16-pixel vector step, with key pixels scattered inside
// rows, rows that are all key colour and rows without any: every drawn pixel
// must match the per-pixel rule.
TEST_F(CanvasTest, QuadMatchesThePerPixelRuleAtEveryWidthAndAlpha) {
  for (int width : {1, 15, 16, 17, 33, 50}) {
    canvas.MakeSprite(SpriteId{1}, width, 4, kTextureSprite);
    canvas.BeginDrawing(canvas.SpriteTarget(SpriteId{1}));
    for (int x = 0; x < width; ++x) {
      // Blue is fixed at 90, so no pixel of this row can turn out black and be taken for the key.
      canvas.FillBox(x, 0, 1, 1, Rgb(x * 5, 250 - x * 3, 90));     // row 0: no key
      // Columns 3, 10, 17 and so on stay black, so in the wider sprites the gaps fall at differing
      // places within the 16-pixel steps.
      if (x % 7 != 3) canvas.FillBox(x, 1, 1, 1, Rgb(200, x, 7));  // row 1: scattered keys
      // row 2 stays all key colour
      if (x > 0 && x < width - 1) canvas.FillBox(x, 3, 1, 1, Rgb(1, 0, 0));  // row 3: keyed ends
    }
    canvas.EndDrawing();
    canvas.MakeQuad(QuadId{1}, SpriteId{1});
    const PixelBuffer sprite = *canvas.SpritePixels(SpriteId{1});
    for (int alpha : {255, 254, 130, 70, 1}) {
      canvas.ClearFrame(Rgb(40, 80, 160));
      canvas.BeginDrawing(canvas.FrameTarget());
      // Each column of the backdrop has its own colour, so a blend that reads the wrong column
      // shows. It is 60 wide, more than the widest sprite, and so also covers the pixel checked to
      // the right of the quad.
      for (int x = 0; x < 60; ++x) canvas.FillBox(100 + x, 100, 1, 4, Rgb(x * 4, 255 - x, x));
      canvas.EndDrawing();
      // A copy, not a reference: the quad is about to change the frame, and the old pixels are
      // needed to work out the expected ones.
      const PixelBuffer before = canvas.Frame();
      DrawQuadBatch(QuadId{1}, 100, 100, alpha);
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < width; ++x) {
          const uint32_t q = sprite.Row(y)[x], p = before.Row(100 + y)[100 + x];
          // A pixel word of 0 is black, the default key, which this sprite still has. Row 3's
          // Rgb(1, 0, 0) is nearly black but must be drawn, since only an exact match is left out.
          const uint32_t want = q == 0 ? p : BlendPixel(q, p, alpha);
          ASSERT_EQ(canvas.Frame().Row(100 + y)[100 + x], want)
              << "width " << width << " alpha " << alpha << " at " << x << "," << y;
        }
      }
      // The pixel just right of the quad must be untouched, which fails if a full vector step is
      // written past the end of a row.
      EXPECT_EQ(canvas.PixelAt(100 + width, 100), ColourOf(before.Row(100)[100 + width]));
    }
  }
}

TEST_F(CanvasTest, QuadUsesTheKeyColourItsSpriteHadWhenMade) {
  canvas.MakeSprite(SpriteId{1}, 2, 1, kTextureSprite);
  SetSpritePixel(SpriteId{1}, 1, 0, kMagenta);
  canvas.SetSpriteKey(SpriteId{1}, kMagenta);
  // The key must be set before this call, as the quad takes it over here.
  canvas.MakeQuad(QuadId{7}, SpriteId{1});
  canvas.ClearFrame(kGreen);
  DrawQuadBatch(QuadId{7}, 0, 0);
  EXPECT_EQ(canvas.PixelAt(0, 0), kBlack);  // black is ordinary colour here
  EXPECT_EQ(canvas.PixelAt(1, 0), kGreen);
}

TEST_F(CanvasTest, QuadKeepsTheSpritePixelsItWasMadeFrom) {
  SolidSprite(SpriteId{1}, 2, 2, kRed, kTextureSprite);
  canvas.MakeQuad(QuadId{1}, SpriteId{1});
  SetSpritePixel(SpriteId{1}, 0, 0, kBlue);
  canvas.MakeSprite(SpriteId{1}, 1, 1);  // even replacing the sprite leaves the quad alone
  canvas.ClearFrame(kGreen);
  DrawQuadBatch(QuadId{1}, 0, 0);
  // This pixel would be blue if the quad followed the edit. The next one lies outside the new 1 x
  // 1 sprite, so it checks the replacement.
  EXPECT_EQ(canvas.PixelAt(0, 0), kRed);
  EXPECT_EQ(canvas.PixelAt(1, 1), kRed);
}

TEST_F(CanvasTest, QuadFromPlainOrMissingSpriteIsEmpty) {
  SolidSprite(SpriteId{1}, 4, 4, kRed, kTextureSprite);
  SolidSprite(SpriteId{2}, 4, 4, kRed, kPlainSprite);
  canvas.MakeQuad(QuadId{5}, SpriteId{1});
  // Confirms that quad 5 was really there, so that its absence below is due to the second
  // MakeQuad.
  ASSERT_TRUE(canvas.QuadExists(QuadId{5}));
  canvas.MakeQuad(QuadId{5}, SpriteId{2});  // replaces quad 5 with nothing
  EXPECT_FALSE(canvas.QuadExists(QuadId{5}));
  canvas.MakeQuad(QuadId{6}, SpriteId{99});
  EXPECT_FALSE(canvas.QuadExists(QuadId{6}));
  canvas.ClearFrame(kGreen);
  DrawQuadBatch(QuadId{5}, 0, 0);
  DrawQuadBatch(QuadId{6}, 0, 0);
  EXPECT_EQ(FramePixelsOf(kGreen), 800 * 600);
  // Only the first MakeQuad succeeded; calls that leave the number empty are not counted.
  EXPECT_EQ(canvas.QuadsCreated(), 1);
}

TEST_F(CanvasTest, QuadsDrawOnlyBetweenBeginAndEndQuads) {
  SolidSprite(SpriteId{1}, 4, 4, kRed, kTextureSprite);
  canvas.MakeQuad(QuadId{1}, SpriteId{1});
  canvas.ClearFrame(kGreen);
  // Tried before any batch and, further down, after a closed one. Neither call may draw at once or
  // be kept for a later batch, so the last count is exactly one quad, 4 x 4 = 16 pixels.
  canvas.DrawQuad(QuadId{1}, 0, 0);
  canvas.BeginQuads();
  canvas.EndQuads();
  canvas.DrawQuad(QuadId{1}, 10, 0);
  EXPECT_EQ(FramePixelsOf(kGreen), 800 * 600);
  DrawQuadBatch(QuadId{1}, 20, 0);
  EXPECT_EQ(FramePixelsOf(kRed), 16);
}

// A 2 x 2 checker of four distinct colours, drawn at 4 x 4.
class QuadScalingTest : public CanvasTest {
 protected:
  // None of the four colours is black, so no pixel is keyed out, and none equals the green
  // background, so the drawn area can be counted.
  void SetUp() override {
    canvas.MakeSprite(SpriteId{1}, 2, 2, kTextureSprite);
    SetSpritePixel(SpriteId{1}, 0, 0, kCorner[0]);
    SetSpritePixel(SpriteId{1}, 1, 0, kCorner[1]);
    SetSpritePixel(SpriteId{1}, 0, 1, kCorner[2]);
    SetSpritePixel(SpriteId{1}, 1, 1, kCorner[3]);
    canvas.MakeQuad(QuadId{1}, SpriteId{1});
    canvas.ResizeQuad(QuadId{1}, 4, 4);
    canvas.ClearFrame(kGreen);
  }
  // Filtering is set inside the batch and before the draw, and explicitly for both values, so a
  // test never relies on what an earlier batch left.
  void DrawScaled(bool smooth) {
    canvas.BeginQuads();
    canvas.SetQuadFiltering(smooth);
    canvas.DrawQuad(QuadId{1}, 10, 10);
    canvas.EndQuads();
  }
  // Stored row by row, index y * 2 + x. A quarter of 240 is exactly 60, so the blended values
  // expected below need no rounding.
  static constexpr Colour kCorner[4] = {Rgb(240, 0, 0), Rgb(0, 240, 0), Rgb(0, 0, 240),
                                        Rgb(240, 240, 240)};
};

TEST_F(QuadScalingTest, NearestGivesExactBlocksOfTheSourcePixels) {
  DrawScaled(false);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Each source pixel covers a 2 x 2 block: x = 3, y = 1 gives index 0 * 2 + 1, the top right
      // colour.
      EXPECT_EQ(canvas.PixelAt(10 + x, 10 + y), kCorner[(y / 2) * 2 + x / 2]) << x << "," << y;
    }
  }
  EXPECT_EQ(FramePixelsOf(kGreen), 800 * 600 - 16);  // the drawn size is 4 x 4
}

TEST_F(QuadScalingTest, BilinearKeepsCornersAndBlendsBetweenNeighbours) {
  DrawScaled(true);
  for (int i = 0; i < 4; ++i) {
    // Steps through the outermost pixels, columns and rows 0 and 3. Their centres map to source
    // positions -0.25 and 1.25, beyond the outer pixel centres, so they take the edge colour
    // unblended.
    const int x = 10 + (i % 2) * 3, y = 10 + (i / 2) * 3;
    EXPECT_EQ(canvas.PixelAt(x, y), kCorner[i]) << "corner " << i;
  }
  // A quarter of the way from the red to the green pixel, and from red down
  // to blue.
  EXPECT_EQ(canvas.PixelAt(11, 10), Rgb(180, 60, 0));
  // The centre of target pixel 1 maps to 1.5 / 2 - 0.5 = 0.25, giving 0.75 * 240 = 180 of the
  // nearer colour and 0.25 * 240 = 60 of the farther.
  EXPECT_EQ(canvas.PixelAt(10, 11), Rgb(180, 0, 60));
  EXPECT_EQ(FramePixelsOf(kGreen), 800 * 600 - 16);
}

TEST_F(QuadScalingTest, FilteringChangesOnlyQuadsDrawnWhileItIsOn) {
  DrawScaled(true);
  // Drawn over the same place, so it replaces the smooth result completely. Had filtering stayed
  // on, the pixel checked would be Rgb(180, 60, 0).
  DrawScaled(false);
  EXPECT_EQ(canvas.PixelAt(11, 10), kCorner[0]);
}

TEST_F(CanvasTest, BilinearScalingLetsNoKeyColourBleedIn) {
  canvas.MakeSprite(SpriteId{1}, 2, 1, kTextureSprite);  // black key pixel, white pixel
  SetSpritePixel(SpriteId{1}, 1, 0, kWhite);
  canvas.MakeQuad(QuadId{1}, SpriteId{1});
  canvas.ResizeQuad(QuadId{1}, 8, 3);
  canvas.ClearFrame(kBlue);
  canvas.BeginQuads();
  canvas.SetQuadFiltering(true);
  canvas.DrawQuad(QuadId{1}, 0, 0);
  canvas.EndQuads();
  // Only white and the blue beneath may mix: any black would lower blue.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 8; ++x) {
      const Colour p = canvas.PixelAt(x, y);
      // White and blue both have 255 in the blue channel, so it stays full in any mix of the two,
      // while red and green rise together with the share of white.
      EXPECT_EQ(BlueOf(p), 255) << x << "," << y;
      EXPECT_EQ(RedOf(p), GreenOf(p)) << x << "," << y;
    }
  }
  EXPECT_EQ(canvas.PixelAt(0, 1), kBlue);   // under the key pixel only
  EXPECT_EQ(canvas.PixelAt(7, 1), kWhite);  // under the white pixel only
}

TEST_F(CanvasTest, UnscaledQuadIsAnExactCopyWithFilteringOn) {
  canvas.MakeSprite(SpriteId{1}, 3, 3, kTextureSprite);
  for (int i = 0; i < 9; ++i)
    SetSpritePixel(SpriteId{1}, i % 3, i / 3, Rgb(20 * i + 5, 255 - 20 * i, 7 * i));
  canvas.MakeQuad(QuadId{1}, SpriteId{1});
  // Resizing to the sprite's own size puts every target pixel centre on a source pixel centre, so
  // the filter has no neighbour to mix in.
  canvas.ResizeQuad(QuadId{1}, 3, 3);
  canvas.BeginQuads();
  canvas.SetQuadFiltering(true);
  canvas.DrawQuad(QuadId{1}, 100, 100);
  canvas.EndQuads();
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(canvas.PixelAt(100 + i % 3, 100 + i / 3), Rgb(20 * i + 5, 255 - 20 * i, 7 * i));
  }
}

TEST_F(CanvasTest, QuadResizedToNothingDrawsNothing) {
  SolidSprite(SpriteId{1}, 4, 4, kRed, kTextureSprite);
  canvas.MakeQuad(QuadId{1}, SpriteId{1});
  canvas.ClearFrame(kGreen);
  for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-1, -1}}) {
    // A zero or negative size is accepted without drawing anything. The quad is reused, so each
    // size replaces the one before.
    canvas.ResizeQuad(QuadId{1}, w, h);
    DrawQuadBatch(QuadId{1}, 0, 0);
  }
  EXPECT_EQ(FramePixelsOf(kGreen), 800 * 600);
}

// ---- 2D drawing ----

TEST_F(CanvasTest, OutlineModeDrawsOnlyTheOutermostPixels) {
  canvas.MakeSprite(SpriteId{1}, 10, 10);
  canvas.BeginDrawing(canvas.SpriteTarget(SpriteId{1}));
  // Has to follow BeginDrawing, which resets the mode to filled.
  canvas.SetDrawMode(kDrawOutline);
  canvas.FillBox(2, 3, 5, 4, kRed);   // x 2..6, y 3..6
  canvas.FillBox(0, 0, 1, 2, kBlue);  // one column: all of it is outline
  canvas.EndDrawing();
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inBox = x >= 2 && x <= 6 && y >= 3 && y <= 6;
      // The 5 x 4 box has 14 edge pixels. The 3 x 2 pixels inside must stay black, which tells an
      // outline from a filled box.
      const bool edge = inBox && (x == 2 || x == 6 || y == 3 || y == 6);
      const Colour want = (x == 0 && y < 2) ? kBlue : edge ? kRed : kBlack;
      EXPECT_EQ(SpritePixel(SpriteId{1}, x, y), want) << x << "," << y;
    }
  }
}

TEST_F(CanvasTest, EachBeginDrawingStartsFilledAndEmptyBoxesDrawNothing) {
  canvas.ClearFrame(kBlack);
  canvas.BeginDrawing(canvas.FrameTarget());
  // Nothing is drawn in this mode; it is set only to see whether it leaks into the next drawing.
  canvas.SetDrawMode(kDrawOutline);
  canvas.EndDrawing();
  canvas.BeginDrawing(canvas.FrameTarget());
  canvas.FillBox(0, 0, 3, 3, kRed);
  canvas.FillBox(10, 10, 0, 5, kRed);
  canvas.FillBox(10, 10, 5, -1, kRed);
  canvas.EndDrawing();
  // The middle of the 3 x 3 box, which an outline would leave black. The count of 9 also shows
  // that the boxes of zero width and negative height added nothing.
  EXPECT_EQ(canvas.PixelAt(1, 1), kRed);
  EXPECT_EQ(FramePixelsOf(kRed), 9);
}

TEST_F(CanvasTest, DrawingOutsideBeginEndOrOnAnEmptySpriteDrawsNothing) {
  canvas.ClearFrame(kGreen);
  canvas.FillBox(0, 0, 10, 10, kRed);
  canvas.DrawLine(0, 0, 10, 10, kRed);
  canvas.DrawLineBy(0, 0, 10, 10, kRed);
  // Beginning on an empty number is allowed: the calls that follow draw nowhere, neither on the
  // frame nor on a sprite created on the way.
  canvas.BeginDrawing(canvas.SpriteTarget(SpriteId{77}));
  canvas.FillBox(0, 0, 10, 10, kRed);
  canvas.DrawLine(0, 0, 10, 10, kRed);
  canvas.EndDrawing();
  EXPECT_EQ(FramePixelsOf(kGreen), 800 * 600);
  EXPECT_FALSE(canvas.SpriteExists(SpriteId{77}));
}

TEST_F(CanvasTest, DrawLineDrawsBothEndsAndDrawLineByLeavesTheEndOut) {
  struct Case {
    int x, y, dx, dy;
  } cases[] = {{10, 10, 5, 2}, {10, 10, -7, 3}, {10, 10, 0, -6}, {10, 10, 4, 4}, {10, 10, -3, -9}};
  for (const Case& c : cases) {
    canvas.ClearFrame(kBlack);
    canvas.BeginDrawing(canvas.FrameTarget());
    canvas.DrawLine(c.x, c.y, c.x + c.dx, c.y + c.dy, kRed);
    canvas.EndDrawing();
    // A line has one pixel per step along its longer axis. For (-7, 3) that is 7 steps, so 8
    // pixels with both ends and 7 when the end is left out.
    const int steps = std::max(std::abs(c.dx), std::abs(c.dy));
    EXPECT_EQ(canvas.PixelAt(c.x, c.y), kRed);
    EXPECT_EQ(canvas.PixelAt(c.x + c.dx, c.y + c.dy), kRed);
    EXPECT_EQ(FramePixelsOf(kRed), steps + 1);

    canvas.ClearFrame(kBlack);
    canvas.BeginDrawing(canvas.FrameTarget());
    canvas.DrawLineBy(c.x, c.y, c.dx, c.dy, kRed);
    canvas.EndDrawing();
    EXPECT_EQ(canvas.PixelAt(c.x, c.y), kRed);
    EXPECT_EQ(canvas.PixelAt(c.x + c.dx, c.y + c.dy), kBlack);
    EXPECT_EQ(FramePixelsOf(kRed), steps);
  }
}

TEST_F(CanvasTest, LinePixelsFollowTheRoundedSlope) {
  canvas.MakeSprite(SpriteId{1}, 6, 3);
  canvas.BeginDrawing(canvas.SpriteTarget(SpriteId{1}));
  canvas.DrawLine(0, 0, 5, 2, kWhite);  // y = 0.4 x: rows 0, 0, 1, 1, 2, 2
  canvas.EndDrawing();
  const int rowOf[6] = {0, 0, 1, 1, 2, 2};
  for (int x = 0; x < 6; ++x) {
    // Comparing two truth values checks lit and unlit pixels alike, so each column must hold
    // exactly one white pixel, in the expected row.
    for (int y = 0; y < 3; ++y)
      EXPECT_EQ(SpritePixel(SpriteId{1}, x, y) == kWhite, rowOf[x] == y) << x << "," << y;
  }
}

TEST_F(CanvasTest, ZeroLengthLines) {
  canvas.ClearFrame(kBlack);
  canvas.BeginDrawing(canvas.FrameTarget());
  canvas.DrawLine(5, 5, 5, 5, kRed);
  // Start and end coincide and the end is left out, so nothing remains, while DrawLine above still
  // draws its single point.
  canvas.DrawLineBy(9, 9, 0, 0, kRed);
  canvas.EndDrawing();
  EXPECT_EQ(canvas.PixelAt(5, 5), kRed);
  EXPECT_EQ(FramePixelsOf(kRed), 1);
}

TEST_F(CanvasTest, GridLinesOnAFieldImageClipAtTheFarEdges) {
  canvas.MakeSprite(SpriteId{1}, 50, 50, kTextureSprite);
  canvas.BeginDrawing(canvas.SpriteTarget(SpriteId{1}));
  canvas.DrawLine(0, 0, 0, 50, kRed);
  // Coordinate 50 is one past the last column, 49, so this line and the one along y = 50 fall
  // wholly outside. The other two merely lose their last pixel.
  canvas.DrawLine(50, 0, 50, 50, kRed);
  canvas.DrawLine(0, 0, 50, 0, kRed);
  canvas.DrawLine(0, 50, 50, 50, kRed);
  canvas.EndDrawing();
  int red = 0;
  for (uint32_t p : canvas.SpritePixels(SpriteId{1})->pixels) red += p == PixelOf(kRed);
  // 50 + 50 pixels, less the corner the two lines share.
  EXPECT_EQ(red, 99);  // the top row and the left column
  EXPECT_EQ(SpritePixel(SpriteId{1}, 49, 0), kRed);
  EXPECT_EQ(SpritePixel(SpriteId{1}, 0, 49), kRed);
  EXPECT_EQ(SpritePixel(SpriteId{1}, 49, 49), kBlack);
}

// ---- Clipping ----

// A 4 x 4 sprite (and its quad) placed across each edge of the frame.
TEST_F(CanvasTest, BlitsAndQuadsClipAtEveryEdge) {
  SolidSprite(SpriteId{1}, 4, 4, kRed, kTextureSprite);
  canvas.MakeQuad(QuadId{1}, SpriteId{1});
  // The count is the visible part of 4 x 4: at x = -2 two columns of four remain, at y = -3 one
  // row of four. Near INT_MAX, adding the width overflows 32 bits, and such positions must draw
  // nothing instead of wrapping back into view.
  struct Case {
    int x, y;
    long visible;
  } cases[] = {{-2, 10, 8},        {798, 10, 8},    {10, -3, 4},           {10, 599, 4},
               {-2, -2, 4},        {799, 599, 1},   {-4, 10, 0},           {800, 10, 0},
               {10, 600, 0},       {INT_MIN, 0, 0}, {INT_MAX, INT_MAX, 0}, {INT_MIN, INT_MAX, 0},
               {INT_MAX - 1, 5, 0}};
  for (const Case& c : cases) {
    canvas.ClearFrame(kBlack);
    canvas.BlitSprite(SpriteId{1}, c.x, c.y);
    EXPECT_EQ(FramePixelsOf(kRed), c.visible) << "blit " << c.x << "," << c.y;
    canvas.ClearFrame(kBlack);
    canvas.BlitSpriteKeyed(SpriteId{1}, c.x, c.y);
    EXPECT_EQ(FramePixelsOf(kRed), c.visible) << "keyed " << c.x << "," << c.y;
    canvas.ClearFrame(kBlack);
    DrawQuadBatch(QuadId{1}, c.x, c.y, 255);
    // Blending red over red gives red again, so the count holds only if the translucent quad stays
    // within the pixels the opaque one drew.
    DrawQuadBatch(QuadId{1}, c.x, c.y, 100);
    EXPECT_EQ(FramePixelsOf(kRed), c.visible) << "quad " << c.x << "," << c.y;
  }
}

TEST_F(CanvasTest, ScaledQuadClipsFarOutOfRange) {
  SolidSprite(SpriteId{1}, 4, 4, kRed, kTextureSprite);
  canvas.MakeQuad(QuadId{1}, SpriteId{1});
  // Both the far edge and the scaling from 4 pixels to this size go beyond what 32-bit products
  // can hold.
  canvas.ResizeQuad(QuadId{1}, INT_MAX, INT_MAX);
  for (bool smooth : {false, true}) {
    canvas.ClearFrame(kBlack);
    canvas.BeginQuads();
    canvas.SetQuadFiltering(smooth);
    canvas.DrawQuad(QuadId{1}, INT_MIN, INT_MIN);  // ends at -2 on both axes
    // Covers the whole frame. The sprite is one solid colour, so every pixel must be exactly red
    // with or without filtering.
    canvas.DrawQuad(QuadId{1}, 0, 0);
    canvas.EndQuads();
    EXPECT_EQ(FramePixelsOf(kRed), 800 * 600) << smooth;
  }
}

TEST_F(CanvasTest, BoxesClipAtEveryEdgeWhateverTheCoordinates) {
  // Clipping does not move the outline: sides beyond the frame are lost, not redrawn along its
  // border. The first box keeps its right column and bottom row, 5 + 5 - 1 = 9 pixels. On the
  // frame's own edge the outline is 2 * 800 + 2 * 598 = 2796.
  struct Case {
    int x, y, w, h;
    long filled, outlined;
  } cases[] = {
      {-5, -5, 10, 10, 25, 9},              // top-left corner: 5 x 5 inside
      {795, 595, INT_MAX, INT_MAX, 25, 9},  // x + w overflows 32 bits
      {-1, -1, 802, 602, 480000, 0},        // outline lies just outside
      {0, 0, 800, 600, 480000, 2796},       // outline on the frame's edge
      {INT_MIN, 0, INT_MAX, 10, 0, 0},      // ends at x = -1
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0},
      {INT_MIN, 5, -1, 5, 0, 0},
  };
  for (const Case& c : cases) {
    for (int mode : {kDrawFilled, kDrawOutline}) {
      canvas.ClearFrame(kBlack);
      canvas.BeginDrawing(canvas.FrameTarget());
      canvas.SetDrawMode(mode);
      canvas.FillBox(c.x, c.y, c.w, c.h, kRed);
      canvas.EndDrawing();
      EXPECT_EQ(FramePixelsOf(kRed), mode == kDrawFilled ? c.filled : c.outlined)
          << c.x << "," << c.y << " " << c.w << "x" << c.h << " mode " << mode;
    }
  }
}

TEST_F(CanvasTest, LinesClipAtEveryEdgeWhateverTheCoordinates) {
  // The long diagonal must still pass through the pixels where x = y after clipping, which leaves
  // 600 of them, one per row. The line from (799, 599) has only its first pixel inside.
  struct Case {
    int x1, y1, x2, y2;
    long visible;
  } cases[] = {
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 600},  // the diagonal x = y
      {INT_MAX, 0, INT_MIN, 0, 800},              // the whole top row
      {-100, 300, 900, 300, 800},
      {400, -100, 400, 700, 600},
      {-10, -10, -1, -1, 0},
      {800, 0, 900, 599, 0},
      {INT_MIN, 599, INT_MIN + 5, 599, 0},
      {799, 599, 2000, 2000, 1},
  };
  for (const Case& c : cases) {
    canvas.ClearFrame(kBlack);
    canvas.BeginDrawing(canvas.FrameTarget());
    canvas.DrawLine(c.x1, c.y1, c.x2, c.y2, kRed);
    canvas.EndDrawing();
    EXPECT_EQ(FramePixelsOf(kRed), c.visible) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
  canvas.ClearFrame(kBlack);
  canvas.BeginDrawing(canvas.FrameTarget());
  // Runs leftwards through the whole top row, since INT_MAX + INT_MIN is -1. The second line
  // starts and ends left of the frame, so the 800 pixels counted are all from this one.
  canvas.DrawLineBy(INT_MAX, 0, INT_MIN, 0, kRed);  // to x = -1, not drawn
  canvas.DrawLineBy(INT_MIN, 5, INT_MAX, 0, kRed);  // to x = -1 as well
  canvas.EndDrawing();
  EXPECT_EQ(FramePixelsOf(kRed), 800);
  EXPECT_EQ(canvas.PixelAt(0, 0), kRed);
  EXPECT_EQ(canvas.PixelAt(799, 0), kRed);
}

TEST_F(CanvasTest, PixelAtOutsideTheFrameIsBlack) {
  // Filling the frame with red first means a black answer can only come from the range check.
  // Black alone therefore does not tell a caller whether a position is inside.
  canvas.ClearFrame(kRed);
  EXPECT_EQ(canvas.PixelAt(-1, 0), kBlack);
  EXPECT_EQ(canvas.PixelAt(800, 599), kBlack);
  EXPECT_EQ(canvas.PixelAt(799, 599), kRed);
}

}  // namespace
}  // namespace kolvane
