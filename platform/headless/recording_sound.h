// The scripted host's sound: plays nothing and writes down every effect the
// game asked for, with the number of frames presented before it, so a test
// can read the game's sounds as a deterministic list.
#pragma once

#include <mutex>
#include <vector>

#include "platform/audio/sound_out.h"
#include "platform/headless/scripted_host.h"

namespace kolvane {

class RecordingSound : public SoundOut {
 public:
  struct Heard {
    long frame;  // presents before the effect was asked for
    SoundId id;
    SoundSender from;
    bool operator==(const Heard&) const = default;
  };

  // The list keeps the first effects only, so a long scripted run (the
  // soak test's) does not grow without bound; `count` goes on counting.
  static constexpr size_t kKept = 1 << 14;

  explicit RecordingSound(const ScriptedHost& host) : host_(host) {}

  void Play(SoundId id, SoundSender from) override {
    const std::lock_guard<std::mutex> lock(lock_);
    if (muted_) return;
    ++count_;
    if (heard_.size() < kKept) heard_.push_back({host_.presents, id, from});
  }
  void SetMuted(bool muted) override {
    const std::lock_guard<std::mutex> lock(lock_);
    muted_ = muted;
  }

  std::vector<Heard> heard() const {
    const std::lock_guard<std::mutex> lock(lock_);
    return heard_;
  }
  long count() const {
    const std::lock_guard<std::mutex> lock(lock_);
    return count_;
  }
  bool muted() const {
    const std::lock_guard<std::mutex> lock(lock_);
    return muted_;
  }

 private:
  const ScriptedHost& host_;
  // A test double may lock: tests that run the real threaded timer send from
  // its thread too.
  mutable std::mutex lock_;
  std::vector<Heard> heard_;
  long count_ = 0;
  bool muted_ = false;
};

}  // namespace kolvane
