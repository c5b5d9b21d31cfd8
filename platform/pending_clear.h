// A clear of the frame that is written only where it still shows. Every frame
// of the game starts with a clear to black and then covers nearly the whole
// picture with opaque terrain, so writing the clear first would pass over the
// whole frame for nothing. ClearFrame records the colour instead; each drawing
// first writes the clear where it is about to read the frame, and drawings that
// overwrite pixels without reading them write it only to their left. Used by
// the canvas (canvas.cpp, canvas_quads.cpp) and the quad raster.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixel_buffer.h"

namespace kolvane {

// Row y of the target holds its final pixels in columns [0, doneTo[y]); from
// there on it still holds an older picture that counts as `pixel`. Rows are
// drawn on mostly from left to right, so one boundary per row suffices; a
// drawing further left simply finds its pixels already written.
struct PendingClear {
  bool pending = false;
  uint32_t pixel = 0;
  std::vector<int> doneTo;
};

// Starts a clear of the whole target to `pixel`; writes nothing.
void StartClear(PendingClear& clear, const PixelBuffer& target, uint32_t pixel);

// Before rows [row, row + rows), columns [first, end) are read (blended,
// masked, keyed): writes the clear into them and everything left of them.
void ClearBeforeReading(PendingClear& clear, PixelBuffer& target, int row, int rows, int end);

// Before rows [row, row + rows), columns [first, end) are overwritten without
// being read: writes the clear only left of them.
void ClearBeforeOverwriting(PendingClear& clear, PixelBuffer& target, int row, int rows, int first,
                            int end);

// Writes the clear everywhere it is still pending: before the frame is shown
// or read back, or drawn on by code that does not say what it reads.
void FinishClear(PendingClear& clear, PixelBuffer& target);

}  // namespace kolvane
