/*
 * Presents frames along one of two paths, chosen once when the window is opened. With a server
 * scaling handle, changed rows go to shared memory and the X server enlarges them; without one,
 * the frame is written into SDL's window surface and sent from there. On both paths `bands`
 * carries the rows to send, while `shown` and `sendEveryRow` carry state from one present to the
 * next. OpenWindowSurface has to succeed first, because ShowFrame ignores a WindowSurface without
 * a window.
 */
#include "platform/host/window_surface.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/host/frame_scale.h"

namespace kolvane {

namespace {

// A surface whose pixels are not 0x00RRGGBB words (SDL's RGB888, the usual
// 24-bit X display) is converted whole by SDL and sent whole.
void ConvertWhole(WindowSurface& screen, const PixelBuffer& frame, SDL_Surface& surface) {
  // Whatever exceeds the surface is clipped: of an 800 x 600 frame on a 640 x 480 surface the
  // top-left 640 x 480 is converted, while the source pitch stays 800 * 4 = 3200 bytes.
  const int width = std::min(frame.width, surface.w);
  const int height = std::min(frame.height, surface.h);
  if (width <= 0 || height <= 0) return;
  SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, frame.pixels.data(), frame.width * 4,
                    surface.format->format, surface.pixels, surface.pitch);
  screen.bands.assign(1, RowBand{0, height});
  screen.shown.clear();  // nothing to compare with: the next present sends everything too
}

// The scaled picture for a surface that is not 0x00RRGGBB, converted whole.
void ConvertScaled(WindowSurface& screen, const PixelBuffer& frame, SDL_Surface& surface) {
  const int factor = screen.scale;
  if (screen.staging.width != frame.width * factor ||
      screen.staging.height != frame.height * factor)
    screen.staging = PixelBuffer(frame.width * factor, frame.height * factor);
  const WindowPixels staging{reinterpret_cast<uint8_t*>(screen.staging.pixels.data()),
                             static_cast<int64_t>(screen.staging.width) * 4, screen.staging.width,
                             screen.staging.height};
  // Passing true scales every row, since ConvertWhole empties `shown` after each present and
  // replaces these bands with one of its own.
  ScaleChangedRows(frame, staging, factor, true, screen.shown, screen.bands);
  ConvertWhole(screen, screen.staging, surface);
}

void SendBands(WindowSurface& screen, int width) {
  if (screen.bands.empty()) return;
  std::vector<SDL_Rect> rects;
  rects.reserve(screen.bands.size());
  for (const RowBand& band : screen.bands)
    rects.push_back(SDL_Rect{0, band.first, width, band.count});
  SDL_UpdateWindowSurfaceRects(screen.window, rects.data(), static_cast<int>(rects.size()));
}

// The server keeps the frame as last sent in its pixmap, so only changed
// frame rows are copied into the shared memory and enlarged by the server.
void ShowByServer(WindowSurface& screen, const PixelBuffer& frame,
                  const std::vector<uint8_t>* touched) {
  CopyChangedRows(frame, ServerFramePixels(*screen.server), screen.sendEveryRow, screen.shown,
                  screen.bands, touched);
  ShowScaledBands(*screen.server, screen.bands);
  screen.sendEveryRow = false;
}

}  // namespace

bool OpenWindowSurface(SDL_Window* window, int width, int height, int scale, WindowSurface& screen,
                       std::string& error) {
  // Resetting first leaves `window` null if the open fails, and sendEveryRow true if it succeeds.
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
  // Getting no handle is not a failure: ShowFrame then scales into the surface itself.
  if (screen.scale > 1) screen.server = OpenServerScaling(window, width, height, screen.scale);
  return true;
}

void ShowFrame(WindowSurface& screen, const PixelBuffer& frame,
               const std::vector<uint8_t>* touched) {
  if (screen.window == nullptr || frame.Empty()) return;
  if (screen.server) {
    ShowByServer(screen, frame, touched);
    return;
  }
  // Resizing the window invalidates its surface, and this call then returns a new one, so the
  // stored pointer serves for comparison and is not drawn through.
  SDL_Surface* surface = SDL_GetWindowSurface(screen.window);
  if (surface == nullptr) return;
  if (surface != screen.surface) screen.sendEveryRow = true;
  screen.surface = surface;
  // Leaving here keeps sendEveryRow set, so a new surface is still filled whole by the next
  // present that gets through.
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const bool scaled = screen.scale > 1;
  if (surface->format->format == SDL_PIXELFORMAT_RGB888) {
    const WindowPixels pixels{static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w,
                              surface->h};
    if (scaled) {
      ScaleChangedRows(frame, pixels, screen.scale, screen.sendEveryRow, screen.shown, screen.bands,
                       touched);
    } else {
      CopyChangedRows(frame, pixels, screen.sendEveryRow, screen.shown, screen.bands, touched);
    }
  } else if (scaled) {
    ConvertScaled(screen, frame, *surface);
  } else {
    ConvertWhole(screen, frame, *surface);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // The width is in surface pixels: 800 at scale 2 gives 1600, cut to the surface's own width when
  // that is smaller.
  SendBands(screen, std::min(frame.width * screen.scale, surface->w));
  screen.sendEveryRow = false;
}

}  // namespace kolvane
