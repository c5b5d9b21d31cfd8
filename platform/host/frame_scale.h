// Showing the game's frame enlarged by a whole factor (the desktop's scale,
// desktop_scale.h): each frame pixel becomes a factor x factor block of
// window pixels, nearest neighbour, so the picture stays crisp. Like the 1:1
// copy (frame_upload.h) it touches only the frame rows that changed since the
// last present. Used by the window surface's present (window_surface.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/pixel_buffer.h"
#include "platform/host/frame_upload.h"

namespace kolvane {

// Scales the frame's top-left part into the window's pixels (clipped to
// whole blocks). The changed frame rows are found as for the 1:1 copy
// (FindChangedRows, with `shown` the row signatures as last scaled); rows
// whose signature is unchanged are skipped unless `everyRow`. Fills `bands`
// with the window rows rewritten, top to bottom, adjacent ones merged.
void ScaleChangedRows(const PixelBuffer& frame, const WindowPixels& window, int factor,
                      bool everyRow, std::vector<RowSignature>& shown, std::vector<RowBand>& bands,
                      const std::vector<uint8_t>* touched = nullptr);

}  // namespace kolvane
