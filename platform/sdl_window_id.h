// The X11 id of an SDL window, kept apart because the system window header
// drags Xlib's macros (None, Bool, Status ...) into whoever includes it.
#pragma once

struct SDL_Window;

namespace kolvane {

// The window's X11 id, or 0 when it is not an X11 window (Wayland, KMS).
unsigned long X11WindowIdOf(SDL_Window* window);

}  // namespace kolvane
