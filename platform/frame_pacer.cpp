#include "platform/frame_pacer.h"

#include <thread>

namespace kolvane {

namespace {
// A sleep until a steady-clock time point wakes up about 0.1 ms late on an
// idle Linux system; only that last moment is spun. A longer margin costs a
// good share of a core at 60 frames a second.
constexpr auto kSpinMargin = std::chrono::microseconds(200);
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
