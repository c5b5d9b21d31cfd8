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

  explicit RecordingSound(const ScriptedHost& host) : host_(host) {}

  void Play(SoundId id, SoundSender from) override {
    const std::lock_guard<std::mutex> lock(lock_);
    if (!muted_) heard_.push_back({host_.presents, id, from});
  }
  void SetMuted(bool muted) override {
    const std::lock_guard<std::mutex> lock(lock_);
    muted_ = muted;
  }

  std::vector<Heard> heard() const {
    const std::lock_guard<std::mutex> lock(lock_);
    return heard_;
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
  bool muted_ = false;
};

}  // namespace kolvane
