// Asks the Wayland compositor whether it offers an input seat, without SDL.
// Called by the SDL host before SDL's Wayland driver starts (see
// video_driver_choice.h for why).
#pragma once

namespace kolvane {

// True when the compositor named by WAYLAND_DISPLAY (or the default one)
// answers and announces a wl_seat; false when it offers none or cannot be
// reached.
bool WaylandCompositorHasSeat();

}  // namespace kolvane
