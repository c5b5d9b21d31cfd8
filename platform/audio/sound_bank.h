// Loading the effects named in sound_id.h from the game's data folders.
#pragma once

#include <string>

#include "platform/audio/mixer.h"

namespace kolvane {

// Reads every effect file found through GamePath. A file missing, truncated,
// of another format or over the budget leaves its effect silent and gets one
// "kolvane:" line on stderr; the rest play. Called once at start-up by the
// SDL sound, and by tests and the benchmarks.
SoundBank LoadSoundBank();

// The same from an explicit folder holding sfx/, for tests.
SoundBank LoadSoundBankFrom(const std::string& root);

}  // namespace kolvane
