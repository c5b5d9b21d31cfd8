// The window events waiting for the game, already translated to the game's
// codes. The SDL host pumps every system event into it and the game takes one
// per frame. Pointer motion arrives far faster than frames are drawn, so the
// queue keeps at most one event of each "noise" code (motion and anything the
// game ignores): a new one replaces the one waiting. Presses and releases are
// kept one by one, in order, so a click behind a burst of motion is reached
// within two polls; but no more than kMaxWaitingButtonEvents of them wait, the
// oldest going first, so that a storm of clicks can neither hold the game
// minutes behind the player nor grow its memory. A close request is never
// queued behind anything: the next poll returns it.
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

// Presses and releases that may wait at once: about half a second of frames'
// worth of clicks, more than any player makes ahead of the game.
inline constexpr size_t kMaxWaitingButtonEvents = 64;

// How the queue treats the noise codes. The game's host merges them; the
// click benchmark's yardstick keeps every event, oldest first, to show what
// the merging saves.
enum class EventQueuePolicy { kMergeNoise, kKeepEveryEvent };

class EventQueue {
 public:
  explicit EventQueue(EventQueuePolicy policy = EventQueuePolicy::kMergeNoise) : policy_(policy) {}

  // Appends the event. Under kMergeNoise a waiting event of the same noise
  // code is dropped, a press or release beyond the bound drops the oldest
  // one waiting, and close requests merge into one that jumps the queue.
  void Push(WindowEvent code);
  // Removes and returns a waiting close request first, else the oldest
  // event; kNoEvent when none waits.
  WindowEvent Pop();
  bool Empty() const { return events_.empty() && !closeWaiting_; }
  size_t Size() const { return events_.size() + (closeWaiting_ ? 1 : 0); }
  void Clear() {
    events_.clear();
    closeWaiting_ = false;
    buttonsWaiting_ = 0;
  }

  // True for codes the game acts on one by one (presses, releases, close).
  static bool KeptOneByOne(WindowEvent code);

 private:
  void DropOldestButtonEventBeyondTheBound();

  EventQueuePolicy policy_;
  std::deque<WindowEvent> events_;
  bool closeWaiting_ = false;
  size_t buttonsWaiting_ = 0;  // presses and releases in events_ (kMergeNoise)
};

}  // namespace kolvane
