// The game's sound effects, one function each, built from the instruments of
// synth.h. Short and soft-edged: nothing above about 2 kHz carries much
// weight, and the loud ones (shot, hit, the fanfares) are the rare events.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/sound_id.h"

namespace sfxgen {

// The 16-bit samples of one effect.
std::vector<int16_t> MakeSound(kolvane::SoundId id);

}  // namespace sfxgen
