// One-pixel lines on a pixel buffer, clipped to it. Used by Canvas::DrawLine
// and Canvas::DrawLineBy.
#pragma once

#include <cstdint>

#include "platform/draw/pixel_buffer.h"

namespace kolvane {

// Draws the steps 0..lastStep of the line from (x, y) towards (x + dx, y + dy).
// The line takes max(|dx|, |dy|) steps along its major axis; at step i the
// minor axis has moved round(i * minor / major) pixels (halves away from the
// start), which is the pixel set of Bresenham's algorithm. Only the steps that
// land inside the target are visited, so coordinates anywhere in the int range
// cost at most one pass over the target's width or height.
void RasterLine(PixelBuffer& target, int64_t x, int64_t y, int64_t dx, int64_t dy, int64_t lastStep,
                uint32_t pixel);

}  // namespace kolvane
