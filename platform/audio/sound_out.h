// What the game asks of the sound: play an effect, be quiet. The platform
// gives the game one SoundOut: the SDL one on the desktop (sdl_sound.h), a
// recording one on the scripted host (platform/headless/recording_sound.h),
// or none at all. No library type crosses this header.
#pragma once

#include <cstdint>

#include "platform/audio/sound_id.h"

namespace kolvane {

// Which thread asks: each sender has its own queue to the audio, so the two
// never contend and neither waits for the other.
enum class SoundSender : uint8_t { kMainThread, kClockThread };
inline constexpr int kSoundSenders = 2;

class SoundOut {
 public:
  virtual ~SoundOut() = default;
  // Starts the effect soon; returns at once whatever the device does. Each
  // sender calls only from its own one thread.
  virtual void Play(SoundId id, SoundSender from) = 0;
  // Muted: effects asked for are dropped and those playing stop. Main thread.
  virtual void SetMuted(bool muted) = 0;
  // Main thread, once a frame: a chance to notice a lost device and to try
  // another one now and then. Never waits.
  virtual void Service() {}
};

// Silence: what a platform without sound plays through.
class NoSound : public SoundOut {
 public:
  void Play(SoundId, SoundSender) override {}
  void SetMuted(bool) override {}
};

}  // namespace kolvane
