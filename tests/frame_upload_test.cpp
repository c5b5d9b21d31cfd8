// Copying the frame into the window's pixels: only changed rows are copied
// and reported, and the window ends up holding exactly the frame.
#include "platform/host/frame_upload.h"

#include <gtest/gtest.h>

#include <cstring>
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

TEST(CopyChangedRows, FirstPresentSendsEveryRowAsOneBand) {
  const PixelBuffer frame = Numbered(20, 6);
  FakeWindow window(20, 6);
  std::vector<RowBand> bands;
  CopyChangedRows(frame, window.Pixels(), true, bands);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].first, 0);
  EXPECT_EQ(bands[0].count, 6);
  ExpectWindowHoldsFrame(window, frame);
}

TEST(CopyChangedRows, SameFrameAgainSendsNothingUnlessEveryRowIsAsked) {
  const PixelBuffer frame = Numbered(20, 6);
  FakeWindow window(20, 6);
  std::vector<RowBand> bands;
  CopyChangedRows(frame, window.Pixels(), true, bands);
  CopyChangedRows(frame, window.Pixels(), false, bands);
  EXPECT_TRUE(bands.empty());
  CopyChangedRows(frame, window.Pixels(), true, bands);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].count, 6);
}

TEST(CopyChangedRows, ChangedRowsAreCopiedAndMergedIntoBands) {
  PixelBuffer frame = Numbered(20, 10);
  FakeWindow window(20, 10);
  std::vector<RowBand> bands;
  CopyChangedRows(frame, window.Pixels(), true, bands);
  // Rows 2 and 3 side by side, row 7 alone; only the last pixel of row 9.
  frame.Row(2)[0] ^= 1;
  frame.Row(3)[10] ^= 1;
  frame.Row(7)[5] ^= 1;
  frame.Row(9)[19] ^= 1;
  CopyChangedRows(frame, window.Pixels(), false, bands);
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0].first, 2);
  EXPECT_EQ(bands[0].count, 2);
  EXPECT_EQ(bands[1].first, 7);
  EXPECT_EQ(bands[1].count, 1);
  EXPECT_EQ(bands[2].first, 9);
  EXPECT_EQ(bands[2].count, 1);
  ExpectWindowHoldsFrame(window, frame);
}

TEST(CopyChangedRows, WindowSmallerThanTheFrameTakesItsTopLeftPart) {
  const PixelBuffer frame = Numbered(30, 12);
  FakeWindow window(20, 6);
  std::vector<RowBand> bands;
  CopyChangedRows(frame, window.Pixels(), false, bands);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].count, 6);
  ExpectWindowHoldsFrame(window, frame);
}

TEST(CopyChangedRows, EmptyFrameOrWindowCopiesNothing) {
  FakeWindow window(4, 4);
  std::vector<RowBand> bands{RowBand{0, 1}};
  CopyChangedRows(PixelBuffer{}, window.Pixels(), true, bands);
  EXPECT_TRUE(bands.empty());
  CopyChangedRows(Numbered(4, 4), WindowPixels{}, true, bands);
  EXPECT_TRUE(bands.empty());
  EXPECT_EQ(window.At(0, 0), kPadding);
}

}  // namespace
}  // namespace kolvane
