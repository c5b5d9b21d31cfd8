// Paces presented frames: at most one per 1/61 s (the game's 60 frames per
// second, timed as 60 + 1 so that a display refreshing at 60 Hz is never
// waited on twice). Used by the SDL host before each present.
#pragma once

#include <chrono>

namespace kolvane {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kMinInterval =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 61.0));
  // Sleeps aim this far past the due time, so that "more than" holds on waking.
  static constexpr Clock::duration kOvershoot = std::chrono::microseconds(1);

  // Returns once more than kMinInterval has passed since the previous call
  // returned; the first call returns at once. Sleeps the whole wait.
  void WaitForNextFrame();

 private:
  Clock::time_point last_{};
  bool first_ = true;
};

}  // namespace kolvane
