// Fonts and labels: the face is found with fontconfig (with a stand-in for a
// missing family), labels are blended onto their target, and the drawing
// mode decides whether the label's cell is filled first.
#include <gtest/gtest.h>

#include <climits>

#include "platform/draw/canvas.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/text/font_face.h"

namespace kolvane {
namespace {

constexpr Colour kInk = Rgb(255, 255, 255);
constexpr Colour kPaper = Rgb(200, 0, 0);
constexpr Colour kGround = Rgb(0, 0, 60);
constexpr float kDpi = 96.0f;

// The bounding box of the frame's pixels that are not `ground`.
struct Extent {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  long count = 0;
};

Extent ExtentOf(const PixelBuffer& frame, Colour ground) {
  Extent e;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (frame.Row(y)[x] == PixelOf(ground)) continue;
      e.left = std::min(e.left, x), e.right = std::max(e.right, x);
      e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
      ++e.count;
    }
  }
  return e;
}
Extent ExtentOf(const Canvas& canvas, Colour ground) {
  return ExtentOf(canvas.Frame(), ground);
}

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadFontFace(canvas, FontId{2}, "Verdana", 16, 0, kDpi);
    ASSERT_TRUE(canvas.FontExists(FontId{2})) << "no font found through fontconfig";
    canvas.ClearFrame(kGround);
  }
  void Label(int mode, int x, int y, const char* text) {
    canvas.BeginDrawing(canvas.FrameTarget());
    canvas.UseFont(FontId{2});
    canvas.SetDrawMode(mode);
    canvas.DrawLabel(x, y, text, kInk, kPaper);
    canvas.EndDrawing();
  }
  long CountOf(Colour c) const {
    long n = 0;
    for (uint32_t p : canvas.Frame().pixels) n += p == PixelOf(c);
    return n;
  }
  Canvas canvas;
};

TEST(FontFace, PixelHeightIsPointsAtTheDisplayResolution) {
  EXPECT_EQ(PixelHeightForPoints(40, 96.0f), 53);
  EXPECT_EQ(PixelHeightForPoints(16, 96.0f), 21);
  EXPECT_EQ(PixelHeightForPoints(10, 72.0f), 10);
  EXPECT_EQ(PixelHeightForPoints(0, 96.0f), 0);
  EXPECT_EQ(PixelHeightForPoints(-5, 96.0f), 0);
}

TEST(FontFace, MissingFamilyFallsBackToDejaVuSansInTheRequestedWeight) {
  FaceFile regular, bold;
  ASSERT_TRUE(MatchFace("DejaVu Sans", false, regular));
  ASSERT_TRUE(MatchFace("DejaVu Sans", true, bold));
  EXPECT_NE(regular.path, bold.path);

  auto stand_in = FontFace::Open("No Such Family Anywhere", 21, true);
  ASSERT_NE(stand_in, nullptr);
  EXPECT_EQ(stand_in->family(), "DejaVu Sans");
  EXPECT_EQ(FontFace::Open("DejaVu Sans", 0, false), nullptr);  // no size, no font
}

TEST_F(LabelTest, FilledModeFillsTheCellWithTheBackgroundFirst) {
  Label(kDrawFilled, 100, 50, "Laden...");
  const Extent e = ExtentOf(canvas, kGround);
  EXPECT_EQ(e.left, 100);  // the cell starts exactly at the label's position
  EXPECT_EQ(e.top, 50);
  EXPECT_EQ(canvas.PixelAt(100, 50), kPaper);
  EXPECT_EQ(e.count, static_cast<long>(e.right - e.left + 1) * (e.bottom - e.top + 1));
  EXPECT_GT(CountOf(kInk), 0);
  // Glyph edges are blended between ink and paper, never with the ground.
  for (int y = e.top; y <= e.bottom; ++y) {
    for (int x = e.left; x <= e.right; ++x)
      EXPECT_EQ(BlueOf(canvas.PixelAt(x, y)), GreenOf(canvas.PixelAt(x, y)));
  }
}

TEST_F(LabelTest, TransparentModeAndTheFormWithoutBackgroundLeaveTheCellUnfilled) {
  Label(kDrawTransparent, 100, 50, "PAUSE");
  EXPECT_EQ(CountOf(kPaper), 0);
  EXPECT_GT(CountOf(kInk), 0);
  EXPECT_EQ(canvas.PixelAt(100, 50), kGround);

  canvas.ClearFrame(kGround);
  canvas.BeginDrawing(canvas.FrameTarget());
  canvas.UseFont(FontId{2});
  canvas.DrawLabel(100, 50, "Zeit: 95s", kInk);  // mode 0, but nothing to fill with
  canvas.EndDrawing();
  EXPECT_EQ(CountOf(kPaper), 0);
  EXPECT_GT(CountOf(kInk), 0);
}

TEST_F(LabelTest, UmlautsAndSharpSRender) {
  struct Pair {
    const char* accented;
    const char* plain;
  } pairs[] = {{"Ä", "A"}, {"ö", "o"}, {"ü", "u"}, {"ß", "B"}};
  for (const Pair& p : pairs) {
    Label(kDrawTransparent, 10, 10, p.plain);
    const PixelBuffer plain = canvas.Frame();
    canvas.ClearFrame(kGround);
    Label(kDrawTransparent, 10, 10, p.accented);
    const Extent accented = ExtentOf(canvas, kGround);
    EXPECT_GT(accented.count, 0) << p.accented;
    EXPECT_NE(canvas.Frame().pixels, plain.pixels) << p.accented;
    canvas.ClearFrame(kGround);
  }
  // The dots of Ä stand above the top of A.
  Label(kDrawTransparent, 10, 10, "A");
  const int topOfA = ExtentOf(canvas, kGround).top;
  canvas.ClearFrame(kGround);
  Label(kDrawTransparent, 10, 10, "Ä");
  EXPECT_LT(ExtentOf(canvas, kGround).top, topOfA);
}

TEST_F(LabelTest, LabelsOnSpritesClipToTheSprite) {
  canvas.MakeSprite(SpriteId{5}, 30, 10);
  canvas.BeginDrawing(canvas.SpriteTarget(SpriteId{5}));
  canvas.UseFont(FontId{2});
  canvas.DrawLabel(-4, -6, "Gewonnen!", kInk, kPaper);
  canvas.EndDrawing();
  // The cell covers the whole sprite: every pixel is paper, ink or a blend.
  for (uint32_t p : canvas.SpritePixels(SpriteId{5})->pixels) EXPECT_GE(RedOf(ColourOf(p)), 200);
  EXPECT_EQ(CountOf(kPaper), 0);  // nothing reached the frame
}

// A label box cuts the cell, filled or not, exactly at its edges, and only
// until EndDrawing.
TEST_F(LabelTest, ClipLabelsCutsTheCellAtTheBoxUntilEndDrawing) {
  Label(kDrawFilled, 100, 50, "Zeit: 2147483647s");
  const Extent whole = ExtentOf(canvas, kGround);
  ASSERT_GT(whole.right - whole.left, 40);
  struct Case {
    const char* name;
    int x, y, width, height;
    Extent expected;  // only the box's sides; count unused
  };
  const Case cases[] = {
      {"right edge", 0, 0, 130, 600, {whole.left, whole.top, 129, whole.bottom}},
      {"inner box", 110, 55, 20, 6, {110, 55, 129, 60}},
      {"left and top off the frame", -50, -50, 170, 110, {whole.left, whole.top, 119, 59}},
  };
  for (const Case& c : cases) {
    canvas.ClearFrame(kGround);
    canvas.BeginDrawing(canvas.FrameTarget());
    canvas.ClipLabels(c.x, c.y, c.width, c.height);
    canvas.UseFont(FontId{2});
    canvas.DrawLabel(100, 50, "Zeit: 2147483647s", kInk, kPaper);
    canvas.EndDrawing();
    const Extent e = ExtentOf(canvas, kGround);
    EXPECT_EQ(e.left, c.expected.left) << c.name;
    EXPECT_EQ(e.top, c.expected.top) << c.name;
    EXPECT_EQ(e.right, c.expected.right) << c.name;
    EXPECT_EQ(e.bottom, c.expected.bottom) << c.name;
    EXPECT_EQ(e.count, static_cast<long>(e.right - e.left + 1) * (e.bottom - e.top + 1)) << c.name;
  }
  for (const Case& empty :
       {Case{"beside the cell", 0, 0, 100, 600, {}}, Case{"no width", 110, 0, 0, 600, {}},
        Case{"negative height", 0, 60, 800, -5, {}}}) {
    canvas.ClearFrame(kGround);
    canvas.BeginDrawing(canvas.FrameTarget());
    canvas.ClipLabels(empty.x, empty.y, empty.width, empty.height);
    canvas.UseFont(FontId{2});
    canvas.DrawLabel(100, 50, "Zeit: 2147483647s", kInk, kPaper);
    canvas.FillBox(0, 0, 1, 1, kInk);  // the box is for labels alone
    canvas.EndDrawing();
    EXPECT_EQ(CountOf(kGround), 800 * 600 - 1) << empty.name;
  }
  canvas.ClearFrame(kGround);
  Label(kDrawFilled, 100, 50, "Zeit: 2147483647s");  // a new BeginDrawing: no box
  EXPECT_EQ(ExtentOf(canvas, kGround).right, whole.right);
}

TEST_F(LabelTest, BiggerFontGivesATallerCell) {
  LoadFontFace(canvas, FontId{1}, "Verdana", 40, kBoldFont, kDpi);
  ASSERT_TRUE(canvas.FontExists(FontId{1}));
  Label(kDrawFilled, 0, 0, "PAUSE");
  const Extent small = ExtentOf(canvas, kGround);
  canvas.ClearFrame(kGround);
  canvas.BeginDrawing(canvas.FrameTarget());
  canvas.UseFont(FontId{1});
  canvas.DrawLabel(0, 0, "PAUSE", kInk, kPaper);
  canvas.EndDrawing();
  const Extent big = ExtentOf(canvas, kGround);
  EXPECT_GT(big.bottom, 2 * small.bottom);
  EXPECT_GT(big.right, 2 * small.right);
}

TEST_F(LabelTest, NoFontEmptyTextOrFarPositionsDrawNothing) {
  canvas.BeginDrawing(canvas.FrameTarget());
  canvas.UseFont(FontId{9});  // never loaded
  canvas.DrawLabel(10, 10, "Hilfe", kInk, kPaper);
  canvas.UseFont(FontId{2});
  canvas.DrawLabel(10, 10, "", kInk, kPaper);
  canvas.DrawLabel(INT_MIN, INT_MIN, "Hilfe", kInk, kPaper);
  canvas.DrawLabel(INT_MAX, 10, "Hilfe", kInk, kPaper);
  canvas.DrawLabel(10, 600, "Hilfe", kInk, kPaper);
  canvas.EndDrawing();
  canvas.UseFont(FontId{2});
  canvas.DrawLabel(10, 10, "Hilfe", kInk, kPaper);  // outside BeginDrawing
  EXPECT_EQ(CountOf(kGround), 800 * 600);
}

TEST_F(LabelTest, SameLabelGivesTheSamePixelsOnAnotherCanvas) {
  Label(kDrawFilled, 40, 455, "Führe den Konvoi");
  Canvas other;
  LoadFontFace(other, FontId{2}, "Verdana", 16, 0, kDpi);
  other.ClearFrame(kGround);
  other.BeginDrawing(other.FrameTarget());
  other.UseFont(FontId{2});
  other.DrawLabel(40, 455, "Führe den Konvoi", kInk, kPaper);
  other.EndDrawing();
  EXPECT_EQ(canvas.Frame().pixels, other.Frame().pixels);
}

// The game's layout is in pixels: its labels must come out as at 96 dpi
// whatever the display reports, or the help lines run past their panel and
// the button labels into their frames.
TEST(GameFonts, LabelsAreTheSameOnEveryDisplayResolution) {
  struct Label {
    FontId font;
    int points, flags, x;
    const char* text;
    int rightLimit;  // the last pixel inside the label's panel or button
  } labels[] = {
      {FontId{3}, 10, 0, 10,
       "Ein Linksklick auf ein Feld setzt einen Pfeil, dem der Konvoi folgt, jeder "
       "weitere Klick",
       594},
      {FontId{2}, 16, 0, 40, "Neues Spiel", 194},
      {FontId{1}, 40, kBoldFont, 0, "Verloren!", 799},
  };
  auto draw = [](float displayDpi, const Label& label) {
    HeadlessPlatform headless{LoadFontFace};
    headless.host.dpi = displayDpi;
    Platform& platform = headless.platform;
    platform.LoadFontFace(label.font, "Verdana", label.points, label.flags);
    Canvas& canvas = platform.canvas();
    canvas.ClearFrame(kGround);
    canvas.BeginDrawing(canvas.FrameTarget());
    canvas.UseFont(label.font);
    canvas.DrawLabel(label.x, 10, label.text, kInk);
    canvas.EndDrawing();
    return canvas.Frame();
  };
  for (const Label& label : labels) {
    const PixelBuffer at96 = draw(96.0f, label);
    for (const float dpi : {72.0f, 100.0f, 120.0f, 144.0f, 192.0f, 288.0f}) {
      const PixelBuffer frame = draw(dpi, label);
      EXPECT_EQ(frame.pixels, at96.pixels) << label.text << " at " << dpi << " dpi";
    }
    const Extent e = ExtentOf(at96, kGround);
    EXPECT_GT(e.count, 0) << label.text;
    EXPECT_LE(e.right, label.rightLimit) << label.text << " runs past its panel";
  }
}

}  // namespace
}  // namespace kolvane

namespace kolvane {
namespace {

// Counts the labels the canvas asks its font to render.
class CountingFace : public GlyphSource {
 public:
  CountingFace(std::unique_ptr<FontFace> face, int& renders)
      : face_(std::move(face)), renders_(renders) {}
  const TextMask& Render(std::string_view utf8) override {
    ++renders_;
    return face_->Render(utf8);
  }

 private:
  std::unique_ptr<FontFace> face_;
  int& renders_;
};

// One frame of the sequence below: the ground, what is drawn under the
// label's cell, the label, and whether the canvas had to render it (false:
// its text in that face was rendered before).
struct LabelFrame {
  const char* what;
  Colour ground;
  int boxX, boxWidth;  // a box under part of the cell, none when the width is 0
  int points;          // the face: a new size is a font replaced
  const char* text;
  int x, y;
  Colour ink;
  int mode;
  bool onSprite;
  bool renders;
  int labelBoxWidth = 0;  // labels kept inside [0, this) x [0, 600) when not 0
};

constexpr SpriteId kSprite{7};
constexpr Colour kBox = Rgb(20, 200, 90);

std::unique_ptr<FontFace> Face(int points) {
  return FontFace::Open("Verdana", PixelHeightForPoints(points, kDpi), false);
}

// Draws one frame of the sequence on the canvas: on the frame, or on a
// sprite that is then blitted onto the frame.
void DrawLabelFrame(Canvas& canvas, const LabelFrame& f) {
  canvas.ClearFrame(f.ground);
  const DrawTarget target = f.onSprite ? canvas.SpriteTarget(kSprite) : canvas.FrameTarget();
  canvas.BeginDrawing(target);
  if (f.onSprite) canvas.FillBox(0, 0, 300, 60, f.ground);
  if (f.boxWidth > 0) canvas.FillBox(f.boxX, f.y + 4, f.boxWidth, 8, kBox);
  canvas.UseFont(FontId{2});
  canvas.SetDrawMode(f.mode);
  if (f.labelBoxWidth > 0) canvas.ClipLabels(0, 0, f.labelBoxWidth, 600);
  canvas.DrawLabel(f.x, f.y, f.text, f.ink, kPaper);
  canvas.EndDrawing();
  if (f.onSprite) canvas.BlitSprite(kSprite, 100, 100);
}

// A label costs a rendering only for a text or a face the canvas has not
// rendered lately; whatever changed, the frame is the one a canvas that
// never drew before draws.
TEST(LabelMemo, LabelsDrawnAgainMatchAFreshCanvasAndRenderOnlyANewTextOrFace) {
  constexpr Colour kDark = Rgb(0, 0, 60), kLight = Rgb(90, 90, 120);
  constexpr Colour kRed = Rgb(200, 40, 40);
  const LabelFrame frames[] = {
      {"first", kDark, 0, 0, 16, "Zeit: 95s", 40, 455, kRed, kDrawTransparent, false, true},
      {"again", kDark, 0, 0, 16, "Zeit: 95s", 40, 455, kRed, kDrawTransparent, false, false},
      {"ground changed", kLight, 0, 0, 16, "Zeit: 95s", 40, 455, kRed, kDrawTransparent, false,
       false},
      {"box beneath", kLight, 60, 10, 16, "Zeit: 95s", 40, 455, kRed, kDrawTransparent, false,
       false},
      {"box again", kLight, 60, 10, 16, "Zeit: 95s", 40, 455, kRed, kDrawTransparent, false, false},
      {"box gone", kLight, 0, 0, 16, "Zeit: 95s", 40, 455, kRed, kDrawTransparent, false, false},
      {"text changed", kLight, 0, 0, 16, "Zeit: 94s", 40, 455, kRed, kDrawTransparent, false, true},
      {"ink changed", kLight, 0, 0, 16, "Zeit: 94s", 40, 455, kInk, kDrawTransparent, false, false},
      {"moved a pixel", kLight, 0, 0, 16, "Zeit: 94s", 41, 455, kInk, kDrawTransparent, false,
       false},
      {"filled", kLight, 0, 0, 16, "Zeit: 94s", 41, 455, kInk, kDrawFilled, false, false},
      {"filled, other ground", kDark, 0, 0, 16, "Zeit: 94s", 41, 455, kInk, kDrawFilled, false,
       false},
      {"font replaced", kDark, 0, 0, 20, "Zeit: 94s", 41, 455, kInk, kDrawFilled, false, true},
      {"cut by the edge", kDark, 0, 0, 20, "Zeit: 94s", -7, 590, kInk, kDrawTransparent, false,
       false},
      {"cut, again", kDark, 0, 0, 20, "Zeit: 94s", -7, 590, kInk, kDrawTransparent, false, false},
      {"on a sprite", kDark, 0, 0, 20, "PAUSE", 5, 5, kRed, kDrawTransparent, true, true},
      {"sprite again", kDark, 0, 0, 20, "PAUSE", 5, 5, kRed, kDrawTransparent, true, false},
      {"sprite drawn on", kDark, 0, 30, 20, "PAUSE", 5, 5, kRed, kDrawTransparent, true, false},
      {"frame, same place", kDark, 0, 30, 20, "PAUSE", 5, 5, kRed, kDrawTransparent, false, false},
      {"kept in a box", kDark, 0, 30, 20, "PAUSE", 5, 5, kRed, kDrawTransparent, false, false, 30},
      {"box again", kDark, 0, 30, 20, "PAUSE", 5, 5, kRed, kDrawTransparent, false, false, 30},
      {"box gone: as two frames before", kDark, 0, 30, 20, "PAUSE", 5, 5, kRed, kDrawTransparent,
       false, false},
  };
  int renders = 0;
  Canvas canvas;
  canvas.MakeSprite(kSprite, 300, 60);
  int points = 0;
  for (const LabelFrame& f : frames) {
    if (f.points != points) {
      canvas.PutFont(FontId{2}, std::make_unique<CountingFace>(Face(f.points), renders));
      points = f.points;
    }
    ASSERT_TRUE(canvas.FontExists(FontId{2})) << "no font found through fontconfig";
    const int before = renders;
    DrawLabelFrame(canvas, f);
    canvas.Frame();  // the frame's labels are drawn when it is next read
    EXPECT_EQ(renders > before, f.renders) << f.what;

    Canvas fresh;
    fresh.MakeSprite(kSprite, 300, 60);
    fresh.PutFont(FontId{2}, Face(f.points));
    DrawLabelFrame(fresh, f);
    EXPECT_EQ(canvas.Frame().pixels, fresh.Frame().pixels) << f.what;
    if (f.onSprite) {
      EXPECT_EQ(canvas.SpritePixels(kSprite)->pixels, fresh.SpritePixels(kSprite)->pixels)
          << f.what;
    }
  }
}

}  // namespace
}  // namespace kolvane
