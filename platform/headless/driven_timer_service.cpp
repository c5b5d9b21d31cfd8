/*
 * Time here is a number that only Advance moves, stepping from one deadline to the next and
 * calling back at each. Starting a timer counts its first deadline from that number. After
 * Shutdown further starts are refused.
 */
#include "platform/headless/driven_timer_service.h"

#include <utility>

namespace kolvane {

namespace {
bool ValidId(TimerId id) {
  return TimerIndex(id) >= 0 && TimerIndex(id) < kTimerCount;
}
}  // namespace

int DrivenTimerService::StartTickTimer(TimerId id, int periodMs, TickCallback callback) {
  if (!ValidId(id) || shutDown_) return 0;
  Timer& timer = timers_[static_cast<size_t>(TimerIndex(id))];
  // Without a positive period the deadline would never pass the target and Advance would loop
  // forever, so such a timer stays stopped.
  timer.running = periodMs > 0;
  timer.periodMs = periodMs;
  timer.nextDue = now_ + periodMs;
  timer.callback = std::move(callback);
  ++timer.starts;
  return 1;
}

int DrivenTimerService::StopTickTimer(TimerId id) {
  if (!ValidId(id)) return 0;
  Timer& timer = timers_[static_cast<size_t>(TimerIndex(id))];
  const bool wasStarted = timer.running;
  timer.running = false;
  return wasStarted ? 1 : 0;
}

void DrivenTimerService::Shutdown() {
  for (int id = 0; id < kTimerCount; ++id) StopTickTimer(TimerId{id});
  shutDown_ = true;
}

void DrivenTimerService::Advance(int64_t ms) {
  const int64_t target = now_ + (ms > 0 ? ms : 0);
  for (;;) {
    // The earliest due tick at or before the target; ties go to the lower id.
    Timer* next = nullptr;
    for (Timer& timer : timers_) {
      if (timer.running && timer.nextDue <= target &&
          (next == nullptr || timer.nextDue < next->nextDue))
        next = &timer;
    }
    if (next == nullptr) break;
    // The clock stands at the deadline during the callback, and the next deadline is set
    // beforehand so that a restart inside it is not overwritten. With period 10, Advance(25) from
    // 0 ticks at 10 and 20 and leaves 30 due.
    now_ = next->nextDue;
    next->nextDue += next->periodMs;
    TickCallback callback = next->callback;  // the callback may stop or restart its timer
    callback();
  }
  now_ = target;
}

bool DrivenTimerService::Running(TimerId id) const {
  return ValidId(id) && timers_[static_cast<size_t>(TimerIndex(id))].running;
}

int DrivenTimerService::Starts(TimerId id) const {
  return ValidId(id) ? timers_[static_cast<size_t>(TimerIndex(id))].starts : 0;
}

}  // namespace kolvane
