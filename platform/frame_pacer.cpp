#include "platform/frame_pacer.h"

#include <thread>

namespace kolvane {

namespace {
// Sleeps wake up late by up to about a millisecond on a busy system; the
// rest of the wait is spun.
constexpr auto kSpinMargin = std::chrono::microseconds(1500);
}  // namespace

void FramePacer::WaitForNextFrame() {
  if (!first_) {
    const Clock::time_point due = last_ + kMinInterval;
    if (Clock::now() + kSpinMargin < due) std::this_thread::sleep_until(due - kSpinMargin);
    while (Clock::now() <= due) std::this_thread::yield();
  }
  first_ = false;
  last_ = Clock::now();
}

}  // namespace kolvane
