/*
 * Filters the drivers SDL offers down to those whose server or device node answers now, keeping
 * their order, and joins the names with commas.
 */
#include "platform/audio/audio_driver_choice.h"

namespace kolvane {

std::string ChooseAudioDrivers(const std::vector<std::string>& available,
                               const std::string& runtimeDir, bool pulseServerNamed,
                               const std::function<bool(const std::string&)>& exists) {
  const auto inRuntime = [&](const char* socket) {
    // Without the emptiness test, an unset runtime folder would probe "/pulse/native" at the
    // filesystem root.
    return !runtimeDir.empty() && exists(runtimeDir + socket);
  };
  std::string list;
  for (const std::string& driver : available) {
    bool worth = false;
    if (driver == "pulseaudio") worth = pulseServerNamed || inRuntime("/pulse/native");
    if (driver == "pipewire") worth = inRuntime("/pipewire-0");
    if (driver == "alsa") worth = exists("/dev/snd");
    if (driver == "dsp") worth = exists("/dev/dsp");
    if (!worth) continue;
    if (!list.empty()) list += ',';
    list += driver;
  }
  return list;
}

}  // namespace kolvane
