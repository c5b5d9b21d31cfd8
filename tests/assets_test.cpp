// The pictures the game builds at start-up, read back from the frame and the
// sprites: the loading screen's bar, the menu's panel style, the field images'
// grid lines, and the colours each kind of sprite leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "assets/catalogue.h"
#include "core/codes.h"
#include "menu/title_menu.h"
#include "shell/game_parts.h"
#include "tests/support/game_driver.h"

namespace kolvane {
namespace {

using testing::DrivenGame;

// Compared for exact equality below, so a change of the bar's colour in the loading screen has to
// be made here too.
constexpr Colour kProgressGreen = Rgb(10, 190, 10);
constexpr Colour kLoadingGrey = Rgb(190, 190, 190);

// The loading panel sits at (100, 250); its bar's outline at (100, 90) in it.
constexpr int kBarLeft = 100 + 101, kBarTop = 250 + 91;

// Counts the green pixels rightwards from the first column inside the outline. The loop has no
// limit of its own: it ends at the first pixel of another colour, which for a full bar is the
// outline at kBarLeft + 400.
int GreenRunLength(const PixelBuffer& frame, int y) {
  int length = 0;
  while (ColourOf(frame.Row(y)[kBarLeft + length]) == kProgressGreen) ++length;
  return length;
}

TEST(LoadingScreen, TheBarGrowsTwentyPixelsAStepInsideItsOutline) {
  DrivenGame g;
  std::vector<PixelBuffer> frames;
  // Copies each frame as it is presented, because the same screen is drawn over at the next step;
  // the frame of step n is then frames[n - 1].
  g.host().onPresent = [&](ScriptedHost&, const PixelBuffer& f) { frames.push_back(f); };
  BuildMenuAssets(g.game.pf.canvas(), g.game.pf.frameLoop(), g.game.pf.fonts());
  ASSERT_EQ(frames.size(), 20u);
  // 100 ms over 20 frames, or 5 ms a step on average: the loading screen must not hold up the
  // start for longer.
  EXPECT_EQ(g.host().sleptMs, 100);
  for (int step : {1, 10, 20}) {
    const PixelBuffer& f = frames[static_cast<size_t>(step - 1)];
    // All 18 rows of the fill, 341 to 358, must have the same length: 20 pixels at step 1, 200 at
    // step 10 and 400 at step 20. The two checks after the loop show that the green does not reach
    // the rows just above and below.
    for (int y = kBarTop; y < kBarTop + 18; ++y) EXPECT_EQ(GreenRunLength(f, y), step * 20) << step;
    EXPECT_NE(ColourOf(f.Row(kBarTop - 1)[kBarLeft]), kProgressGreen);
    EXPECT_NE(ColourOf(f.Row(kBarTop + 18)[kBarLeft]), kProgressGreen);
  }
  // At the last step the fill meets the black outline on every side and covers none of it.
  const PixelBuffer& last = frames.back();
  // The outline's top and bottom run from x = 200 to x = 601, corners included, around a fill of
  // 400 x 18 pixels.
  for (int x = kBarLeft - 1; x <= kBarLeft + 400; ++x) {
    EXPECT_EQ(ColourOf(last.Row(kBarTop - 1)[x]), kBlack) << x;
    EXPECT_EQ(ColourOf(last.Row(kBarTop + 18)[x]), kBlack) << x;
  }
  for (int y = kBarTop - 1; y <= kBarTop + 18; ++y) {
    EXPECT_EQ(ColourOf(last.Row(y)[kBarLeft - 1]), kBlack) << y;
    EXPECT_EQ(ColourOf(last.Row(y)[kBarLeft + 400]), kBlack) << y;
  }
  EXPECT_EQ(ColourOf(last.Row(kBarTop - 2)[kBarLeft]), kLoadingGrey);  // grey beyond the outline
  EXPECT_EQ(g.game.pf.canvas().SpriteWidth(kLoadingSprite), 600);      // one sprite 600, remade
}

TEST(MenuAssets, ButtonsAndPanelsShareThePanelStyle) {
  DrivenGame g;
  BuildMenuAssets(g.game.pf.canvas(), g.game.pf.frameLoop(), g.game.pf.fonts());
  const Canvas& c = g.game.pf.canvas();
  struct Built {
    SpriteId sprite;
    int width, height;
  };
  for (const Built& b : std::vector<Built>{{kNewGameButton, 200, 50},
                                           {kHelpButton, 200, 50},
                                           {kCreditsButton, 200, 50},
                                           {kQuitButton, 200, 50},
                                           {kMenuFrameSprite, 400, 400},
                                           {kHelpSprite, 600, 300},
                                           {kCreditsSprite, 200, 400}}) {
    // Stays null when BuildMenuAssets made no such sprite; the assertion then ends the test before
    // the pointer is read.
    const PixelBuffer* p = c.SpritePixels(b.sprite);
    const int number = IdNumber(b.sprite);
    ASSERT_NE(p, nullptr) << number;
    ASSERT_EQ(p->width, b.width);
    ASSERT_EQ(p->height, b.height);
    // The points pin the frame's thickness at 5 pixels: (4, 4) still belongs to it and (5, 5) is
    // already inside. From the far side of a 200 x 50 button, (195, 4) is frame and (194, 44) is
    // inside.
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {0, 0}, {4, 4}, {b.width - 1, b.height - 1}, {b.width - 5, 4}, {2, b.height - 3}})
      EXPECT_EQ(ColourOf(p->Row(y)[x]), kPanelFrame) << number << " at " << x << "," << y;
    EXPECT_EQ(ColourOf(p->Row(5)[5]), kPanelInside) << number;
    EXPECT_EQ(ColourOf(p->Row(b.height - 6)[b.width - 6]), kPanelInside) << number;
  }
  EXPECT_TRUE(c.QuadExists(kMenuFrameQuad));
  const PixelBuffer* pointer = c.SpritePixels(kMenuPointerSprite);
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(ColourOf(pointer->pixels[0]), Rgb(0, 0, 255));
  EXPECT_TRUE(c.FontExists(kSmallFont));
}

// Gives each test a fresh game with the playfield, status panel and convoy sprites already loaded,
// so a test may draw on the sprites without disturbing the next one.
class PlayfieldAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadPlayfieldSprites(g.game.pf.canvas());
    BuildStatusPanel(g.game.pf.canvas());
    LoadConvoySprite(g.game.pf.canvas());
  }
  Canvas& canvas() { return g.game.pf.canvas(); }
  // Draws a quad at (100, 100) over a frame cleared to a marker colour.
  void DrawQuadOverMarker(QuadId quad) {
    // The frame is cleared first, so whatever the quad leaves out shows the marker and can be told
    // from what it draws.
    canvas().ClearFrame(kMarker);
    canvas().BeginQuads();
    canvas().DrawQuad(quad, 100, 100);
    canvas().EndQuads();
  }
  // Must not occur in the pictures themselves, or a drawn pixel would pass for one that was left
  // out.
  static constexpr Colour kMarker = Rgb(3, 200, 77);
  DrivenGame g;
};

TEST_F(PlayfieldAssets, FieldQuadsCarryGridLinesOnTopAndLeftOnly) {
  constexpr Colour kGrid = Rgb(10, 10, 10);
  for (QuadId id : {kGrassQuad, kForestQuad, kWaterQuad, kCannonQuad, kFortQuad}) {
    DrawQuadOverMarker(id);
    const int quad = IdNumber(id);
    // Row 100 and column 100 of the frame are the quad's own top row and left column, since it is
    // drawn at (100, 100) and measures 50 x 50.
    for (int i = 0; i < 50; ++i) {
      EXPECT_EQ(canvas().PixelAt(100 + i, 100), kGrid) << "quad " << quad << " top row " << i;
      EXPECT_EQ(canvas().PixelAt(100, 100 + i), kGrid) << "quad " << quad << " left column " << i;
    }
    int gridOnFarEdges = 0;
    // Starts at 1 because (149, 100) and (100, 149) lie on the top and left lines and would count
    // as grid. A line along one far edge would add 49 hits, so the limit of 10 catches it while
    // allowing a few picture pixels that happen to have the grid's colour.
    for (int i = 1; i < 50; ++i) {
      gridOnFarEdges += canvas().PixelAt(149, 100 + i) == kGrid;
      gridOnFarEdges += canvas().PixelAt(100 + i, 149) == kGrid;
    }
    EXPECT_LT(gridOnFarEdges, 10) << "quad " << quad << " has lines on its right or bottom";
  }
}

TEST_F(PlayfieldAssets, PureBlackIsLeftOutOfObjectAndArrowQuadsNearBlackIsNot) {
  const std::pair<QuadId, SpriteId> quads[] = {
      {kCannonQuad, kCannonSprite},       {kFortQuad, kFortSprite},
      {kStartQuad, kStartSprite},         {kThreatQuad, kThreatSprite},
      {kArrowUpQuad, kArrowUpSprite},     {kArrowRightQuad, kArrowRightSprite},
      {kArrowDownQuad, kArrowDownSprite}, {kArrowLeftQuad, kArrowLeftSprite}};
  for (auto [id, sprite] : quads) {
    const int quad = IdNumber(id);
    // Taken before the dot is drawn and read after it, so the comparison below relies on the
    // pointer showing the sprite's current pixels.
    const PixelBuffer* p = canvas().SpritePixels(sprite);
    ASSERT_NE(p, nullptr) << IdNumber(sprite);
    canvas().BeginDrawing(canvas().SpriteTarget(sprite));  // a near-black dot in a black corner
    canvas().FillBox(49, 49, 1, 1, Rgb(1, 0, 0));
    canvas().EndDrawing();
    // Made again after the dot is drawn, so that the quad is built from the changed sprite; the
    // check at (149, 149) looks for the dot there.
    canvas().MakeQuad(id, sprite);
    DrawQuadOverMarker(id);
    int black = 0, shown = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) {
        // The raw pixel value is tested, so only pure black counts as left out; the dot of Rgb(1,
        // 0, 0) has to be drawn.
        const bool key = p->Row(y)[x] == 0;
        black += key;
        if (key)
          EXPECT_EQ(canvas().PixelAt(100 + x, 100 + y), kMarker) << quad << " " << x << "," << y;
        else
          shown += canvas().PixelAt(100 + x, 100 + y) == ColourOf(p->Row(y)[x]);
      }
    EXPECT_EQ(canvas().PixelAt(149, 149), Rgb(1, 0, 0)) << quad;
    // Without a single black pixel the marker check above would never run and the test would prove
    // nothing.
    EXPECT_GT(black, 0) << quad;
    // Of the 50 x 50 = 2500 pixels, those that are not black must all arrive with their colour
    // unchanged.
    EXPECT_EQ(shown, 2500 - black) << quad;
  }
}

TEST_F(PlayfieldAssets, ConvoyPicturesLeaveMagentaOutAndDrawBlack) {
  // A black dot in each picture's corner, drawn on the copy the game uses.
  for (SpriteId sprite : {kConvoySprite, kConvoyIconSprite}) {
    canvas().BeginDrawing(canvas().SpriteTarget(sprite));
    canvas().FillBox(0, 0, 1, 1, kBlack);
    canvas().EndDrawing();
  }
  // Only the icon is drawn as a quad, so only it has to be made again after the dot; the convoy
  // sprite is drawn directly from its pixels by BlitSpriteKeyed.
  canvas().MakeQuad(kConvoyIconQuad, kConvoyIconSprite);
  canvas().ClearFrame(kMarker);
  canvas().BlitSpriteKeyed(kConvoySprite, 100, 100);
  canvas().BeginQuads();
  canvas().DrawQuad(kConvoyIconQuad, 300, 100);
  canvas().EndQuads();
  // x0 is where each picture was drawn, far enough apart that the two can be checked in the same
  // frame.
  for (auto [sprite, x0] :
       std::vector<std::pair<SpriteId, int>>{{kConvoySprite, 100}, {kConvoyIconSprite, 300}}) {
    const PixelBuffer* p = canvas().SpritePixels(sprite);
    ASSERT_NE(p, nullptr);
    // Black is a colour like any other here, unlike in the object and arrow quads, so the dot must
    // cover the marker.
    EXPECT_EQ(canvas().PixelAt(x0, 100), kBlack) << IdNumber(sprite);
    int magenta = 0;
    for (int y = 0; y < p->height; ++y)
      for (int x = 0; x < p->width; ++x)
        if (ColourOf(p->Row(y)[x]) == kMagenta) {
          ++magenta;
          EXPECT_EQ(canvas().PixelAt(x0 + x, 100 + y), kMarker)
              << IdNumber(sprite) << " " << x << "," << y;
        }
    // Makes sure that the picture has magenta at all, since otherwise no pixel would have been
    // compared with the marker.
    EXPECT_GT(magenta, 0) << IdNumber(sprite);
  }
}

TEST(Assets, WithoutTheImageFolderTheMenuStillShowsItsButtons) {
  testing::TempDir dir;
  const auto home = std::filesystem::current_path();
  // The pictures are looked up relative to the working folder, so an empty temporary folder stands
  // for a game without them.
  std::filesystem::current_path(dir.path());
  DrivenGame g;
  PixelBuffer menu;
  g.host().onPresent = [&](ScriptedHost& h, const PixelBuffer& f) {
    if (h.presents == 21) menu = f;  // the first menu frame, after the 20 loading frames
    // Ends the menu's loop, which would otherwise wait for input; EndsGame reports that the game
    // was ended this way.
    if (h.presents == 21) h.Queue(kCloseRequest);
  };
  ::testing::internal::CaptureStderr();
  const bool ended = g.EndsGame([&] {
    BuildMenuAssets(g.game.pf.canvas(), g.game.pf.frameLoop(), g.game.pf.fonts());
    RunTitleMenu(TitleMenuOf(g.game));
  });
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Set back before the assertions, so that a failing one cannot leave later tests in the
  // temporary folder.
  std::filesystem::current_path(home);
  EXPECT_TRUE(ended);
  // Still empty if the 21st frame never came, in which case there would be no rows to read below.
  ASSERT_FALSE(menu.Empty());
  EXPECT_EQ(ColourOf(menu.Row(150)[300]), kPanelFrame);              // "Neues Spiel"'s frame
  EXPECT_EQ(ColourOf(menu.Row(5)[5]), kBlack);                       // no background picture
  EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;  // at most a line for it
}

}  // namespace
}  // namespace kolvane
