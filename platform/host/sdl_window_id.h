// The X11 id of an SDL window and what the X server says about window
// managers, kept apart because the system window header
// drags Xlib's macros (None, Bool, Status ...) into whoever includes it.
#pragma once

#include "platform/dialog/dialog_launch.h"

struct SDL_Window;

namespace kolvane {

// The window's X11 id, or 0 when it is not an X11 window (Wayland, KMS).
unsigned long X11WindowIdOf(SDL_Window* window);

// The window system the window is on, and on X11 its display's name and
// window id, for the open-file dialog. A window SDL cannot describe counts
// as X11 with no parent. Called by the SDL host before it shows the dialog.
DialogParent DialogParentOf(SDL_Window* window);

// False only when the window is on an X11 display where no window manager
// that follows the EWMH conventions runs: no one will then put a frame around
// the window or report one. Called by the SDL host before it waits for that
// report.
bool MayGetFrame(SDL_Window* window);

// From now on a lost connection to the X server (the server ended, the
// session closed) ends the game at once with exit code 1 and the one line
// "kolvane: lost the connection to the display" on stderr, in whatever state
// it is, an open dialog's helper and its private folder removed first
// (dialog_runner.h). Xlib's own handler would say it in its own words, and a library's
// handler installed over it might say nothing at all. Called by the SDL host
// once video has started.
void EndGameOnLostDisplay();

}  // namespace kolvane
