// Reading a single-valued 32-bit X property (a window, a pid) off a window.
// Includes Xlib, so only the real-window tests' .cpp files include it; used by
// desktop_rig.cpp (the window manager's check window) and x_display.cpp (a
// window's _NET_WM_PID).
#pragma once

#include <X11/Xlib.h>

#include <optional>

namespace kolvane::e2e {

// The one 32-bit item of property `name` of type `type` on the window, or
// nothing when the window lacks it, has it with another type, or holds more
// or fewer than one item.
std::optional<unsigned long> ReadSingleItem32(Display* d, Window window, const char* name,
                                              Atom type);

}  // namespace kolvane::e2e
