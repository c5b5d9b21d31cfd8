// Showing the game's frame enlarged by a whole factor (the desktop's scale,
// desktop_scale.h): each frame pixel becomes a factor x factor block of
// window pixels, nearest neighbour, so the picture stays crisp. Like the 1:1
// copy (frame_upload.h) it touches only the frame's damage. Used by the
// window surface's present (window_surface.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/frame_damage.h"
#include "platform/draw/pixel_buffer.h"
#include "platform/host/frame_upload.h"

namespace kolvane {

// The frame pixels a window shows whole blocks of at this factor, from the
// top left: at most the frame's, as wide and high as the window's blocks.
int ScaledColumns(const PixelBuffer& frame, const WindowPixels& window, int factor);
int ScaledRows(const PixelBuffer& frame, const WindowPixels& window, int factor);

// Scales the frame pixels inside `rects` (frame coordinates, as RectsToSend
// gives them for ScaledColumns x ScaledRows) into the window's pixels.
void ScaleRects(const PixelBuffer& frame, const WindowPixels& window, int factor,
                const std::vector<DamageRect>& rects);

}  // namespace kolvane
