// Timers on a virtual clock: nothing ticks until Advance() moves the clock
// past a deadline. The callbacks then run on the calling thread, in deadline
// order. Used by the scripted host and by tests that must be deterministic.
#pragma once

#include <array>
#include <cstdint>

#include "platform/timer_service.h"

namespace kolvane {

class DrivenTimerService : public TimerService {
 public:
  int StartTickTimer(TimerId id, int periodMs, TickCallback callback) override;
  int StopTickTimer(TimerId id) override;
  void Shutdown() override;

  // Moves the virtual clock on by ms, firing every tick that falls due.
  void Advance(int64_t ms);
  int64_t Now() const { return now_; }
  bool Running(TimerId id) const;
  int Starts(TimerId id) const;  // how often the id was started
  bool IsShutDown() const { return shutDown_; }

 private:
  struct Timer {
    bool running = false;
    int64_t periodMs = 0;
    int64_t nextDue = 0;
    TickCallback callback;
    int starts = 0;
  };
  std::array<Timer, kTimerCount> timers_{};
  int64_t now_ = 0;
  bool shutDown_ = false;
};

}  // namespace kolvane
