// The game's sound on the desktop: SDL's audio device (PipeWire, PulseAudio
// or ALSA, as SDL finds them) fed by the mixer from SDL's audio callback.
#pragma once

#include <memory>

#include "platform/audio/sound_out.h"

namespace kolvane {

// Loads the effects and opens the default output device. Without an audio
// driver, a device or a sound server the game stays silent, says so in one
// "kolvane:" line and goes on; a device that goes away mid-game is noticed
// by Service, and another is tried every few seconds. Called by main.
std::unique_ptr<SoundOut> MakeSdlSound();

}  // namespace kolvane
