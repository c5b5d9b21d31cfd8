// The image writers produce files other programs read: the BMP layout must be
// exactly the plain 24-bit bottom-up form, and PNG/JPEG must carry the right
// size and colour type.
#include "platform/image/image_writer.h"

#include "tests/support/scripted_game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using kolvane::PixelBuffer;

// GoogleTest builds a new fixture object for each test, so each test has its own dir_; output
// paths go through PathOf to land there.
class ImageWriterTest : public ::testing::Test {
 protected:
  std::string PathOf(const char* name) const { return dir_.File(name); }
  static std::vector<uint8_t> Bytes(const std::string& path) {
    return kolvane::testing::ReadBytes(path);
  }
  kolvane::testing::TempDir dir_;
};

// The caller must know that b holds at + 4 bytes, as the index is not checked. Only the top byte
// needs the cast: bytes promote to int, and 0x80 or more shifted by 24 would not fit one.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// 3 x 2 pixels, distinct in every channel, so any swap or flip shows.
PixelBuffer SmallPicture() {
  PixelBuffer image(3, 2);
  // Values are 0xRRGGBB, row by row from the top: the first three are the top row, and 0xA0B0C0 is
  // the bottom left pixel.
  image.pixels = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x010203};
  return image;
}

TEST_F(ImageWriterTest, BmpIsBottomUp24BitWithPaddedRows) {
  ASSERT_TRUE(kolvane::WriteBmp24(PathOf("a.bmp"), SmallPicture()));
  const std::vector<uint8_t> b = Bytes(PathOf("a.bmp"));
  const uint32_t stride = 12;  // 3 pixels * 3 bytes, padded to 4
  // 14 bytes of file header, 40 of info header and two rows of 12 make 78. This is an ASSERT
  // because the fixed offsets below would read past a shorter vector.
  ASSERT_EQ(b.size(), 54u + 2 * stride);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Le32(b, 2), b.size());
  EXPECT_EQ(Le32(b, 10), 54u);  // pixel data offset
  EXPECT_EQ(Le32(b, 14), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(Le32(b, 18), 3u);
  EXPECT_EQ(Le32(b, 22), 2u);  // positive height: bottom-up
  EXPECT_EQ(b[26] | (b[27] << 8), 1);
  EXPECT_EQ(b[28] | (b[29] << 8), 24);
  EXPECT_EQ(Le32(b, 30), 0u);  // uncompressed
  // First stored row is the picture's bottom row, each pixel blue-green-red.
  const std::vector<uint8_t> bottom = {0xC0, 0xB0, 0xA0, 0xF0, 0xE0, 0xD0,
                                       0x03, 0x02, 0x01, 0,    0,    0};
  // 0x102030 is stored as 30 20 10. Nine colour bytes are followed by three padding bytes, which
  // must be zero to match.
  const std::vector<uint8_t> top = {0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0x90, 0x80, 0x70, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.begin() + 54 + stride), bottom);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54 + stride, b.end()), top);
}

TEST_F(ImageWriterTest, PngHeaderCarriesSizeAndColourType) {
  struct Case {
    bool withAlpha;
    int colourType;
  };
  for (const Case c : {Case{false, 2}, Case{true, 6}}) {
    std::vector<uint8_t> alpha = {255, 128, 0, 255, 255, 255};
    const std::string path = PathOf(c.withAlpha ? "rgba.png" : "rgb.png");
    // The alpha values are passed in both cases, so the flag alone must decide between colour type
    // 2 (RGB) and 6 (RGB with alpha).
    ASSERT_TRUE(kolvane::WritePng(path, SmallPicture(), c.withAlpha, &alpha));
    const std::vector<uint8_t> b = Bytes(path);
    // The 8-byte signature and the IHDR chunk (4 length, 4 type, 13 data, 4 checksum) take 33
    // bytes; a complete file has more chunks after them.
    ASSERT_GT(b.size(), 33u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
    EXPECT_EQ(Be32(b, 16), 3u);
    EXPECT_EQ(Be32(b, 20), 2u);
    EXPECT_EQ(b[24], 8);  // bit depth
    EXPECT_EQ(b[25], c.colourType) << "alpha " << c.withAlpha;
  }
}

TEST_F(ImageWriterTest, JpegStartsAndEndsWithItsMarkersAndIsRepeatable) {
  PixelBuffer image(16, 8);
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = static_cast<uint32_t>(i * 0x030507);
  ASSERT_TRUE(kolvane::WriteJpeg(PathOf("a.jpg"), image, 90));
  ASSERT_TRUE(kolvane::WriteJpeg(PathOf("b.jpg"), image, 90));
  const std::vector<uint8_t> a = Bytes(PathOf("a.jpg"));
  // Guards the size() - 2 index below. A JPEG opens with FF D8 and closes with FF D9, so a file
  // cut off at the end fails here.
  ASSERT_GT(a.size(), 4u);
  EXPECT_EQ(a[0], 0xFF);
  EXPECT_EQ(a[1], 0xD8);
  EXPECT_EQ(a[a.size() - 2], 0xFF);
  EXPECT_EQ(a[a.size() - 1], 0xD9);
  // Comparing whole files means that nothing which varies between two calls, such as the path or
  // the time, may get into the output.
  EXPECT_EQ(a, Bytes(PathOf("b.jpg")));
}

TEST_F(ImageWriterTest, RefusesEmptyPicturesAndUnwritablePaths) {
  const PixelBuffer empty;
  EXPECT_FALSE(kolvane::WriteBmp24(PathOf("e.bmp"), empty));
  EXPECT_FALSE(kolvane::WritePng(PathOf("e.png"), empty));
  EXPECT_FALSE(kolvane::WriteJpeg(PathOf("e.jpg"), empty, 90));
  // no_such_dir is never created, so the writers must report the failure and not make the folder
  // themselves.
  const std::string missing = PathOf("no_such_dir/x");
  EXPECT_FALSE(kolvane::WriteBmp24(missing + ".bmp", SmallPicture()));
  EXPECT_FALSE(kolvane::WritePng(missing + ".png", SmallPicture()));
  EXPECT_FALSE(kolvane::WriteJpeg(missing + ".jpg", SmallPicture(), 90));
}

}  // namespace
