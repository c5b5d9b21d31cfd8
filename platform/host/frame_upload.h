// Bringing the finished frame into the window's own pixels row by row, so
// that only what changed since the last present travels to the display. A
// paused game redraws the same picture every frame; its presents then copy and
// send nothing. Used by the SDL host's PresentFrame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/pixel_buffer.h"

namespace kolvane {

// Consecutive rows [first, first + count) of the window that were rewritten.
struct RowBand {
  int first = 0;
  int count = 0;
};

// The window's pixels: `height` rows of `width` 0x00RRGGBB pixels, `pitch`
// bytes apart.
struct WindowPixels {
  uint8_t* first = nullptr;
  int64_t pitch = 0;
  int width = 0;
  int height = 0;
};

// Copies the frame's top-left part into the window's pixels, 1:1: every row
// when `everyRow`, otherwise only the rows that differ from what the window
// holds. Fills `bands` with the rows copied, top to bottom, adjacent ones
// merged; empty when nothing changed.
void CopyChangedRows(const PixelBuffer& frame, const WindowPixels& window, bool everyRow,
                     std::vector<RowBand>& bands);

}  // namespace kolvane
