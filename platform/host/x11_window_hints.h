// What the game tells an X11 window manager about its window, and what it
// reads from the X server's settings; kept apart from the host because the
// system window header drags Xlib's macros into whoever includes it. Called
// by the SDL host while the window is still hidden.
#pragma once

#include <string>

struct SDL_Window;

namespace kolvane {

// Asks the window manager to offer moving and closing only (_MOTIF_WM_HINTS):
// a fixed-size game window has no use for minimise, maximise, full screen or
// a sizing border. Does nothing for a window that is not on X11.
void OfferMoveAndCloseOnly(SDL_Window* window);

// The X server's resource database (what xrdb loaded, Xft.dpi among it).
// False for a window that is not on X11.
bool ReadX11Resources(SDL_Window* window, std::string& resources);

}  // namespace kolvane
