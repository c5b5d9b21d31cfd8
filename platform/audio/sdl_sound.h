// The game's sound on the desktop: SDL's audio device (PipeWire, PulseAudio
// or ALSA, as SDL finds them) fed by the mixer from SDL's audio callback.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/audio/mixer.h"
#include "platform/audio/sound_out.h"

namespace kolvane {

class SdlSound : public SoundOut {
 public:
  // Loads the effects at once; the device opens at the first Service, that
  // is at the first frame the game presents, so a game without a window
  // never touches the audio and says nothing about it.
  explicit SdlSound(SoundBank bank);
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void Play(SoundId id, SoundSender from) override { mixer_.Queue(id, from); }
  void SetMuted(bool muted) override { mixer_.SetMuted(muted); }
  // Opens the device the first time. Without an audio driver, a device or a
  // sound server the game stays silent, says so in one "kolvane:" line and
  // goes on; a device that goes away mid-game is noticed here, and another
  // is tried every few seconds. Never waits for the device.
  void Service() override;

  // For the tests and the benchmarks: whether a device plays, and what the
  // mixer has started.
  bool DeviceOpen() const { return device_ != 0; }
  const Mixer& mixer() const { return mixer_; }

 private:
  using Clock = std::chrono::steady_clock;
  void Open();
  void SayOnce(const char* why);

  SoundBank bank_;
  Mixer mixer_;
  bool tried_ = false, started_ = false, said_ = false;
  uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 while none is open
  Clock::time_point lastTry_{}, lastCheck_{};
};

// The effects from the game's data folders on the default device. Called
// by main.
std::unique_ptr<SoundOut> MakeSdlSound();

}  // namespace kolvane
