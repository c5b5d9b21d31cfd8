/*
 * Effects travel as one-byte cues: Queue pushes them into the sender's ring, and Mix drains every
 * ring, gives each cue a voice and sums the voices into the output. Only Mix and Forget touch the
 * voices, which is why the two must not overlap.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <chrono>

namespace kolvane {

void Mixer::Queue(SoundId id, SoundSender from) {
  if (Muted()) return;
  queues_[static_cast<size_t>(from)].Push(static_cast<uint8_t>(id));
}

void Mixer::Start(SoundId id) {
  const std::vector<int16_t>& samples = bank_.samples[static_cast<size_t>(SoundIndex(id))];
  if (samples.empty()) return;
  // A free voice, else the one with the least left to play.
  Voice* chosen = &voices_[0];
  size_t leastLeft = SIZE_MAX;
  for (Voice& voice : voices_) {
    if (voice.samples == nullptr) {
      chosen = &voice;
      break;
    }
    const size_t left = voice.samples->size() - voice.at;
    if (left < leastLeft) leastLeft = left, chosen = &voice;
  }
  *chosen = {&samples, 0};
  // Stored before the count's release increment, so a reader that sees the new count through
  // Started also sees a start time at least this recent.
  lastStart_.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                   std::memory_order_relaxed);
  started_.fetch_add(1, std::memory_order_release);
}

void Mixer::Forget() {
  for (auto& queue : queues_) {
    uint8_t cue = 0;
    while (queue.Pop(cue)) {
    }
  }
  voices_.fill({});
}

void Mixer::Mix(int16_t* out, int frames) {
  const bool muted = Muted();
  for (auto& queue : queues_) {
    uint8_t cue = 0;
    while (queue.Pop(cue))
      if (!muted && cue < kSoundCount) Start(static_cast<SoundId>(cue));
  }
  // The rings were drained above even when muted, so unmuting does not replay old cues.
  if (muted) voices_.fill({});
  const auto count = static_cast<size_t>(frames);
  std::array<int32_t, 256> sums;
  for (size_t done = 0; done < count; done += sums.size()) {
    const size_t part = std::min(sums.size(), count - done);
    std::fill_n(sums.begin(), part, 0);
    for (Voice& voice : voices_) {
      if (voice.samples == nullptr) continue;
      const size_t take = std::min(part, voice.samples->size() - voice.at);
      const int16_t* from = voice.samples->data() + voice.at;
      for (size_t i = 0; i < take; ++i) sums[i] += from[i];
      voice.at += take;
      // Freed exactly at its end, so a busy voice has samples left.
      if (voice.at == voice.samples->size()) voice = {};
    }
    // Two voices at 20000 sum to 40000, scaled to 32500; three reach 48750 and clamp to 32767.
    for (size_t i = 0; i < part; ++i)
      out[done + i] = static_cast<int16_t>(
          std::clamp(sums[i] * kGainNumerator / kGainDenominator, -32768, 32767));
  }
}

}  // namespace kolvane
