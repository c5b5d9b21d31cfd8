// Which of SDL's video drivers the game may use on this desktop. Decided
// before SDL starts its video, because SDL 2.26's Wayland driver crashes in
// its mouse set-up on a compositor that offers no input seat (it dereferences
// the seat it never got). Called by the SDL host (sdl_host.cpp).
#pragma once

#include <functional>
#include <string>

namespace kolvane {

// What the environment says about the desktop; empty strings for unset.
struct DesktopEnvironment {
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string videoDriver;     // SDL_VIDEODRIVER, the player's own choice
};

struct VideoDriverChoice {
  // SDL's driver list to use; empty when the game cannot open a window.
  std::string drivers;
  // True when the list must win over SDL_VIDEODRIVER.
  bool overridesPlayer = false;
  // Why no driver can be used, when `drivers` is empty.
  std::string reason;
};

// X11 whenever DISPLAY is set (also under Xwayland, so that the file dialog
// opens on the same window system as the game window); native Wayland only
// without DISPLAY and only when the compositor offers a seat (`hasSeat` is
// asked only then); a player's SDL_VIDEODRIVER that names neither is kept.
VideoDriverChoice ChooseVideoDriver(const DesktopEnvironment& desktop,
                                    const std::function<bool()>& hasSeat);

// The environment of this process.
DesktopEnvironment ReadDesktopEnvironment();

}  // namespace kolvane
