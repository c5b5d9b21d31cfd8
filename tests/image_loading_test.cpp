// Loading sprites from image files: BMP of the depths the game's data uses,
// JPEG, and every kind of file that must leave the sprite number empty
// without crashing, hanging or allocating for a picture that is not there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>

#include "platform/draw/canvas.h"
#include "platform/image/image_loader.h"
#include "platform/image/image_writer.h"
#include "platform/image/sprite_file.h"
#include "tests/support/scripted_game.h"

namespace kolvane {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// The 54-byte header of an uncompressed BMP of the given size and depth.
std::vector<uint8_t> BmpHeader(int32_t width, int32_t height, int bits, uint32_t paletteEntries,
                               uint32_t fileBytes) {
  std::vector<uint8_t> b = {'B', 'M'};
  Put32(b, fileBytes);
  Put32(b, 0);
  Put32(b, 54 + paletteEntries * 4);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(width));
  Put32(b, static_cast<uint32_t>(height));
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(bits));
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, paletteEntries);
  Put32(b, 0);
  return b;
}

// A run-length encoded BMP (RLE8, or RLE4 with bits 4) of the declared size
// whose only data is the given runs; two palette entries.
std::vector<uint8_t> RleBmp(int32_t width, int32_t height, std::vector<uint8_t> runs, int bits = 8,
                            uint32_t declaredDataBytes = 0) {
  const uint32_t offset = 54 + 8;
  const auto runBytes = static_cast<uint32_t>(runs.size());  // a test's few runs
  std::vector<uint8_t> b = BmpHeader(width, height, bits, 2, offset + runBytes);
  const uint32_t compression = bits == 8 ? 1 : 2;
  const uint32_t dataBytes = declaredDataBytes != 0 ? declaredDataBytes : runBytes;
  for (size_t i = 0; i < 4; ++i) {
    b[30 + i] = static_cast<uint8_t>(compression >> (8 * i));
    b[34 + i] = static_cast<uint8_t>(dataBytes >> (8 * i));
  }
  const uint8_t palette[8] = {0, 0, 255, 0, 255, 0, 0, 0};  // red, blue
  b.insert(b.end(), palette, palette + 8);
  b.insert(b.end(), runs.begin(), runs.end());
  return b;
}
const std::vector<uint8_t> kEndOfPicture = {0, 1};

// The first SOF segment of a JPEG declares this size instead.
std::vector<uint8_t> WithDeclaredSize(std::vector<uint8_t> b, int width, int height) {
  for (size_t i = 0; i + 8 < b.size(); ++i) {
    if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {  // height, then width
      b[i + 5] = static_cast<uint8_t>(height >> 8), b[i + 6] = static_cast<uint8_t>(height);
      b[i + 7] = static_cast<uint8_t>(width >> 8), b[i + 8] = static_cast<uint8_t>(width);
      break;
    }
  }
  return b;
}

// A 3 x 2 picture whose pixels differ in every channel, so swaps and flips show.
PixelBuffer SmallPicture() {
  PixelBuffer image(3, 2);
  image.pixels = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x010203};
  return image;
}

// 32 x 16: left half one colour, right half another (flat areas survive JPEG).
PixelBuffer TwoHalves() {
  PixelBuffer image(32, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) image.Row(y)[x] = x < 16 ? 0xC83214u : 0x1E78DCu;
  }
  return image;
}

class ImageLoadingTest : public ::testing::Test {
 protected:
  // Loads into a number that held a sprite; true when the load succeeded.
  bool LoadOverExisting(const std::string& path) {
    canvas.MakeSprite(SpriteId{7}, 5, 5);
    const long before = canvas.SpritesCreated();
    LoadSpriteFile(canvas, SpriteId{7}, path, kTextureSprite);
    if (!canvas.SpriteExists(SpriteId{7})) {
      EXPECT_EQ(canvas.SpritesCreated(), before);
      return false;
    }
    return true;
  }
  TempDir dir;
  Canvas canvas;
};

TEST_F(ImageLoadingTest, Bmp24RoundTripsExactly) {
  ASSERT_TRUE(WriteBmp24(dir.File("small.bmp"), SmallPicture()));
  LoadSpriteFile(canvas, SpriteId{1}, dir.File("small.bmp"), kTextureSprite);
  ASSERT_TRUE(canvas.SpriteExists(SpriteId{1}));
  EXPECT_EQ(canvas.SpritePixels(SpriteId{1})->width, 3);
  EXPECT_EQ(canvas.SpritePixels(SpriteId{1})->height, 2);
  EXPECT_EQ(canvas.SpritePixels(SpriteId{1})->pixels, SmallPicture().pixels);
  EXPECT_EQ(canvas.SpriteKey(SpriteId{1}), kBlack);
  canvas.MakeQuad(QuadId{1}, SpriteId{1});
  EXPECT_TRUE(canvas.QuadExists(QuadId{1}));  // loaded as a texture sprite
}

TEST_F(ImageLoadingTest, Bmp8WithPaletteLoads) {
  // 3 x 2, four palette entries (blue, green, red, unused), rows bottom-up
  // and padded to four bytes.
  const uint32_t fileBytes = 54 + 16 + 8;
  std::vector<uint8_t> b = BmpHeader(3, 2, 8, 4, fileBytes);
  const uint8_t palette[16] = {0x30, 0x20, 0x10, 0, 0x60, 0x50, 0x40, 0,
                               0x90, 0x80, 0x70, 0, 0,    0,    0,    0};
  b.insert(b.end(), palette, palette + 16);
  const uint8_t rows[8] = {2, 1, 0, 0, 0, 1, 2, 0};  // bottom row first
  b.insert(b.end(), rows, rows + 8);
  WriteBytes(dir.File("palette.bmp"), b);

  LoadSpriteFile(canvas, SpriteId{1}, dir.File("palette.bmp"));
  ASSERT_TRUE(canvas.SpriteExists(SpriteId{1}));
  const std::vector<uint32_t> want = {0x102030, 0x405060, 0x708090, 0x708090, 0x405060, 0x102030};
  EXPECT_EQ(canvas.SpritePixels(SpriteId{1})->pixels, want);
}

TEST_F(ImageLoadingTest, JpegRoundTripsWithinCompressionError) {
  ASSERT_TRUE(WriteJpeg(dir.File("halves.jpg"), TwoHalves(), 95));
  LoadSpriteFile(canvas, SpriteId{1}, dir.File("halves.jpg"));
  ASSERT_TRUE(canvas.SpriteExists(SpriteId{1}));
  const PixelBuffer& got = *canvas.SpritePixels(SpriteId{1});
  ASSERT_EQ(got.width, 32);
  ASSERT_EQ(got.height, 16);
  for (int y : {0, 8, 15}) {
    for (int x : {0, 5, 26, 31}) {
      const Colour want = ColourOf(TwoHalves().Row(y)[x]), have = ColourOf(got.Row(y)[x]);
      EXPECT_NEAR(RedOf(have), RedOf(want), 8) << x << "," << y;
      EXPECT_NEAR(GreenOf(have), GreenOf(want), 8) << x << "," << y;
      EXPECT_NEAR(BlueOf(have), BlueOf(want), 8) << x << "," << y;
    }
  }
}

TEST_F(ImageLoadingTest, FileTypeIsToldByContentNotName) {
  ASSERT_TRUE(WriteBmp24(dir.File("really_a_bmp.jpg"), SmallPicture()));
  ASSERT_TRUE(WriteJpeg(dir.File("really_a_jpeg.bmp"), TwoHalves(), 90));
  EXPECT_TRUE(LoadOverExisting(dir.File("really_a_bmp.jpg")));
  EXPECT_TRUE(LoadOverExisting(dir.File("really_a_jpeg.bmp")));
}

TEST_F(ImageLoadingTest, GameStylePathsWithBackslashesLoad) {
  // The game's own data, named as the game names it.
  LoadSpriteFile(canvas, SpriteId{1}, "gfx\\grass.bmp", kTextureSprite);
  LoadSpriteFile(canvas, SpriteId{2}, "gfx/grass.bmp", kTextureSprite);
  ASSERT_TRUE(canvas.SpriteExists(SpriteId{1}));
  EXPECT_EQ(canvas.SpritePixels(SpriteId{1})->pixels, canvas.SpritePixels(SpriteId{2})->pixels);
}

// Writes a broken or unsuitable file; returns the path to load.
using BadFileMaker = std::string (*)(const TempDir& dir);

struct BadFile {
  const char* name;
  BadFileMaker make;
};

std::string TruncatedBmp(const TempDir& dir) {
  PixelBuffer image(20, 20);
  WriteBmp24(dir.File("whole.bmp"), image);
  std::vector<uint8_t> b = ReadBytes(dir.File("whole.bmp"));
  b.resize(54 + 100);
  WriteBytes(dir.File("cut.bmp"), b);
  return dir.File("cut.bmp");
}

std::string HugeBmp(const TempDir& dir) {
  std::vector<uint8_t> b = BmpHeader(100000, 100000, 24, 0, 54 + 64);
  b.resize(54 + 64, 0x55);
  WriteBytes(dir.File("huge.bmp"), b);
  return dir.File("huge.bmp");
}

// 64 bytes declaring a picture of 256 MB: SDL would allocate and fill it.
std::string RleBombOverTheSideLimit(const TempDir& dir) {
  WriteBytes(dir.File("bomb.bmp"), RleBmp(8192, 8192, kEndOfPicture));
  return dir.File("bomb.bmp");
}

// Within the side limit, but more pixels than all pictures together may have.
std::string RleBombOverTheBudget(const TempDir& dir) {
  WriteBytes(dir.File("bomb.bmp"), RleBmp(kMaxImageSide, kMaxImageSide, kEndOfPicture, 4));
  return dir.File("bomb.bmp");
}

std::string RleDataBeyondTheFile(const TempDir& dir) {
  WriteBytes(dir.File("cut.bmp"), RleBmp(64, 64, {64, 1, 0, 0}, 8, 100000));
  return dir.File("cut.bmp");
}

std::string BmpHeaderCutShort(const TempDir& dir) {
  std::vector<uint8_t> b = BmpHeader(4, 4, 24, 0, 54);
  b.resize(20);
  WriteBytes(dir.File("header.bmp"), b);
  return dir.File("header.bmp");
}

std::string BmpWithNoPixels(const TempDir& dir) {
  WriteBytes(dir.File("zero.bmp"), BmpHeader(0, 4, 24, 0, 54));
  return dir.File("zero.bmp");
}

std::string HalfJpeg(const TempDir& dir) {
  WriteJpeg(dir.File("whole.jpg"), TwoHalves(), 90);
  std::vector<uint8_t> b = ReadBytes(dir.File("whole.jpg"));
  b.resize(b.size() / 2);
  WriteBytes(dir.File("half.jpg"), b);
  return dir.File("half.jpg");
}

// Cut inside the compressed picture data: libjpeg only warns and would fill
// the rest with grey.
std::string JpegCutInItsScan(const TempDir& dir) {
  PixelBuffer noise(64, 64);
  for (size_t i = 0; i < noise.pixels.size(); ++i) noise.pixels[i] = (i * 2654435761u) & 0xFFFFFF;
  WriteJpeg(dir.File("noise.jpg"), noise, 90);
  std::vector<uint8_t> b = ReadBytes(dir.File("noise.jpg"));
  b.resize(b.size() - b.size() / 4);
  WriteBytes(dir.File("cut.jpg"), b);
  return dir.File("cut.jpg");
}

std::string HugeJpeg(const TempDir& dir) {
  WriteJpeg(dir.File("whole.jpg"), TwoHalves(), 90);
  std::vector<uint8_t> b = ReadBytes(dir.File("whole.jpg"));
  for (size_t i = 0; i + 8 < b.size(); ++i) {
    if (b[i] == 0xFF && b[i + 1] == 0xC0) {  // start of frame: height, then width
      b[i + 5] = 0x23, b[i + 6] = 0x28;      // 9000
      break;
    }
  }
  WriteBytes(dir.File("huge.jpg"), b);
  return dir.File("huge.jpg");
}

// About 650 bytes that say 2048 x 1024: within the budget, but no complete
// JPEG holds that many pixels a byte.
std::string JpegTooSmallForItsSize(const TempDir& dir) {
  WriteJpeg(dir.File("whole.jpg"), TwoHalves(), 90);
  std::vector<uint8_t> b = WithDeclaredSize(ReadBytes(dir.File("whole.jpg")), 2048, 1024);
  WriteBytes(dir.File("small.jpg"), b);
  return dir.File("small.jpg");
}

// The game's progressive seed with its last scan repeated 200 times: each scan
// is another pass over the whole picture.
std::string JpegWithTooManyScans(const TempDir& dir) {
  const std::vector<uint8_t> b =
      ReadBytes(std::string(KOLVANE_SOURCE_DIR) + "/tests/fuzz/corpus/jpeg_fuzzer/progressive.jpg");
  size_t lastScan = 0;
  for (size_t i = 0; i + 1 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == 0xDA) lastScan = i;
  if (lastScan == 0 || b.size() < 2) return dir.File("missing.jpg");
  std::vector<uint8_t> out(b.begin(), b.end() - 2);  // without the end mark
  for (int copy = 0; copy < 200; ++copy) out.insert(out.end(), b.begin() + lastScan, b.end() - 2);
  out.push_back(0xFF), out.push_back(0xD9);
  WriteBytes(dir.File("scans.jpg"), out);
  return dir.File("scans.jpg");
}

std::string PngNamedJpg(const TempDir& dir) {
  WriteBytes(dir.File("picture.jpg"), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13});
  return dir.File("picture.jpg");
}

std::string EmptyFile(const TempDir& dir) {
  WriteBytes(dir.File("empty.bmp"), {});
  return dir.File("empty.bmp");
}

std::string Directory(const TempDir& dir) {
  std::filesystem::create_directory(dir.File("folder.bmp"));
  return dir.File("folder.bmp");
}

std::string Fifo(const TempDir& dir) {
  mkfifo(dir.File("pipe.bmp").c_str(), 0600);  // nobody ever writes to it
  return dir.File("pipe.bmp");
}

std::string MissingFile(const TempDir& dir) {
  return dir.File("nowhere.bmp");
}

class BadImageTest : public ImageLoadingTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadImageTest, LeavesTheSpriteNumberEmpty) {
  EXPECT_FALSE(LoadOverExisting(GetParam().make(dir)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadImageTest,
    ::testing::Values(BadFile{"TruncatedBmp", TruncatedBmp}, BadFile{"HugeBmp", HugeBmp},
                      BadFile{"BmpHeaderCutShort", BmpHeaderCutShort},
                      BadFile{"BmpWithNoPixels", BmpWithNoPixels}, BadFile{"HalfJpeg", HalfJpeg},
                      BadFile{"JpegCutInItsScan", JpegCutInItsScan}, BadFile{"HugeJpeg", HugeJpeg},
                      BadFile{"RleBombOverTheSideLimit", RleBombOverTheSideLimit},
                      BadFile{"RleBombOverTheBudget", RleBombOverTheBudget},
                      BadFile{"RleDataBeyondTheFile", RleDataBeyondTheFile},
                      BadFile{"JpegTooSmallForItsSize", JpegTooSmallForItsSize},
                      BadFile{"JpegWithTooManyScans", JpegWithTooManyScans},
                      BadFile{"PngNamedJpg", PngNamedJpg}, BadFile{"EmptyFile", EmptyFile},
                      BadFile{"Directory", Directory}, BadFile{"Fifo", Fifo},
                      BadFile{"MissingFile", MissingFile}),
    [](const ::testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

TEST_F(ImageLoadingTest, OversizedPicturesAreRefusedFromTheHeader) {
  // The reason names the limit the file broke: its header was read and
  // nothing was decoded (or allocated) for the declared picture, or, for the
  // scans, the decoder stopped at the first scan too many instead of
  // passing over the picture again and again. The budget is the one the
  // canvas gives a first picture.
  const std::string side = "more than " + std::to_string(kMaxImageSide) + " on a side";
  const struct {
    BadFileMaker make;
    std::string why;
  } cases[] = {{HugeBmp, side},
               {HugeJpeg, side},
               {RleBombOverTheSideLimit, side},
               {RleBombOverTheBudget, "left for pictures"},
               {JpegTooSmallForItsSize, "declared in only"},
               {JpegWithTooManyScans, "more than " + std::to_string(kMaxJpegScans) + " scans"}};
  for (const auto& c : cases) {
    PixelBuffer image;
    std::string reason;
    EXPECT_FALSE(LoadImageFile(c.make(dir), image, reason, kMaxFilePixels));
    EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
    EXPECT_TRUE(image.Empty());
  }
}

TEST_F(ImageLoadingTest, RunLengthPicturesDecode) {
  // 3 x 2 in RLE8, bottom row first: two red, one blue; then three blue.
  const std::vector<uint8_t> runs = {2, 0, 1, 1, 0, 0, 3, 1, 0, 1};
  WriteBytes(dir.File("runs.bmp"), RleBmp(3, 2, runs));
  LoadSpriteFile(canvas, SpriteId{1}, dir.File("runs.bmp"));
  ASSERT_TRUE(canvas.SpriteExists(SpriteId{1}));
  const std::vector<uint32_t> want = {0x0000FF, 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF};
  EXPECT_EQ(canvas.SpritePixels(SpriteId{1})->pixels, want);
}

// All pictures loaded from files share one budget of pixels: one picture may
// take it whole, the next is refused from its header, and a number that is
// emptied or loaded with something smaller gives its share back.
TEST_F(ImageLoadingTest, PicturesShareOneBudgetOfPixels) {
  const int64_t width = kMaxImageSide, height = kMaxFilePixels / width;
  ASSERT_LE(height, kMaxImageSide);
  WriteBytes(dir.File("all.bmp"), RleBmp(width, height, kEndOfPicture));
  WriteBytes(dir.File("one.bmp"), RleBmp(1, 1, {1, 1, 0, 1}));

  LoadSpriteFile(canvas, SpriteId{1}, dir.File("all.bmp"), kTextureSprite);
  ASSERT_TRUE(canvas.SpriteExists(SpriteId{1})) << "a picture of exactly the budget must load";
  EXPECT_EQ(canvas.SpriteWidth(SpriteId{1}), width);
  LoadSpriteFile(canvas, SpriteId{2}, dir.File("one.bmp"));
  EXPECT_FALSE(canvas.SpriteExists(SpriteId{2})) << "nothing is left for a second picture";
  canvas.MakeSprite(SpriteId{3}, 50, 50);
  EXPECT_TRUE(canvas.SpriteExists(SpriteId{3})) << "pictures the game draws itself do not count";

  LoadSpriteFile(canvas, SpriteId{1}, dir.File("one.bmp"));  // replaces the big one
  ASSERT_TRUE(canvas.SpriteExists(SpriteId{1}));
  LoadSpriteFile(canvas, SpriteId{2}, dir.File("one.bmp"));
  EXPECT_TRUE(canvas.SpriteExists(SpriteId{2}));
  LoadSpriteFile(canvas, SpriteId{4}, dir.File("all.bmp"));
  EXPECT_FALSE(canvas.SpriteExists(SpriteId{4}))
      << "two pixels are in use: the whole budget is not free";
}

}  // namespace
}  // namespace kolvane
