#include "platform/host/sdl_window_id.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <unistd.h>

#include "platform/host/dialog_runner.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace kolvane {

unsigned long X11WindowIdOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (window == nullptr) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
#else
  (void)window;
  return 0;
#endif
}

DialogParent DialogParentOf(SDL_Window* window) {
  DialogParent parent;
  if (window == nullptr) return parent;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return parent;
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (info.subsystem == SDL_SYSWM_WAYLAND) parent.system = WindowSystem::kWayland;
#endif
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) {
    const char* name = XDisplayString(info.info.x11.display);
    parent.x11Display = name != nullptr ? name : "";
    parent.x11Window = static_cast<unsigned long>(info.info.x11.window);
  }
#endif
  return parent;
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The window that _NET_SUPPORTING_WM_CHECK on `owner` names, or 0.
Window CheckWindowOf(Display* display, Window owner, Atom check) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window named = 0;
  if (XGetWindowProperty(display, owner, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    named = *reinterpret_cast<Window*>(data);
  }
  if (data != nullptr) XFree(data);
  return named;
}

}  // namespace
#endif

// An EWMH window manager names a window of its own on the root window, and
// that window names itself; a stale name left by a manager that has quit
// does not name itself (or no longer exists).
bool MayGetFrame(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return false;  // no client ever named the atom
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const Window manager = CheckWindowOf(display, DefaultRootWindow(display), check);
  const bool alive = manager != 0 && CheckWindowOf(display, manager, check) == manager;
  XSync(display, False);
  XSetErrorHandler(previous);
  return alive;
#else
  (void)window;
  return true;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Xlib ends the process if this returns. Little may run on the way out: the
// clock's thread may hold clockLock, and anything that still talks to the
// display would only come back here. So one write(), the open dialog's
// helper and private folder removed (no lock, no display), and _exit().
int LostDisplay(Display*) {
  static constexpr char kLine[] = "kolvane: lost the connection to the display\n";
  const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
  (void)written;
  EndOpenDialogNow();
  _exit(1);
}

}  // namespace
#endif

void EndGameOnLostDisplay() {
#if defined(SDL_VIDEO_DRIVER_X11)
  XSetIOErrorHandler(LostDisplay);
#endif
}

}  // namespace kolvane
