/*
 * Gets the native window id through SDL's window-manager query.
 */
#include "platform/sdl_window_id.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace kolvane {

unsigned long X11WindowIdOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (window == nullptr) return 0;
  SDL_SysWMinfo info;
  // SDL checks this version to learn the struct layout the caller was built with, so it must be
  // set before the query.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
#else
  (void)window;
  return 0;
#endif
}

}  // namespace kolvane
