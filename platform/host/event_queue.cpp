#include "platform/host/event_queue.h"

#include <algorithm>

namespace kolvane {

bool EventQueue::KeptOneByOne(WindowEvent code) {
  return code == kCloseRequest || code == kLeftButtonDown || code == kRightButtonDown ||
         code == kLeftButtonUpEvent || code == kRightButtonUpEvent;
}

void EventQueue::Push(WindowEvent code) {
  if (code == kNoEvent) return;  // it means "nothing waits"; it can never be queued
  if (policy_ == EventQueuePolicy::kKeepEveryEvent) {
    events_.push_back(code);
    return;
  }
  // The player or the system wants the game to end: nothing they did before
  // may keep it waiting, so the close is held apart and handed out first.
  if (code == kCloseRequest) {
    closeWaiting_ = true;
    return;
  }
  if (!KeptOneByOne(code)) {
    // The newer event stands for both: moving it to the back keeps it after
    // any click that came between them.
    const auto waiting = std::find(events_.begin(), events_.end(), code);
    if (waiting != events_.end()) events_.erase(waiting);
  }
  events_.push_back(code);
  if (KeptOneByOne(code)) DropOldestButtonEventBeyondTheBound();
}

// The queue holds at most a few noise events besides the buttons, so the
// oldest button event is found near the front.
void EventQueue::DropOldestButtonEventBeyondTheBound() {
  ++buttonsWaiting_;
  if (buttonsWaiting_ <= kMaxWaitingButtonEvents) return;
  events_.erase(std::find_if(events_.begin(), events_.end(), KeptOneByOne));
  --buttonsWaiting_;
}

WindowEvent EventQueue::Pop() {
  if (closeWaiting_) {
    closeWaiting_ = false;
    return kCloseRequest;
  }
  if (events_.empty()) return kNoEvent;
  const WindowEvent code = events_.front();
  events_.pop_front();
  if (policy_ == EventQueuePolicy::kMergeNoise && KeptOneByOne(code)) --buttonsWaiting_;
  return code;
}

}  // namespace kolvane
