/*
 * Reaches past SDL to the X11 display and window behind an SDL window, to set the window's Motif
 * hints property or to read the server's resource string. Both functions go through X11Of first.
 * On another video system, or in a build without SDL's X11 driver, nothing is touched.
 */
#include "platform/host/x11_window_hints.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace kolvane {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The Motif hints as window managers read them: five 32-bit fields.
struct MotifHints {
  // Xlib takes format 32 property data as an array of longs, even where a long has 64 bits, so
  // these fields must not become uint32_t.
  unsigned long flags, functions, decorations;
  long inputMode;
  unsigned long status;
};
constexpr unsigned long kHasFunctions = 1, kHasDecorations = 2;
constexpr unsigned long kFunctionMove = 4, kFunctionClose = 32;
constexpr unsigned long kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16;

bool X11Of(SDL_Window* window, Display*& display, Window& id) {
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  // SDL checks this version before it fills in the rest, so it has to be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return false;
  display = info.info.x11.display;
  id = info.info.x11.window;
  return true;
}

}  // namespace
#endif

void OfferMoveAndCloseOnly(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window id = 0;
  if (!X11Of(window, display, id)) return;
  // A border, the title bar and its window menu; no minimise or maximise box.
  MotifHints hints{kHasFunctions | kHasDecorations, kFunctionMove | kFunctionClose,
                   kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
  const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, id, atom, atom, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&hints), 5);
  // Xlib only queues the request; flushing sends it without waiting for later traffic.
  XFlush(display);
#else
  (void)window;
#endif
}

bool ReadX11Resources(SDL_Window* window, std::string& resources) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window id = 0;
  if (!X11Of(window, display, id)) return false;
  const char* database = XResourceManagerString(display);
  // A server with no resources loaded gives null, which counts as success with an empty string.
  resources = database != nullptr ? database : "";
  return true;
#else
  (void)window, (void)resources;
  return false;
#endif
}

}  // namespace kolvane
