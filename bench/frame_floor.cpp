/*
 * Draws a frame with one blend per pixel. The picture is first repeated across the full width, so
 * the drawing loop needs no wrap in x and just reads one row, blends and stores.
 */
#include "bench/frame_floor.h"

#include "platform/draw/pixel_rows.h"

// Built like the canvas's kernels, so the floor is what the same compiler
// makes of the same arithmetic on this processor.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define KOLVANE_FLOOR_KERNEL __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define KOLVANE_FLOOR_KERNEL
#endif

namespace kolvane::bench {

FloorRows MakeFloorRows(const PixelBuffer& picture, int width) {
  FloorRows rows;
  if (picture.Empty() || width <= 0) return rows;
  rows.width = width;
  rows.rows = picture.height;
  rows.pixels.resize(static_cast<size_t>(width) * picture.height);
  // At a picture width of 50, x = 120 takes column 20.
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < width; ++x)
      rows.pixels[static_cast<size_t>(y) * width + x] = picture.Row(y)[x % picture.width];
  return rows;
}

KOLVANE_FLOOR_KERNEL
void DrawFloor(PixelBuffer& frame, const FloorRows& rows, uint32_t bottom, uint32_t alpha) {
  // Leaves the frame untouched for empty rows, which would make y % rows.rows divide by zero, and
  // for rows too narrow to cover the frame.
  if (rows.rows == 0 || rows.width < frame.width) return;
  const int width = frame.width;
  for (int y = 0; y < frame.height; ++y) {
    uint32_t* __restrict out = frame.Row(y);
    const uint32_t* __restrict top = &rows.pixels[static_cast<size_t>(y % rows.rows) * rows.width];
    for (int x = 0; x < width; ++x) out[x] = BlendPixel(top[x], bottom, alpha);
  }
}

}  // namespace kolvane::bench
