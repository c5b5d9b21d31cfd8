// The game's sound effects: what the game asks to hear, and the file each is
// kept in under sfx/. The sound generator (tools/sfxgen) writes the files
// from the same table, so a new effect is one line here and one voice there.
#pragma once

#include <array>
#include <cstdint>

namespace kolvane {

enum class SoundId : uint8_t {
  kArrowLaid,
  kArrowTurned,
  kArrowRemoved,
  kStepGrass,
  kStepForest,
  kBlocked,
  kCannonShot,
  kHit,
  kTimeTick,
  kWin,
  kLoss,
  kMenuClick,
  kPauseOn,
  kPauseOff,
};
inline constexpr int kSoundCount = 14;

// The sample format of every effect file and of the mixer: 16-bit signed
// mono at 22,050 Hz, which keeps each effect a few kilobytes and leaves
// nothing shrill above the 11 kHz the format can hold.
inline constexpr int kSoundRate = 22050;

inline constexpr std::array<const char*, kSoundCount> kSoundFiles{
    "sfx/pfeil_gelegt.wav", "sfx/pfeil_gedreht.wav", "sfx/pfeil_entfernt.wav",
    "sfx/schritt_gras.wav", "sfx/schritt_wald.wav",  "sfx/blockiert.wav",
    "sfx/kanone.wav",       "sfx/treffer.wav",       "sfx/zeit_tick.wav",
    "sfx/gewonnen.wav",     "sfx/verloren.wav",      "sfx/menue_klick.wav",
    "sfx/pause_an.wav",     "sfx/pause_aus.wav",
};

constexpr int SoundIndex(SoundId id) {
  return static_cast<int>(id);
}

}  // namespace kolvane
