// What the game relies on in its pictures: sizes, where the transparent key
// colour may and may not appear, arrows that point their way, and no colour
// fringes around the magenta-keyed convoy.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tools/gfxgen/art.h"
#include "tools/gfxgen/colour.h"

namespace {

using gfxgen::Pixel;
using kolvane::PixelBuffer;

int Count(const PixelBuffer& image, const std::function<bool(Pixel)>& test) {
  int n = 0;
  for (Pixel p : image.pixels) n += test(p) ? 1 : 0;
  return n;
}

bool IsBlack(Pixel p) {
  return p == gfxgen::kKeyBlack;
}

struct Picture {
  std::string name;
  std::function<PixelBuffer()> make;
  int width, height;
};

const Picture kPictures[] = {
    {"grass", gfxgen::MakeGrass, 50, 50},
    {"forest", gfxgen::MakeForest, 50, 50},
    {"water", gfxgen::MakeWater, 50, 50},
    {"cannon", gfxgen::MakeCannon, 50, 50},
    {"fort", gfxgen::MakeFort, 50, 50},
    {"start", gfxgen::MakeStartCamp, 50, 50},
    {"overlay", gfxgen::MakeThreatOverlay, 50, 50},
    {"arrow", gfxgen::MakeArrowUp, 50, 50},
    {"marker", gfxgen::MakeWagonMarker, 50, 50},
    {"icon", gfxgen::MakeWagonIcon, 150, 78},
    {"backdrop", gfxgen::MakeBackdrop, 800, 600},
};

TEST(GfxgenArt, EveryPictureHasItsSizeAndComesOutTheSameTwice) {
  for (const Picture& picture : kPictures) {
    const PixelBuffer first = picture.make();
    EXPECT_EQ(first.width, picture.width) << picture.name;
    EXPECT_EQ(first.height, picture.height) << picture.name;
    EXPECT_EQ(first.pixels, picture.make().pixels) << picture.name;
  }
}

TEST(GfxgenArt, TerrainHasNoPureBlackThatWouldBeLeftOut) {
  for (auto make : {gfxgen::MakeGrass, gfxgen::MakeForest, gfxgen::MakeWater}) {
    EXPECT_EQ(Count(make(), IsBlack), 0);
  }
}

TEST(GfxgenArt, ObjectsStandOnBlackThatShowsTheTerrain) {
  for (auto make : {gfxgen::MakeCannon, gfxgen::MakeFort, gfxgen::MakeStartCamp}) {
    const PixelBuffer image = make();
    EXPECT_TRUE(IsBlack(image.Row(0)[0]));
    EXPECT_TRUE(IsBlack(image.Row(49)[49]));
    const int black = Count(image, IsBlack);
    EXPECT_GT(black, 300);            // the terrain shows around the object
    EXPECT_LT(black, 50 * 50 - 400);  // and the object is of a size to be seen
  }
}

TEST(GfxgenArt, OverlayLeavesTheGridLineVisibleAndCoversTheRest) {
  const PixelBuffer overlay = gfxgen::MakeThreatOverlay();
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      const bool onGridLine = x == 0 || y == 0;
      EXPECT_EQ(IsBlack(overlay.Row(y)[x]), onGridLine) << x << "," << y;
      if (!onGridLine) {
        EXPECT_GT(gfxgen::Red(overlay.Row(y)[x]), gfxgen::Green(overlay.Row(y)[x]));
      }
    }
  }
}

// Non-black pixels in the given half of a 50 x 50 arrow.
int HalfMass(const PixelBuffer& arrow, bool top) {
  int n = 0;
  for (int y = top ? 0 : 25; y < (top ? 25 : 50); ++y) {
    for (int x = 0; x < 50; ++x) n += IsBlack(arrow.Row(y)[x]) ? 0 : 1;
  }
  return n;
}

TEST(GfxgenArt, UpArrowIsSymmetricWithItsHeadOnTop) {
  const PixelBuffer up = gfxgen::MakeArrowUp();
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 25; ++x) {
      EXPECT_EQ(IsBlack(up.Row(y)[x]), IsBlack(up.Row(y)[49 - x])) << x << "," << y;
    }
  }
  // The head's wide triangle puts more of the arrow in the top half than the shaft does below.
  EXPECT_GT(HalfMass(up, true), HalfMass(up, false));
  for (int i = 0; i < 50; ++i) {  // a black margin all round: the arrow stays inside its field
    EXPECT_TRUE(IsBlack(up.Row(0)[i]) && IsBlack(up.Row(49)[i]));
    EXPECT_TRUE(IsBlack(up.Row(i)[0]) && IsBlack(up.Row(i)[49]));
  }
}

TEST(GfxgenArt, TurningClockwiseMovesTheTopRowToTheRightColumn) {
  PixelBuffer image(3, 3);
  for (int i = 0; i < 9; ++i) image.pixels[i] = static_cast<Pixel>(i + 1);
  const PixelBuffer turned = gfxgen::TurnClockwise(image);
  // 1 2 3      7 4 1
  // 4 5 6  ->  8 5 2
  // 7 8 9      9 6 3
  EXPECT_EQ(turned.pixels, (std::vector<Pixel>{7, 4, 1, 8, 5, 2, 9, 6, 3}));
  PixelBuffer full = image;
  for (int i = 0; i < 4; ++i) full = gfxgen::TurnClockwise(full);
  EXPECT_EQ(full.pixels, image.pixels);
}

TEST(GfxgenArt, ConvoyPicturesHaveMagentaAroundAndNoPinkFringe) {
  for (auto make : {gfxgen::MakeWagonMarker, gfxgen::MakeWagonIcon}) {
    const PixelBuffer image = make();
    EXPECT_EQ(image.Row(0)[0], gfxgen::kKeyMagenta);
    EXPECT_EQ(image.Row(0)[image.width - 1], gfxgen::kKeyMagenta);
    const int magenta = Count(image, [](Pixel p) { return p == gfxgen::kKeyMagenta; });
    EXPECT_GT(magenta, image.width * image.height / 5);
    EXPECT_LT(magenta, image.width * image.height * 4 / 5);
    // A blend of the key into an edge would show as a pink pixel.
    const int pink = Count(image, [](Pixel p) {
      return p != gfxgen::kKeyMagenta && gfxgen::Red(p) > 150 && gfxgen::Blue(p) > 150 &&
             gfxgen::Green(p) < gfxgen::Blue(p) - 60;
    });
    EXPECT_EQ(pink, 0);
  }
}

TEST(GfxgenArt, DesktopIconIsOpaqueInsideAndClearAtTheCorners) {
  for (int size : {48, 256}) {
    std::vector<uint8_t> alpha;
    const PixelBuffer icon = gfxgen::MakeDesktopIcon(size, alpha);
    ASSERT_EQ(alpha.size(), static_cast<size_t>(size * size));
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(alpha[0], 0) << size;  // rounded corner
    EXPECT_EQ(alpha[static_cast<size_t>(size / 2) * size + size / 2], 255) << size;
  }
}

}  // namespace
