// The mixer: the effects' samples, the voices playing them and the queues the
// game's threads send effects through. Mix runs in the audio callback; it
// takes no lock and allocates nothing, so the audio thread never waits for
// the game and the game never waits for it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/audio/cue_ring.h"
#include "platform/audio/sound_out.h"

namespace kolvane {

// The samples of every effect; an empty one stays silent. Filled before the
// mixer starts and never changed while it runs.
struct SoundBank {
  std::array<std::vector<int16_t>, kSoundCount> samples;
};

class Mixer {
 public:
  // Effects sounding at once; a further one takes the place of the one
  // nearest its end.
  static constexpr int kVoices = 8;
  // Sums of several loud effects would clip; this share of the sum is
  // played, then clamped.
  static constexpr int kGainNumerator = 13, kGainDenominator = 16;

  explicit Mixer(const SoundBank& bank) : bank_(bank) {}

  // From the sender's one thread. Drops the effect when muted or when the
  // queue is full (64 effects unplayed means the audio has stopped).
  void Queue(SoundId id, SoundSender from);
  void SetMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
  bool Muted() const { return muted_.load(std::memory_order_relaxed); }

  // Audio thread: writes `frames` mono samples, starting the effects queued
  // since the last call at the first of them.
  void Mix(int16_t* out, int frames);

  // Forgets what is queued and playing. Only while no callback runs (no
  // device open): the caller is then the queues' one reader. Called before a
  // device opens, so effects asked for while there was none are not all
  // heard at once.
  void Forget();

  // Effects started by Mix so far, and when the last of them was (steady
  // clock, nanoseconds): the benchmarks' latency figure.
  long Started() const { return started_.load(std::memory_order_acquire); }
  int64_t LastStartNanos() const { return lastStart_.load(std::memory_order_acquire); }

 private:
  struct Voice {
    const std::vector<int16_t>* samples = nullptr;  // null: the voice is free
    size_t at = 0;
  };
  void Start(SoundId id);

  const SoundBank& bank_;
  std::array<CueRing<uint8_t, 64>, kSoundSenders> queues_;
  std::array<Voice, kVoices> voices_{};
  std::atomic<bool> muted_{false};
  std::atomic<int64_t> lastStart_{0};
  std::atomic<long> started_{0};
};

}  // namespace kolvane
