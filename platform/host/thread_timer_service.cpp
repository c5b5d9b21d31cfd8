// One service thread runs every timer. It sleeps on a condition variable until
// the earliest deadline (steady clock) or until a start, stop or shutdown
// wakes it. Linux timers and condition-variable waits already run at the
// kernel's high resolution, so unlike some systems there is no system timer
// resolution to raise at start-up or restore at shutdown.
#include "platform/host/thread_timer_service.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace kolvane {

namespace {

using Clock = std::chrono::steady_clock;

bool ValidId(TimerId id) {
  return TimerIndex(id) >= 0 && TimerIndex(id) < kTimerCount;
}

struct Timer {
  bool running = false;
  Clock::time_point start;
  Clock::duration period{};
  Clock::time_point nextDue;
  // Shared so the service thread can call it with the mutex released while a
  // stop or restart replaces it.
  std::shared_ptr<TickCallback> callback;
};

class ThreadTimerService final : public TimerService {
 public:
  ThreadTimerService() : thread_([this] { Run(); }) {}
  ~ThreadTimerService() override { Shutdown(); }

  int StartTickTimer(TimerId id, int periodMs, TickCallback callback) override;
  int StopTickTimer(TimerId id) override;
  void Shutdown() override;

 private:
  void Run();
  // The running timer with the earliest deadline, or -1.
  int EarliestDue() const;
  void Tick(std::unique_lock<std::mutex>& lock, int id);
  bool StopLocked(std::unique_lock<std::mutex>& lock, int id);
  bool OnServiceThread() const { return std::this_thread::get_id() == thread_.get_id(); }

  std::mutex mutex_;
  std::condition_variable wake_;      // the schedule changed
  std::condition_variable tickDone_;  // a callback returned
  std::array<Timer, kTimerCount> timers_{};
  int ticking_ = -1;  // id whose callback runs now
  bool shutDown_ = false;
  std::thread thread_;  // last member: it starts once everything else exists
};

int ThreadTimerService::StartTickTimer(TimerId id, int periodMs, TickCallback callback) {
  if (!ValidId(id) || periodMs <= 0 || !callback) return 0;
  std::unique_lock<std::mutex> lock(mutex_);
  if (shutDown_) return 0;
  StopLocked(lock, TimerIndex(id));
  Timer& timer = timers_[static_cast<size_t>(TimerIndex(id))];
  timer.running = true;
  timer.start = Clock::now();
  timer.period = std::chrono::milliseconds(periodMs);
  timer.nextDue = timer.start + timer.period;
  timer.callback = std::make_shared<TickCallback>(std::move(callback));
  wake_.notify_all();
  return 1;
}

int ThreadTimerService::StopTickTimer(TimerId id) {
  if (!ValidId(id)) return 0;
  std::unique_lock<std::mutex> lock(mutex_);
  return StopLocked(lock, TimerIndex(id)) ? 1 : 0;
}

// Marks the timer stopped, then waits until its callback, if one runs, has
// returned. The wait releases the mutex, so the callback may meanwhile block
// on a lock of the caller's or start and stop timers itself. From inside the
// callback there is nothing to wait for: the tick in progress is the caller.
bool ThreadTimerService::StopLocked(std::unique_lock<std::mutex>& lock, int id) {
  Timer& timer = timers_[static_cast<size_t>(id)];
  const bool wasRunning = timer.running;
  timer.running = false;
  timer.callback.reset();
  if (!OnServiceThread()) tickDone_.wait(lock, [&] { return ticking_ != id; });
  wake_.notify_all();
  return wasRunning;
}

void ThreadTimerService::Shutdown() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    for (int id = 0; id < kTimerCount; ++id) StopLocked(lock, id);
    shutDown_ = true;
    wake_.notify_all();
  }
  // From a callback the thread cannot join itself; the destructor, run by the
  // owner on another thread, joins it then.
  if (!OnServiceThread() && thread_.joinable()) thread_.join();
}

int ThreadTimerService::EarliestDue() const {
  int earliest = -1;
  for (int id = 0; id < kTimerCount; ++id) {
    const Timer& timer = timers_[static_cast<size_t>(id)];
    if (timer.running && (earliest < 0 || timer.nextDue < timers_[earliest].nextDue)) earliest = id;
  }
  return earliest;
}

void ThreadTimerService::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!shutDown_) {
    const int id = EarliestDue();
    if (id < 0) {
      wake_.wait(lock);
    } else if (Clock::now() < timers_[static_cast<size_t>(id)].nextDue) {
      wake_.wait_until(lock, timers_[static_cast<size_t>(id)].nextDue);
    } else {
      Tick(lock, id);
    }
    // Every wake-up recomputes the schedule: the timers may have changed.
  }
}

void ThreadTimerService::Tick(std::unique_lock<std::mutex>& lock, int id) {
  Timer& timer = timers_[static_cast<size_t>(id)];
  timer.nextDue = NextTickDeadline(timer.start, timer.period, Clock::now());
  std::shared_ptr<TickCallback> callback = timer.callback;
  ticking_ = id;
  lock.unlock();
  (*callback)();
  callback.reset();  // a stopped timer's callback dies here, outside the mutex
  lock.lock();
  ticking_ = -1;
  tickDone_.notify_all();
}

}  // namespace

Clock::time_point NextTickDeadline(Clock::time_point start, Clock::duration period,
                                   Clock::time_point now) {
  const auto periods = (now - start) / period + 1;
  return start + periods * period;
}

std::unique_ptr<TimerService> MakeThreadTimerService() {
  return std::make_unique<ThreadTimerService>();
}

}  // namespace kolvane
