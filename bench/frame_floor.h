// What the hardware allows for a frame, as yardsticks for the frame
// benchmark: every frame pixel written once with the scene's blend arithmetic
// (one blend of a field picture over a colour, no reads of the frame), and a
// plain copy of the whole frame. Used by frame_bench.cpp only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/pixel_buffer.h"

namespace kolvane::bench {

// The field picture repeated across the frame's width, one row per picture row.
struct FloorRows {
  std::vector<uint32_t> pixels;
  int width = 0;
  int rows = 0;
};

// Tiles `picture` across `width` pixels.
FloorRows MakeFloorRows(const PixelBuffer& picture, int width);

// frame = BlendPixel(rows, bottom, alpha), each pixel stored once.
void DrawFloor(PixelBuffer& frame, const FloorRows& rows, uint32_t bottom, uint32_t alpha);

}  // namespace kolvane::bench
