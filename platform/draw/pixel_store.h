// The pixels of a PixelBuffer: a vector of pixels, as std::vector holds
// them, whose first pixel may lie some way into a larger block of memory.
// Given room (MakeSlidingRoom), the frame's picture slides through that
// memory when the view scrolls (Slide): every pixel becomes the one some
// way before or after it without a pixel being copied, where moving them
// all would cost as much as copying the frame. Sprites and quads never
// slide and get no room. Used by PixelBuffer (pixel_buffer.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

namespace kolvane {

// One pixel as the frame and the window hold it: 0x00RRGGBB, red in the high
// byte, the opposite order of a Colour. It stays a plain integer because
// every rasteriser, blender and vector kernel does arithmetic on it; Colour
// is the distinct type, so neither turns into the other without PixelOf or
// ColourOf (pixel_buffer.h).
using FramePixel = uint32_t;

class PixelStore {
 public:
  using value_type = FramePixel;
  using iterator = FramePixel*;
  using const_iterator = const FramePixel*;

  PixelStore() = default;
  explicit PixelStore(size_t count, FramePixel value = 0);
  PixelStore(std::initializer_list<FramePixel> values);
  // A copy holds the pixels alone, without room to slide.
  PixelStore(const PixelStore& other);
  PixelStore& operator=(const PixelStore& other);
  PixelStore(PixelStore&& other) noexcept;
  PixelStore& operator=(PixelStore&& other) noexcept;
  PixelStore& operator=(std::initializer_list<FramePixel> values);
  ~PixelStore() = default;

  FramePixel* data() { return memory_.get() + first_; }
  const FramePixel* data() const { return memory_.get() + first_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  FramePixel& operator[](size_t i) { return data()[i]; }
  const FramePixel& operator[](size_t i) const { return data()[i]; }

  // As std::vector's: pixels added are 0.
  void resize(size_t count);

  // Room for the pixels to slide up to `room` places either way, starting
  // in the middle; the pixels stay as they are.
  void MakeSlidingRoom(size_t room);
  // Pixel i becomes what was pixel i + by, for every i, by moving where the
  // pixels begin; those that come from outside the pixels hold whatever the
  // memory there holds. False, with nothing changed, beyond the room.
  bool Slide(std::ptrdiff_t by);

  friend bool operator==(const PixelStore& a, const PixelStore& b);
  friend bool operator==(const PixelStore& a, const std::vector<FramePixel>& b);

 private:
  struct Free {
    void operator()(FramePixel* p) const { std::free(p); }
  };
  // Zeroed memory for `count` pixels; calloc leaves large blocks to the
  // system's zero pages, so room never slid into costs nothing.
  static std::unique_ptr<FramePixel[], Free> Allocate(size_t count);

  std::unique_ptr<FramePixel[], Free> memory_;
  size_t capacity_ = 0;  // pixels in memory_
  size_t first_ = 0;     // where the pixels begin in it
  size_t size_ = 0;
};

}  // namespace kolvane
