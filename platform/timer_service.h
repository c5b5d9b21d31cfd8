// Periodic timers that call back on a thread of their own. ThreadTimerService
// (thread_timer_service.h) is the real one; DrivenTimerService
// (driven_timer_service.h) ticks only when a test or a scripted host says so.
#pragma once

#include <functional>

namespace kolvane {

inline constexpr int kTimerCount = 16;  // ids 0..15

// A timer's number: a type of its own, so a period or a count cannot be
// passed for it. TimerId{n} names timer n.
enum class TimerId : int {};
constexpr int TimerIndex(TimerId id) {
  return static_cast<int>(id);
}

using TickCallback = std::function<void()>;

class TimerService {
 public:
  virtual ~TimerService() = default;
  // Starts timer id with the period in ms; the first tick comes one full
  // period after the start, then on fixed deadlines start + k * period.
  // Starting a running id stops it first. Returns 1, or 0 for an id > 15.
  virtual int StartTickTimer(TimerId id, int periodMs, TickCallback callback) = 0;
  // Returns 1 if the id had been started, else 0. Once it returns, no tick of
  // that id is in progress and none begins until the next start.
  virtual int StopTickTimer(TimerId id) = 0;
  // Stops every timer; nothing ticks afterwards.
  virtual void Shutdown() = 0;
};

}  // namespace kolvane
