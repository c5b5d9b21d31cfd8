// A rectangle of pixels in memory, 0x00RRGGBB per pixel, rows top to bottom.
// The frame, every sprite and every quad texture is one of these; the window
// takes the frame's rows as they are.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/draw/colour.h"
#include "platform/draw/pixel_store.h"

namespace kolvane {

struct PixelBuffer {
  int width = 0;
  int height = 0;
  PixelStore pixels;  // width * height entries

  PixelBuffer() = default;
  PixelBuffer(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}

  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  FramePixel* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const FramePixel* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

// Conversions between the packed colour and the pixel layout.
constexpr FramePixel PixelOf(Colour c) {
  return (static_cast<FramePixel>(RedOf(c)) << 16) | (static_cast<FramePixel>(GreenOf(c)) << 8) |
         static_cast<FramePixel>(BlueOf(c));
}
constexpr Colour ColourOf(FramePixel pixel) {
  return Rgb(static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
             static_cast<int>(pixel & 0xFF));
}

}  // namespace kolvane
