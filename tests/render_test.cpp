// What the playfield, the status panel and the banners put on the frame,
// drawn from plain single-colour pictures so every pixel is predictable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "assets/assets.h"
#include "assets/catalogue.h"
#include "core/codes.h"
#include "render/playfield.h"
#include "render/status_panel.h"
#include "tests/support/game_driver.h"

namespace kolvane {
namespace {

using testing::DrivenGame;

// Each layer gets a colour of its own, so one sampled pixel tells which layer was drawn last
// there. The four arrow directions share a colour, so no test here can tell them apart by pixel.
constexpr Colour kGrassColour = Rgb(40, 120, 40);
constexpr Colour kCannonColour = Rgb(90, 90, 90);
constexpr Colour kThreatColour = Rgb(250, 0, 0);
constexpr Colour kArrowColour = Rgb(250, 250, 250);
constexpr Colour kConvoyColour = Rgb(120, 80, 20);

// A 50 x 50 texture sprite of one colour with its quad.
void SolidQuad(Canvas& c, SpriteId sprite, QuadId quad, Colour colour) {
  // The sprite is created and filled before the quad is made from it, and every drawing call stays
  // between BeginDrawing and EndDrawing.
  c.MakeSprite(sprite, 50, 50, kTextureSprite);
  c.BeginDrawing(c.SpriteTarget(sprite));
  c.FillBox(0, 0, 50, 50, colour);
  c.EndDrawing();
  c.MakeQuad(quad, sprite);
}

// The blend of one channel as alpha * quad + (1 - alpha) * picture.
int Blend(int quad, int picture, int alpha) {
  // Integer division drops the fraction. One cannon's alpha of 70 puts threat red 250 over grass
  // red 40 as (70 * 250 + 185 * 40) / 255 = 97.
  return (alpha * quad + (255 - alpha) * picture) / 255;
}

// Channels are compared one by one with a tolerance of 1, because a renderer may round where Blend
// truncates.
void ExpectBlend(Colour got, Colour quad, Colour picture, int alpha) {
  EXPECT_NEAR(RedOf(got), Blend(RedOf(quad), RedOf(picture), alpha), 1) << "alpha " << alpha;
  EXPECT_NEAR(GreenOf(got), Blend(GreenOf(quad), GreenOf(picture), alpha), 1) << "alpha " << alpha;
  EXPECT_NEAR(BlueOf(got), Blend(BlueOf(quad), BlueOf(picture), alpha), 1) << "alpha " << alpha;
}

// Googletest builds a new fixture for each test, so scroll, health, map cells and pixels changed
// through g don't carry over to the next one. SetUp replaces the pictures the map passes use with
// flat ones.
class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    Canvas& c = canvas();
    SolidQuad(c, kGrassSprite, kGrassQuad, kGrassColour);
    SolidQuad(c, kCannonSprite, kCannonQuad, kCannonColour);
    SolidQuad(c, kThreatSprite, kThreatQuad, kThreatColour);
    SolidQuad(c, kArrowUpSprite, kArrowUpQuad, kArrowColour);
    SolidQuad(c, kArrowRightSprite, kArrowRightQuad, kArrowColour);
    SolidQuad(c, kArrowDownSprite, kArrowDownQuad, kArrowColour);
    SolidQuad(c, kArrowLeftSprite, kArrowLeftQuad, kArrowColour);
    // The convoy marker: magenta all round a 30 x 30 body.
    c.MakeSprite(kConvoySprite, 50, 50);
    // The body covers sprite pixels 10 to 39 both ways. A sample near the cell's corner therefore
    // meets the magenta key and one at the middle meets the body, which the stacking test relies
    // on.
    c.BeginDrawing(c.SpriteTarget(kConvoySprite));
    c.FillBox(0, 0, 50, 50, kMagenta);
    c.FillBox(10, 10, 30, 30, kConvoyColour);
    c.EndDrawing();
    c.SetSpriteKey(kConvoySprite, kMagenta);
  }
  Canvas& canvas() { return g.game.pf.canvas(); }
  void DrawMapPasses() { DrawMapFrame(g.state(), canvas()); }
  Colour At(int x, int y) { return canvas().PixelAt(x, y); }
  DrivenGame g;
};

TEST_F(Render, StartViewLeavesAOnePixelBlackLineTopAndLeft) {
  DrawMapPasses();
  for (int i = 0; i < 600; ++i) EXPECT_EQ(At(0, i), kBlack) << "left edge at y " << i;
  for (int i = 0; i < 800; ++i) EXPECT_EQ(At(i, 0), kBlack) << "top edge at x " << i;
  EXPECT_EQ(At(1, 1), kGrassColour);
  EXPECT_EQ(At(799, 599), kGrassColour);
}

// A frame pixel shows map pixel frame + scroll. With scrollX 450, frame x 399 is map x 849, the
// last column, and x 400 is already outside. With scrollY -100, map row 0 lands on frame y 100, so
// y 99 is black.
TEST_F(Render, ScrolledPastTheMapShowsBlack) {
  g.state().scrollX = 850 - 400;  // the map's right edge in the middle of the frame
  g.state().scrollY = -100;
  DrawMapPasses();
  EXPECT_EQ(At(399, 100), kGrassColour);
  EXPECT_EQ(At(400, 100), kBlack);
  EXPECT_EQ(At(10, 99), kBlack);
}

TEST_F(Render, ThreatOverlayAlphaFollowsTheCannonCount) {
  // Pairs of cannon count and expected alpha: 70 for each cannon, capped at 255. Four would give
  // 280, and eight would give 560, which cut to a byte would be 48 and look fainter than one
  // cannon.
  const std::vector<std::pair<int, int>> threats = {
      {1, 70}, {2, 140}, {3, 210}, {4, 255}, {8, 255}};
  g.state().showRange = 1;
  for (size_t i = 0; i < threats.size(); ++i)
    g.state().map.cell(static_cast<int>(i), 2).threat = static_cast<int8_t>(threats[i].first);
  DrawMapPasses();
  // The pairs lie in columns 0 to 4 of map row 2, and the samples fall about 20 pixels into each
  // cell. Column 5 keeps its threat of 0 for the check after the loop.
  for (size_t i = 0; i < threats.size(); ++i)
    ExpectBlend(At(static_cast<int>(i) * 50 + 20, 120), kThreatColour, kGrassColour,
                threats[i].second);
  EXPECT_EQ(At(20 + 5 * 50, 120), kGrassColour);  // threat 0: no overlay

  for (int8_t off : {int8_t{0}, int8_t{2}}) {  // only exactly 1 shows it
    // The threat values set above are still in the map, so plain grass at cell (0, 2) can come
    // only from the switch.
    g.state().showRange = off;
    DrawMapPasses();
    EXPECT_EQ(At(20, 120), kGrassColour) << "showRange " << int{off};
  }
}

TEST_F(Render, ObjectsArrowsAndTheConvoyStackInOrder) {
  g.state().map.cell(3, 3).object = kCannon;
  g.state().map.cell(3, 3).arrow = kArrowLeft;  // not placeable there, but drawn if present
  g.state().map.cell(5, 5).arrow = kArrowDown;
  g.state().convoyX = g.state().convoyY = 5;
  DrawMapPasses();
  // Blending against the cannon's colour instead of grass shows that the object was drawn first
  // and the arrow over it.
  ExpectBlend(At(3 * 50 + 25, 3 * 50 + 25), kArrowColour, kCannonColour, kArrowAlpha);
  ExpectBlend(At(5 * 50 + 3, 5 * 50 + 3), kArrowColour, kGrassColour,
              kArrowAlpha);                                // magenta left out
  EXPECT_EQ(At(5 * 50 + 25, 5 * 50 + 25), kConvoyColour);  // the convoy covers the arrow
}

TEST_F(Render, UnknownCodesDrawNothing) {
  // An unknown terrain leaves the cell black, as nothing else paints it. An unknown object or
  // arrow is skipped on its own, so the grass beneath still shows.
  g.state().map.cell(0, 0).terrain = Terrain{7};
  g.state().map.cell(1, 0).object = Object{3};
  g.state().map.cell(2, 0).arrow = Arrow{9};
  g.state().convoyX = 9;  // out of the way
  DrawMapPasses();
  EXPECT_EQ(At(20, 20), kBlack);
  EXPECT_EQ(At(70, 20), kGrassColour);
  EXPECT_EQ(At(120, 20), kGrassColour);
}

TEST_F(Render, HealthBarWidthAndColour) {
  struct Bar {
    int health;
    int width;
    Colour colour;
  };
  // Health 1 to 3 gives 50 pixels a point. Any other value gives an empty bar: 4 must not become
  // 200 pixels, which would run past the 150 pixel slot, and -1 must not become a negative width.
  const std::vector<Bar> bars = {{3, 150, Rgb(30, 160, 30)},
                                 {2, 100, Rgb(200, 200, 0)},
                                 {1, 50, Rgb(200, 30, 30)},
                                 {0, 0, kBlack},
                                 {-1, 0, kBlack},
                                 {4, 0, kBlack}};
  BuildStatusPanel(g.game.pf.canvas());
  for (const Bar& bar : bars) {
    g.state().health = static_cast<int8_t>(bar.health);
    // A fresh background that is nearly but not quite black: the previous bar can't linger, and a
    // spot the panel failed to paint isn't mistaken for its black frame.
    canvas().ClearFrame(Rgb(7, 7, 7));
    DrawStatusPanel(g.state(), canvas());
    EXPECT_EQ(At(19, 577), kBlack) << bar.health;  // the black frame's left edge
    EXPECT_EQ(At(170, 569), kBlack) << bar.health;
    EXPECT_EQ(At(170, 585), kBlack) << bar.health;
    // The slot runs from x 20 to 169. At health 2, x 20 to 119 is yellow and 120 to 169 black.
    // ASSERT ends the test at the first wrong pixel instead of reporting up to 150 of them.
    for (int x = 20; x < 170; ++x)
      ASSERT_EQ(At(x, 577), x < 20 + bar.width ? bar.colour : kBlack)
          << bar.health << " at x " << x;
    EXPECT_EQ(At(20, 569), kBlack);
    EXPECT_EQ(At(20, 585), kBlack);
  }
}

TEST_F(Render, StatusPanelSitsInTheBottomLeftCorner) {
  BuildStatusPanel(g.game.pf.canvas());
  canvas().ClearFrame(Rgb(7, 7, 7));
  DrawStatusPanel(g.state(), canvas());
  // The samples pin the panel to x 0 to 199 and y 440 to 599, with a border five pixels wide at
  // the left, top and right. The last two lie one pixel outside and must keep the background.
  EXPECT_EQ(At(0, 440), Rgb(161, 161, 162));
  EXPECT_EQ(At(199, 440), Rgb(161, 161, 162));
  EXPECT_EQ(At(5, 445), Rgb(200, 200, 200));
  EXPECT_EQ(At(194, 554), Rgb(200, 200, 200));
  EXPECT_EQ(At(199, 599), Rgb(161, 161, 162));
  EXPECT_EQ(At(200, 440), Rgb(7, 7, 7));
  EXPECT_EQ(At(0, 439), Rgb(7, 7, 7));
}

// Drawn only: the play loop presents it before its wait (play_loop_test
// counts the banners among the presented frames).
TEST_F(Render, ResultBannerCoversItsBox) {
  // The box spans x 100 to 699 and y 100 to 499 with a border five pixels wide, so 104 is still
  // border and 105 is inside. The last loop checks points one pixel beyond the edges.
  canvas().ClearFrame(Rgb(7, 7, 7));
  DrawResultBanner(g.state(), canvas(), kWon);
  for (auto [x, y] :
       std::vector<std::pair<int, int>>{{100, 100}, {699, 100}, {100, 499}, {699, 499}, {104, 300}})
    EXPECT_EQ(At(x, y), Rgb(160, 160, 160)) << x << "," << y;
  EXPECT_EQ(At(105, 105), Rgb(10, 10, 10));
  EXPECT_EQ(At(694, 494), Rgb(10, 10, 10));
  for (auto [x, y] : std::vector<std::pair<int, int>>{{99, 100}, {100, 99}, {700, 499}, {699, 500}})
    EXPECT_EQ(At(x, y), Rgb(7, 7, 7)) << x << "," << y;
}

// The line under "Verloren!" says why, in the reason's own grey; a won game
// has no such line. Each text is told from the other by its width.
TEST_F(Render, LostBannerSaysWhyUnderTheWord) {
  g.game.pf.LoadFontFace(kBannerFont, kFontFace, 40, kBoldFont);
  g.game.pf.LoadFontFace(kTextFont, kFontFace, 16);
  const Colour reasonGrey = Rgb(200, 200, 200);
  struct Case {
    Outcome outcome;
    int health, timeLeft;
    const char* reason;  // nullptr: no line
  };
  const Case cases[] = {
      {kLost, 0, 5, "Der Konvoi wurde zerstört."},
      {kLost, -2, 0, "Der Konvoi wurde zerstört."},  // both at once: the convoy counts
      {kLost, 2, 0, "Die Zeit ist abgelaufen."},
      {kWon, 1, 3, nullptr},
  };
  // Counts the pixels of exactly the reason's grey in a strip inside the box, below the large
  // word, and hands back the rightmost one through right. Blended letter edges don't match and
  // aren't counted.
  auto reasonExtent = [&](int& right) {
    int pixels = 0;
    right = 0;
    for (int y = 250; y < 300; ++y)
      for (int x = 105; x < 695; ++x)
        if (At(x, y) == reasonGrey) ++pixels, right = std::max(right, x);
    return pixels;
  };
  int rightOf[2] = {0, 0};
  for (const Case& c : cases) {
    g.state().health = static_cast<int8_t>(c.health);
    g.state().timeLeft = c.timeLeft;
    canvas().ClearFrame(Rgb(7, 7, 7));
    DrawResultBanner(g.state(), canvas(), c.outcome);
    int right = 0;
    const int pixels = reasonExtent(right);
    if (c.reason == nullptr) {
      EXPECT_EQ(pixels, 0) << "a won game gives no reason";
      continue;
    }
    // LossReasonText takes the health alone, so a health of 0 or less names the convoy whatever
    // the time left is.
    EXPECT_STREQ(LossReasonText(c.health), c.reason);
    EXPECT_GT(pixels, 100) << c.reason;
    EXPECT_GE(right, 300) << c.reason;
    // Slot 0 holds the convoy text's right end and slot 1 the time text's. The two convoy cases
    // write the same slot, and the later one stays.
    rightOf[c.health > 0] = right;
    // The word itself stays where it was.
    EXPECT_EQ(At(200, 200), Rgb(10, 10, 10));
  }
  EXPECT_NE(rightOf[0], rightOf[1]) << "the two reasons look alike";
}

TEST_F(Render, PauseBannerHasNoBackgroundBox) {
  g.game.pf.LoadFontFace(kBannerFont, kFontFace, 40, kBoldFont);
  const Colour marker = Rgb(3, 200, 77);
  canvas().ClearFrame(marker);
  DrawPauseBanner(g.state(), canvas());
  int letters = 0, between = 0;
  // The area is 150 x 40, or 6000 pixels, and each comparison adds 0 or 1. A filled box behind the
  // word would leave hardly any marker pixels to count.
  for (int y = 400; y < 440; ++y)
    for (int x = 300; x < 450; ++x) {
      letters += At(x, y) == Rgb(160, 10, 10);
      between += At(x, y) == marker;
    }
  EXPECT_GT(letters, 200);
  EXPECT_GT(between, 1000);  // the map shows between the letters
  EXPECT_EQ(At(299, 420), marker);
}

// The time text of any time left stays inside the panel: the longest ones
// would run past its right edge onto the playfield.
TEST_F(Render, TimeTextStaysInsideThePanel) {
  g.game.pf.LoadFontFace(kTextFont, kFontFace, 16);
  BuildStatusPanel(g.game.pf.canvas());
  const Colour field = Rgb(3, 200, 77);
  const int panelRight = kStatusPanelX + kStatusPanelWidth;
  // 95 is the short control that fits. The other two are the largest and smallest 32-bit values,
  // with ten digits each and a minus sign on the second.
  for (int32_t seconds : {95, 2147483647, INT32_MIN}) {
    // Drawn unclipped, the two long texts reach past the edge.
    canvas().ClearFrame(field);
    // The same text is drawn straight onto the frame first. If it didn't spill here, the clean
    // playfield checked further down would prove nothing about clipping.
    canvas().BeginDrawing(canvas().FrameTarget());
    canvas().UseFont(kTextFont);
    canvas().DrawLabel(40, 455, TimeText(seconds), Rgb(200, 40, 40));
    canvas().EndDrawing();
    bool wouldSpill = false;
    for (int y = 440; y < 600; ++y)
      for (int x = panelRight; x < 400; ++x) wouldSpill |= At(x, y) != field;
    EXPECT_EQ(wouldSpill, seconds != 95) << seconds;

    // Wipes the unclipped text, so that any pixel right of the panel now comes from
    // DrawStatusPanel.
    canvas().ClearFrame(field);
    g.game.state.timeLeft = seconds;
    DrawStatusPanel(g.state(), canvas());
    for (int y = 0; y < 600; ++y)
      for (int x = panelRight; x < 800; ++x)
        ASSERT_EQ(At(x, y), field) << seconds << ": the panel's drawing at " << x << "," << y;
    // Looks at the last eight columns inside the panel. The grey panel has nearly equal red and
    // green, while red text of (200, 40, 40) differs by 160; the margin of 60 also admits letter
    // edges blended about half with the panel.
    bool textAtTheEdge = false;  // cut, not left out: red ink on the grey panel
    for (int y = 455; y < 480; ++y)
      for (int x = panelRight - 8; x < panelRight; ++x)
        textAtTheEdge |= RedOf(At(x, y)) > GreenOf(At(x, y)) + 60;
    EXPECT_EQ(textAtTheEdge, seconds != 95) << seconds;
  }
}

TEST_F(Render, PauseBannerShowsTheLevelsNameBelowOnlyWhenItHasOne) {
  g.game.pf.LoadFontFace(kBannerFont, kFontFace, 40, kBoldFont);
  g.game.pf.LoadFontFace(kTextFont, kFontFace, 16);
  const Colour marker = Rgb(3, 200, 77);
  // Counts near-black pixels in a 100 x 18 patch below the pause word, 1800 in all. More than 500
  // means a box is there even with the name's letters covering part of it.
  const auto darkBox = [&] {
    int box = 0;
    for (int y = 452; y < 470; ++y)
      for (int x = 300; x < 400; ++x) box += At(x, y) == Rgb(10, 10, 10);
    return box;
  };
  canvas().ClearFrame(marker);
  DrawPauseBanner(g.state(), canvas());
  EXPECT_EQ(darkBox(), 0);
  g.game.state.levelName = "Über die Furt";
  // Drawn over the first banner without clearing, so the dark pixels counted next are the ones the
  // name brought. The marker at x 299 shows that the box starts no further left than 300.
  DrawPauseBanner(g.state(), canvas());
  EXPECT_GT(darkBox(), 500);
  EXPECT_EQ(At(299, 460), marker);
}

TEST(TimeText, SignedSecondsInDecimal) {
  EXPECT_EQ(TimeText(95), "Zeit: 95s");
  EXPECT_EQ(TimeText(0), "Zeit: 0s");
  EXPECT_EQ(TimeText(-2), "Zeit: -2s");
  // The smallest value has no positive counterpart in 32 bits, so a text built by negating the
  // number first would go wrong here.
  EXPECT_EQ(TimeText(INT32_MIN), "Zeit: -2147483648s");
}

}  // namespace
}  // namespace kolvane
