// Colours as the game passes them: RGB(r, g, b) packed r + 256*g + 65536*b.
// A frame pixel (platform/draw/pixel_buffer.h) holds the same three bytes in
// the opposite order, so Colour is a type of its own: a colour becomes a pixel,
// and back, only through PixelOf and ColourOf.
#pragma once

#include <cstdint>

namespace kolvane {

enum class Colour : uint32_t {};

constexpr Colour Rgb(int r, int g, int b) {
  return static_cast<Colour>(
      static_cast<uint32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16)));
}
// The packed integer r + 256*g + 65536*b, as it travels outside the game.
constexpr uint32_t PackedOf(Colour c) {
  return static_cast<uint32_t>(c);
}
constexpr int RedOf(Colour c) {
  return static_cast<int>(PackedOf(c) & 0xFF);
}
constexpr int GreenOf(Colour c) {
  return static_cast<int>((PackedOf(c) >> 8) & 0xFF);
}
constexpr int BlueOf(Colour c) {
  return static_cast<int>((PackedOf(c) >> 16) & 0xFF);
}

inline constexpr Colour kBlack = Rgb(0, 0, 0);

}  // namespace kolvane
