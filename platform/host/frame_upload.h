// Bringing the finished frame into the window's own pixels row by row, so
// that only what changed since the last present travels to the display. A
// paused game redraws the same picture every frame; its presents then copy and
// send nothing. The changed rows are found from a signature of each frame
// row, kept from the last present, never by reading the window's pixels back
// (they are cold in the cache and may live in the display server's memory).
// Used by the SDL host's PresentFrame (window_surface.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/pixel_buffer.h"
#include "platform/draw/row_signature.h"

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

// The rows of the frame, [0, height), to send: all of them when `everyRow`
// or when `shown` does not hold one signature per frame row, otherwise those
// whose signature differs from `shown`. `shown` then holds the frame's
// signatures. Fills `bands`, top to bottom, adjacent rows merged. A row
// whose entry in `touched` (if given) is zero holds what it held at the
// previous call, so it is neither signed nor sent; a paused game draws on a
// third of its rows, and signing the rest cost a third of its idle time.
void FindChangedRows(const PixelBuffer& frame, int height, bool everyRow,
                     std::vector<RowSignature>& shown, std::vector<RowBand>& bands,
                     const std::vector<uint8_t>* touched = nullptr);

// FindChangedRows over the rows the window shows, copying each changed row
// 1:1 into the window's top-left part in the same pass. Fills `bands` with
// the rows copied; empty when nothing changed or there is nothing to copy.
void CopyChangedRows(const PixelBuffer& frame, const WindowPixels& window, bool everyRow,
                     std::vector<RowSignature>& shown, std::vector<RowBand>& bands,
                     const std::vector<uint8_t>* touched = nullptr);

}  // namespace kolvane
