#include "platform/host/video_driver_choice.h"

#include <cstdlib>

namespace kolvane {

namespace {

bool Names(const std::string& list, const char* driver) {
  return list.find(driver) != std::string::npos;
}

std::string EnvOf(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

VideoDriverChoice ChooseVideoDriver(const DesktopEnvironment& desktop,
                                    const std::function<bool()>& hasSeat) {
  const std::string& player = desktop.videoDriver;
  // A driver of the player's own that is neither X11 nor Wayland (a
  // framebuffer console, a test's dummy driver) is none of our business.
  if (!player.empty() && !Names(player, "x11") && !Names(player, "wayland"))
    return {player, false, {}};
  if (!desktop.display.empty()) return {"x11", true, {}};
  const bool wantsWayland = !desktop.waylandDisplay.empty() || Names(player, "wayland");
  if (!wantsWayland) return {"x11", true, {}};  // fails with SDL's reason
  if (hasSeat()) return {"wayland", true, {}};
  return {{}, true, "the Wayland compositor offers no input seat (no keyboard or mouse)"};
}

DesktopEnvironment ReadDesktopEnvironment() {
  return {EnvOf("DISPLAY"), EnvOf("WAYLAND_DISPLAY"), EnvOf("SDL_VIDEODRIVER")};
}

}  // namespace kolvane
