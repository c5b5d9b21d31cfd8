// Bringing the finished frame into the window's own pixels, only where the
// canvas says it may differ from the last present (Canvas::Damage). A paused
// game redraws the same picture every frame; its damage is empty and its
// presents copy and send nothing. The window's pixels are never read back
// (they are cold in the cache and may live in the display server's memory).
// Used by the SDL host's PresentFrame (window_surface.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/frame_damage.h"
#include "platform/draw/pixel_buffer.h"

namespace kolvane {

// The window's pixels: `height` rows of `width` 0x00RRGGBB pixels, `pitch`
// bytes apart.
struct WindowPixels {
  uint8_t* first = nullptr;
  int64_t pitch = 0;
  int width = 0;
  int height = 0;
};

// The frame rectangles to send to a window showing the frame's top-left
// `width` x `height` pixels: the damage clipped to them, or all of them when
// there is no damage to go by or `everything` is asked for (a new surface,
// an exposed window). Empty when nothing is to be sent.
void RectsToSend(const std::vector<DamageRect>* damage, bool everything, int width, int height,
                 std::vector<DamageRect>& send);

// Copies the frame's pixels inside `rects` 1:1 into the window (rectangles
// clipped to both, as RectsToSend gives them).
void CopyRects(const PixelBuffer& frame, const WindowPixels& window,
               const std::vector<DamageRect>& rects);

}  // namespace kolvane
