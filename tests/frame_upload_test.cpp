// Copying the frame into the window's pixels: only changed rows are copied
// and reported, and the window ends up holding exactly the frame. Changed
// rows are found by row signatures, whose vector form and scalar twin are
// checked against each other.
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

TEST(CopyChangedRows, FirstPresentSendsEveryRowAsOneBand) {
  const PixelBuffer frame = Numbered(20, 6);
  FakeWindow window(20, 6);
  std::vector<RowBand> bands;
  std::vector<RowSignature> shown;
  CopyChangedRows(frame, window.Pixels(), true, shown, bands);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].first, 0);
  EXPECT_EQ(bands[0].count, 6);
  ExpectWindowHoldsFrame(window, frame);
}

// Rows reported untouched are taken as unchanged, without being looked at;
// every row is sent all the same when every row is asked for.
TEST(CopyChangedRows, LooksOnlyAtTheRowsReportedTouched) {
  PixelBuffer frame = Numbered(20, 6);
  FakeWindow window(20, 6);
  std::vector<RowBand> bands;
  std::vector<RowSignature> shown;
  CopyChangedRows(frame, window.Pixels(), true, shown, bands);
  frame.Row(1)[3] ^= 1u;
  frame.Row(4)[3] ^= 1u;
  std::vector<uint8_t> touched(6, 0);
  touched[1] = touched[2] = 1;  // row 2 touched but unchanged, row 4 not reported
  CopyChangedRows(frame, window.Pixels(), false, shown, bands, &touched);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].first, 1);
  EXPECT_EQ(bands[0].count, 1);
  EXPECT_EQ(window.At(3, 1), frame.Row(1)[3]);
  EXPECT_NE(window.At(3, 4), frame.Row(4)[3]);
  CopyChangedRows(frame, window.Pixels(), true, shown, bands, &touched);
  ExpectWindowHoldsFrame(window, frame);
}

TEST(CopyChangedRows, SameFrameAgainSendsNothingUnlessEveryRowIsAsked) {
  const PixelBuffer frame = Numbered(20, 6);
  FakeWindow window(20, 6);
  std::vector<RowBand> bands;
  std::vector<RowSignature> shown;
  CopyChangedRows(frame, window.Pixels(), true, shown, bands);
  CopyChangedRows(frame, window.Pixels(), false, shown, bands);
  EXPECT_TRUE(bands.empty());
  CopyChangedRows(frame, window.Pixels(), true, shown, bands);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].count, 6);
}

TEST(CopyChangedRows, ChangedRowsAreCopiedAndMergedIntoBands) {
  PixelBuffer frame = Numbered(20, 10);
  FakeWindow window(20, 10);
  std::vector<RowBand> bands;
  std::vector<RowSignature> shown;
  CopyChangedRows(frame, window.Pixels(), true, shown, bands);
  // Rows 2 and 3 side by side, row 7 alone; only the last pixel of row 9.
  frame.Row(2)[0] ^= 1;
  frame.Row(3)[10] ^= 1;
  frame.Row(7)[5] ^= 1;
  frame.Row(9)[19] ^= 1;
  CopyChangedRows(frame, window.Pixels(), false, shown, bands);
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
  std::vector<RowSignature> shown;
  CopyChangedRows(frame, window.Pixels(), false, shown, bands);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].count, 6);
  ExpectWindowHoldsFrame(window, frame);
}

TEST(CopyChangedRows, EmptyFrameOrWindowCopiesNothing) {
  FakeWindow window(4, 4);
  std::vector<RowBand> bands{RowBand{0, 1}};
  std::vector<RowSignature> shown;
  CopyChangedRows(PixelBuffer{}, window.Pixels(), true, shown, bands);
  EXPECT_TRUE(bands.empty());
  CopyChangedRows(Numbered(4, 4), WindowPixels{}, true, shown, bands);
  EXPECT_TRUE(bands.empty());
  EXPECT_EQ(window.At(0, 0), kPadding);
}

TEST(CopyChangedRows, WhatTheWindowHoldsIsNeverReadBack) {
  // The last frame sent is known by its signatures: a window changed behind
  // the host's back (a new surface, an exposed window) needs everyRow.
  const PixelBuffer frame = Numbered(20, 6);
  FakeWindow window(20, 6);
  std::vector<RowBand> bands;
  std::vector<RowSignature> shown;
  CopyChangedRows(frame, window.Pixels(), true, shown, bands);
  std::fill(window.words.begin(), window.words.end(), kPadding);
  CopyChangedRows(frame, window.Pixels(), false, shown, bands);
  EXPECT_TRUE(bands.empty());
  CopyChangedRows(frame, window.Pixels(), true, shown, bands);
  ExpectWindowHoldsFrame(window, frame);
}

TEST(FindChangedRows, FindsRowsBeyondTheWindowOnlyWhenAskedFor) {
  PixelBuffer frame = Numbered(8, 10);
  std::vector<RowBand> bands;
  std::vector<RowSignature> shown;
  FindChangedRows(frame, 10, false, shown, bands);
  frame.Row(2)[1] ^= 1;
  frame.Row(8)[1] ^= 1;
  FindChangedRows(frame, 5, false, shown, bands);  // a window five rows high
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].first, 2);
  FindChangedRows(frame, 10, false, shown, bands);  // row 8 was not sent yet
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].first, 8);
}

TEST(RowSignature, EveryVectorBuildAgreesWithTheScalarFormAtEveryWidth) {
  std::mt19937 random(77);
  std::vector<uint32_t> row(1000);
  for (uint32_t& p : row) p = random() & 0xFFFFFFu;
  for (const auto& build : SignRowVersions()) {
    if (!CpuRuns(build.isa)) continue;
    for (int count : {0, 1, 15, 16, 17, 48, 63, 64, 65, 127, 128, 200, 799, 800, 1000}) {
      RowSignature signature;
      build.run(row.data(), count, signature);
      EXPECT_EQ(signature, SignRowScalar(row.data(), count))
          << VectorIsaName(build.isa) << " " << count;
    }
  }
}

TEST(RowSignature, OneChangedPixelAnywhereInARowChangesIt) {
  std::mt19937 random(78);
  for (int width : {800, 37}) {
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (uint32_t& p : row) p = random() & 0xFFFFFFu;
    const RowSignature before = SignRowVector(row.data(), width);
    int missed = 0;
    for (int x = 0; x < width; ++x)
      for (uint32_t flip : {1u, 0x80u, 0x10000u, 0x800000u, 0x5A5A5Au}) {
        row[static_cast<size_t>(x)] ^= flip;
        missed += SignRowVector(row.data(), width) == before;
        missed += SignRowScalar(row.data(), width) == before;
        row[static_cast<size_t>(x)] ^= flip;
      }
    EXPECT_EQ(missed, 0) << width;
  }
}

}  // namespace
}  // namespace kolvane
