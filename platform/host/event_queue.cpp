#include "platform/host/event_queue.h"

#include <algorithm>

namespace kolvane {

bool EventQueue::KeptOneByOne(WindowEvent code) {
  return code == kCloseRequest || code == kLeftButtonDown || code == kRightButtonDown ||
         code == kLeftButtonUpEvent || code == kRightButtonUpEvent;
}

void EventQueue::Push(WindowEvent code) {
  if (code == kNoEvent) return;  // it means "nothing waits"; it can never be queued
  if (policy_ == EventQueuePolicy::kMergeNoise && !KeptOneByOne(code)) {
    // The newer event stands for both: moving it to the back keeps it after
    // any click that came between them.
    const auto waiting = std::find(events_.begin(), events_.end(), code);
    if (waiting != events_.end()) events_.erase(waiting);
  }
  events_.push_back(code);
}

WindowEvent EventQueue::Pop() {
  if (events_.empty()) return kNoEvent;
  const WindowEvent code = events_.front();
  events_.pop_front();
  return code;
}

}  // namespace kolvane
