#include "platform/host/event_queue.h"

#include <algorithm>

#include "platform/event_codes.h"

namespace kolvane {

bool EventQueue::KeptOneByOne(int code) {
  return code == kCloseRequest || code == kLeftButtonDown || code == kRightButtonDown ||
         code == kLeftButtonUpEvent || code == kRightButtonUpEvent;
}

void EventQueue::Push(int code) {
  if (code == 0) return;  // 0 means "nothing waits"; it can never be queued
  if (policy_ == EventQueuePolicy::kMergeNoise && !KeptOneByOne(code)) {
    // The newer event stands for both: moving it to the back keeps it after
    // any click that came between them.
    const auto waiting = std::find(events_.begin(), events_.end(), code);
    if (waiting != events_.end()) events_.erase(waiting);
  }
  events_.push_back(code);
}

int EventQueue::Pop() {
  if (events_.empty()) return 0;
  const int code = events_.front();
  events_.pop_front();
  return code;
}

}  // namespace kolvane
