#include "platform/host/frame_pacer.h"

#include <thread>

namespace kolvane {

// No spinning: a sleep until a steady-clock time point wakes up about 0.1 ms
// late on Linux, which costs a frame nothing visible, whereas spinning the last
// moment of every frame costs a good share of a core at 60 frames a second.
// The loop only guards the rare wake-up that comes exactly on time, since the
// interval must be exceeded, not just reached.
void FramePacer::WaitForNextFrame() {
  if (!first_) {
    const Clock::time_point due = last_ + kMinInterval;
    while (Clock::now() <= due) std::this_thread::sleep_until(due + kOvershoot);
  }
  first_ = false;
  last_ = Clock::now();
}

}  // namespace kolvane
