// Colour arithmetic for the generator, done directly on frame pixels
// (0x00RRGGBB, the layout of PixelBuffer), with integer mixing so results
// never depend on the maths library. PixelRgb builds a pixel, not the game's
// packed Colour (kolvane::Rgb), whose bytes lie the other way round.
#pragma once

#include <cstdint>

#include "platform/draw/pixel_buffer.h"

namespace gfxgen {

using Pixel = kolvane::FramePixel;

constexpr int ClampByte(int v) {
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

constexpr Pixel PixelRgb(int r, int g, int b) {
  return (static_cast<Pixel>(ClampByte(r)) << 16) | (static_cast<Pixel>(ClampByte(g)) << 8) |
         static_cast<Pixel>(ClampByte(b));
}
constexpr int Red(Pixel p) {
  return static_cast<int>((p >> 16) & 0xFF);
}
constexpr int Green(Pixel p) {
  return static_cast<int>((p >> 8) & 0xFF);
}
constexpr int Blue(Pixel p) {
  return static_cast<int>(p & 0xFF);
}

// a when t is 0, b when t is 256, linear between.
constexpr Pixel Mix(Pixel a, Pixel b, int t) {
  t = t < 0 ? 0 : (t > 256 ? 256 : t);
  return PixelRgb(Red(a) + (Red(b) - Red(a)) * t / 256, Green(a) + (Green(b) - Green(a)) * t / 256,
                  Blue(a) + (Blue(b) - Blue(a)) * t / 256);
}

// Adds the same amount to every channel (negative darkens).
constexpr Pixel Brighten(Pixel p, int amount) {
  return PixelRgb(Red(p) + amount, Green(p) + amount, Blue(p) + amount);
}

// Scales every channel by factor/256.
constexpr Pixel Scale(Pixel p, int factor) {
  return PixelRgb(Red(p) * factor / 256, Green(p) * factor / 256, Blue(p) * factor / 256);
}

// The transparent colours of the game's images.
inline constexpr Pixel kKeyBlack = PixelRgb(0, 0, 0);
inline constexpr Pixel kKeyMagenta = PixelRgb(255, 0, 255);

// Pure black is left out of keyed quads, so anything dark that must stay
// visible is drawn in this almost-black instead.
inline constexpr Pixel kInk = PixelRgb(20, 18, 16);

}  // namespace gfxgen
