// Showing the game's frame in an SDL window: no renderer, no texture, no
// OpenGL. Only the frame's damage since the previous present is copied and
// sent to the display. On X11 the server keeps the frame, shows it and
// enlarges it on a scaled desktop, and moves it across when the view
// scrolled (server_scaled_present.h); elsewhere the frame goes through the
// window's own surface, scaled here when it must be. Used by the SDL host
// (sdl_host.cpp).
#pragma once

#include <string>
#include <vector>

#include "platform/draw/frame_damage.h"
#include "platform/draw/pixel_buffer.h"
#include "platform/host/frame_upload.h"
#include "platform/host/server_scaled_present.h"

struct SDL_Window;
struct SDL_Surface;

namespace kolvane {

struct WindowSurface {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // as of the last present; SDL may replace it
  // Set when what the display shows may no longer be what the frame was at
  // the last present (a new surface, an exposed window): the next present
  // sends the whole frame, whatever its damage.
  bool sendEverything = true;
  std::vector<DamageRect> send;  // frame rectangles, reused from present to present
  // The desktop's scale: each frame pixel is shown as a scale x scale block.
  int scale = 1;
  PixelBuffer staging;         // the scaled frame, for a surface of another format
  ServerScalingHandle server;  // set when the X server keeps and shows the frame
};

// Sets up presenting a `width` x `height` frame into the window, scaled by
// `scale`, and shows it black. False, with SDL's reason, when the window
// offers no surface.
bool OpenWindowSurface(SDL_Window* window, int width, int height, int scale, WindowSurface& screen,
                       std::string& error);

// Copies the frame 1:1, or scaled by `scale` (top-left, clipped to the
// window), inside the damage rectangles, and sends those; without damage
// the whole frame. Empty damage sends nothing at all. After a move
// (Canvas::Moved), the server moves what it shows and only what came after
// is sent; without the server the damage is.
void ShowFrame(WindowSurface& screen, const PixelBuffer& frame,
               const std::vector<DamageRect>* damage = nullptr, const FrameMove* move = nullptr);

// Waits until the window shows what was sent: the X server's present does
// not wait for it to be drawn (ShowScaledRects). For tests and benchmarks
// that look at the window or time a present until drawn.
void WaitUntilShown(WindowSurface& screen);

}  // namespace kolvane
