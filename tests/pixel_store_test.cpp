// The frame's pixels slide through memory as the view scrolls; everything
// else holds them as a vector would.
#include "platform/draw/pixel_store.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace kolvane {
namespace {

PixelStore Counting(size_t count) {
  PixelStore store(count);
  std::iota(store.begin(), store.end(), FramePixel{100});
  return store;
}

TEST(PixelStore, SlidesWithinItsRoomAndRefusesBeyond) {
  struct Case {
    const char* what;
    std::vector<std::ptrdiff_t> slides;
    bool lastSlides;
    std::ptrdiff_t at;  // where the pixels begin then, against where they began
  };
  const Case cases[] = {
      {"forwards", {3}, true, 3},
      {"backwards", {-4}, true, -4},
      {"to the end of the room", {5}, true, 5},
      {"to the start of the room", {-5}, true, -5},
      {"one past the room", {6}, false, 0},
      {"one before the room", {-6}, false, 0},
      {"there and back", {5, -10}, true, -5},
      {"out after going there", {4, 2}, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PixelStore store = Counting(8);
    store.MakeSlidingRoom(5);
    ASSERT_EQ(store, std::vector<FramePixel>({100, 101, 102, 103, 104, 105, 106, 107}));
    // Pixel i now shows what was pixel i + at, where that was one of them.
    bool slid = true;
    for (const std::ptrdiff_t by : c.slides) slid = store.Slide(by);
    EXPECT_EQ(slid, c.lastSlides);
    ASSERT_EQ(store.size(), 8u);
    for (size_t i = 0; i < store.size(); ++i) {
      const std::ptrdiff_t place = c.at + static_cast<std::ptrdiff_t>(i);
      if (place >= 0 && place < 8) {
        EXPECT_EQ(store[i], 100 + place) << "pixel " << i;
      }
    }
  }
}

TEST(PixelStore, RoomNeverSlidIntoIsZeroAndACopyHasNoRoom) {
  PixelStore store = Counting(4);
  store.MakeSlidingRoom(3);
  ASSERT_TRUE(store.Slide(-3));
  EXPECT_EQ(store, std::vector<FramePixel>({0, 0, 0, 100}));
  PixelStore copy = store;
  EXPECT_EQ(copy, store);
  EXPECT_FALSE(copy.Slide(1));
  EXPECT_FALSE(copy.Slide(-1));
  copy[3] = 7;
  EXPECT_EQ(store[3], 100u) << "a copy shares nothing";
}

TEST(PixelStore, ResizesAsAVectorDoes) {
  PixelStore store = Counting(3);
  store.MakeSlidingRoom(2);
  ASSERT_TRUE(store.Slide(1));  // 101 102 and a zero from the room
  store.resize(2);
  EXPECT_EQ(store, std::vector<FramePixel>({101, 102}));
  store.resize(3);
  EXPECT_EQ(store, std::vector<FramePixel>({101, 102, 0})) << "pixels added within the room";
  store.resize(9);
  EXPECT_EQ(store, std::vector<FramePixel>({101, 102, 0, 0, 0, 0, 0, 0, 0})) << "pixels moved";
  PixelStore empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.begin(), empty.end());
  empty.resize(2);
  EXPECT_EQ(empty, std::vector<FramePixel>({0, 0}));
}

}  // namespace
}  // namespace kolvane
