/*
 * Puts a frame on the window by one of two routes, chosen when the window is opened: through the X
 * server's kept copy, or through SDL's window surface. Either way the damage is first reduced to
 * frame rectangles in `screen.send`, then those pixels are copied or converted, then the display
 * is told about them. A pending `sendEverything` overrides the damage and is cleared only once a
 * present has gone through. OpenWindowSurface must succeed first; until then ShowFrame returns at
 * once.
 */
#include "platform/host/window_surface.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/host/frame_scale.h"

namespace kolvane {

namespace {

// A surface whose pixels are not 0x00RRGGBB words (SDL's RGB888, the usual
// 24-bit X display) takes each rectangle converted by SDL.
void ConvertRects(const PixelBuffer& from, SDL_Surface& surface,
                  const std::vector<DamageRect>& rects) {
  const int bytes = surface.format->BytesPerPixel;
  for (const DamageRect& r : rects) {
    // Clipped to both pictures, so neither is read or written past its right or bottom edge: with
    // a surface 640 wide, columns 600 to 700 become 600 to 640, and a rectangle starting at 650 is
    // skipped. Left and top are taken to be non-negative.
    const int right = std::min({r.right, from.width, surface.w});
    const int bottom = std::min({r.bottom, from.height, surface.h});
    if (r.left >= right || r.top >= bottom) continue;
    SDL_ConvertPixels(right - r.left, bottom - r.top, SDL_PIXELFORMAT_RGB888,
                      from.Row(r.top) + r.left, from.width * 4, surface.format->format,
                      static_cast<uint8_t*>(surface.pixels) + int64_t{r.top} * surface.pitch +
                          int64_t{r.left} * bytes,
                      surface.pitch);
  }
}

// The frame rectangles where they land on the window.
std::vector<DamageRect> OnWindow(const std::vector<DamageRect>& rects, int factor) {
  // Right and bottom are exclusive, so plain multiplication keeps neighbours touching: at factor
  // 2, {10, 20, 30, 40} becomes {20, 40, 60, 80}.
  std::vector<DamageRect> scaled;
  scaled.reserve(rects.size());
  for (const DamageRect& r : rects)
    scaled.push_back(
        DamageRect{r.left * factor, r.top * factor, r.right * factor, r.bottom * factor});
  return scaled;
}

// The scaled picture for a surface that is not 0x00RRGGBB, converted where
// it changed.
void ConvertScaled(WindowSurface& screen, const PixelBuffer& frame, SDL_Surface& surface) {
  const int factor = screen.scale;
  // Allocated at the first use and again only when the scaled size changes. Outside the current
  // rectangles it may hold old pixels, which is harmless because only those rectangles are read
  // back below.
  if (screen.staging.width != frame.width * factor ||
      screen.staging.height != frame.height * factor)
    screen.staging = PixelBuffer(frame.width * factor, frame.height * factor);
  const WindowPixels staging{reinterpret_cast<uint8_t*>(screen.staging.pixels.data()),
                             static_cast<int64_t>(screen.staging.width) * 4, screen.staging.width,
                             screen.staging.height};
  ScaleRects(frame, staging, factor, screen.send);
  ConvertRects(screen.staging, surface, OnWindow(screen.send, factor));
}

void SendRects(const WindowSurface& screen) {
  std::vector<SDL_Rect> rects;
  rects.reserve(screen.send.size());
  for (const DamageRect& r : OnWindow(screen.send, screen.scale))
    rects.push_back(SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
  SDL_UpdateWindowSurfaceRects(screen.window, rects.data(), static_cast<int>(rects.size()));
}

// The server keeps the frame as last sent in its pixmap, so only the damage
// is copied into the shared memory and shown by the server; after a move,
// what the server keeps is moved across and only what came after is sent.
void ShowByServer(WindowSurface& screen, const PixelBuffer& frame,
                  const std::vector<DamageRect>* damage, const FrameMove* move) {
  const WindowPixels shared = ServerFramePixels(*screen.server);
  const int width = std::min(frame.width, shared.width);
  const int height = std::min(frame.height, shared.height);
  // A move builds on what the server already holds, so it is used only when that is current. With
  // a full send pending or no damage list, the whole frame goes out below instead.
  if (move != nullptr && damage != nullptr && !screen.sendEverything) {
    const WindowPixels after = MoveServerFrame(*screen.server, move->dx, move->dy);
    // With dy = -16 on 600 rows, row y comes from y + 16, so rows 584 to 599 have no source and
    // must be covered by `after`. The request goes out even if this list is empty, since the move
    // itself changed the picture.
    RectsToSend(&move->after, false, width, height, screen.send);
    CopyRects(frame, after, screen.send);
    ShowWholeFrameWith(*screen.server, screen.send);
    return;
  }
  RectsToSend(damage, screen.sendEverything, width, height, screen.send);
  if (screen.send.empty()) return;
  CopyRects(frame, shared, screen.send);
  ShowScaledRects(*screen.server, screen.send);
  screen.sendEverything = false;
}

}  // namespace

bool OpenWindowSurface(SDL_Window* window, int width, int height, int scale, WindowSurface& screen,
                       std::string& error) {
  // Drops any earlier server present and makes the first ShowFrame send the whole frame.
  screen = WindowSurface{};
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) {
    error = window != nullptr ? SDL_GetError() : "no window";
    return false;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window);
  screen.window = window;
  screen.surface = surface;
  screen.scale = std::max(scale, 1);
  // A null handle is no failure: ShowFrame then takes the surface route.
  screen.server = OpenServerScaling(window, width, height, screen.scale);
  return true;
}

void WaitUntilShown(WindowSurface& screen) {
  if (screen.server) WaitUntilDrawn(*screen.server);
}

void ShowFrame(WindowSurface& screen, const PixelBuffer& frame,
               const std::vector<DamageRect>* damage, const FrameMove* move) {
  if (screen.window == nullptr || frame.Empty()) return;
  if (screen.server) {
    ShowByServer(screen, frame, damage, move);
    return;
  }
  // Nothing to send is nothing to ask SDL for, not even the surface.
  if (damage != nullptr && damage->empty() && !screen.sendEverything) return;
  SDL_Surface* surface = SDL_GetWindowSurface(screen.window);
  if (surface == nullptr) return;
  // The damage only describes changes since the last present, and a replaced surface never
  // received the pixels before them.
  if (surface != screen.surface) screen.sendEverything = true;
  screen.surface = surface;
  const int factor = screen.scale;
  const WindowPixels pixels{static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w,
                            surface->h};
  // The limits are in frame pixels, as the rectangles are; scaling to window pixels comes later.
  RectsToSend(damage, screen.sendEverything, ScaledColumns(frame, pixels, factor),
              ScaledRows(frame, pixels, factor), screen.send);
  if (screen.send.empty()) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const bool scaled = factor > 1;
  // Only this format can take the frame's words directly; others need SDL's conversion, by way of
  // the staging picture when scaled.
  if (surface->format->format == SDL_PIXELFORMAT_RGB888) {
    if (scaled) {
      ScaleRects(frame, pixels, factor, screen.send);
    } else {
      CopyRects(frame, pixels, screen.send);
    }
  } else if (scaled) {
    ConvertScaled(screen, frame, *surface);
  } else {
    ConvertRects(frame, *surface, screen.send);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SendRects(screen);
  screen.sendEverything = false;
}

}  // namespace kolvane
