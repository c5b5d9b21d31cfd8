// The window events waiting for the game, already translated to the game's
// codes. The SDL host pumps every system event into it and the game takes one
// per frame. Pointer motion arrives far faster than frames are drawn, so the
// queue keeps at most one event of each "noise" code (motion and anything the
// game ignores): a new one replaces the one waiting. Clicks and close requests
// are kept one by one, in order, so a click behind a burst of motion is
// reached within two polls.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/event_codes.h"

namespace kolvane {

// Codes the host reports besides those in platform/event_codes.h.
inline constexpr WindowEvent kOtherEvent{1};
inline constexpr WindowEvent kPointerMotion{512};
inline constexpr WindowEvent kLeftButtonUpEvent{514};
inline constexpr WindowEvent kRightButtonUpEvent{517};

// How the queue treats the noise codes. The game's host merges them; the
// click benchmark's yardstick keeps every event, oldest first, to show what
// the merging saves.
enum class EventQueuePolicy { kMergeNoise, kKeepEveryEvent };

class EventQueue {
 public:
  explicit EventQueue(EventQueuePolicy policy = EventQueuePolicy::kMergeNoise) : policy_(policy) {}

  // Appends the event; under kMergeNoise a waiting event of the same noise
  // code is dropped.
  void Push(WindowEvent code);
  // Removes and returns the oldest event, kNoEvent when none waits.
  WindowEvent Pop();
  bool Empty() const { return events_.empty(); }
  size_t Size() const { return events_.size(); }
  void Clear() { events_.clear(); }

  // True for codes the game acts on one by one (presses, releases, close).
  static bool KeptOneByOne(WindowEvent code);

 private:
  EventQueuePolicy policy_;
  std::deque<WindowEvent> events_;
};

}  // namespace kolvane
