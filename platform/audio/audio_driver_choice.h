// Which of SDL's audio drivers the game lets SDL try, when the player has not
// named one in SDL_AUDIODRIVER. SDL on its own tries ALSA on a machine
// without a sound card, or PipeWire without a PipeWire server, and their
// libraries then print screens of errors of their own; the game tries only
// the drivers whose server or device is there, so a silent machine gets the
// game's one line and nothing else.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kolvane {

// The comma-separated list for SDL's SDL_AUDIODRIVER hint, in SDL's own
// order of `available` (SDL_GetAudioDriver): PulseAudio only with its socket
// in the runtime folder or a server named in PULSE_SERVER (without a server
// its client would leave a folder in the player's ~/.config), PipeWire only
// with its socket, ALSA only with /dev/snd, OSS only with /dev/dsp, and no
// other (the disk and dummy drivers are for tests). `exists` answers for
// paths; `runtimeDir` is XDG_RUNTIME_DIR. Empty when no driver is worth
// trying. Called by the SDL sound and by tests.
std::string ChooseAudioDrivers(const std::vector<std::string>& available,
                               const std::string& runtimeDir, bool pulseServerNamed,
                               const std::function<bool(const std::string&)>& exists);

}  // namespace kolvane
