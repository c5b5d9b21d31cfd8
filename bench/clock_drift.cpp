// The periodic timer's accuracy: the real timer service ticking every
// 100 ms for 600 ticks, side by side (concurrently) with its yardstick, a
// thread that loops sleep_for(period) and then ticks. Both call the game's
// own ClockTick on a state of their own, as the game's clock does.
//
// Lateness of tick k is its time minus (start + k * period). Drift is the
// lateness of the last tick minus that of the first; jitter is the 99th
// percentile of all latenesses. A timer on fixed deadlines has no drift; a
// sleep loop adds each wake-up's overshoot to the next deadline.
//
// Usage: kolvane_bench_clock [period_ms ticks]   (defaults 100 600)
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/bench_stats.h"
#include "platform/host/thread_timer_service.h"
#include "sim/convoy_clock.h"

namespace kolvane::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr TimerId kTimerId{1};
constexpr int kDefaultPeriodMs = 100;
constexpr int kDefaultTicks = 600;

// A state the ticks can count down for the whole run without ending a game.
void PrepareState(GameState& state) {
  state.timeLeft = 1'000'000;
  state.health = 3;
}

// Tick times of one clock, written by its own thread only.
struct TickLog {
  Clock::time_point start;
  std::vector<Clock::time_point> ticks;
  GameState state;
  int wanted = 0;

  void Record() {
    if (static_cast<int>(ticks.size()) >= wanted) return;
    ticks.push_back(Clock::now());
    ClockTick(state);
  }
  std::vector<double> LatenessMs(int periodMs) const {
    std::vector<double> late;
    for (size_t k = 0; k < ticks.size(); ++k) {
      const auto due = start + std::chrono::milliseconds(periodMs * static_cast<int>(k + 1));
      late.push_back(std::chrono::duration<double, std::milli>(ticks[k] - due).count());
    }
    return late;
  }
};

double Drift(const std::vector<double>& lateness) {
  return lateness.empty() ? 0.0 : lateness.back() - lateness.front();
}

// The real timer: ticks until the log is full, then stopped.
void RunTimerService(TickLog& log, int periodMs) {
  std::unique_ptr<TimerService> timers = MakeThreadTimerService();
  std::mutex doneLock;
  std::condition_variable doneSignal;
  std::atomic<bool> done{false};
  log.start = Clock::now();
  timers->StartTickTimer(kTimerId, periodMs, [&] {
    log.Record();
    if (static_cast<int>(log.ticks.size()) >= log.wanted && !done.exchange(true)) {
      std::lock_guard<std::mutex> lock(doneLock);
      doneSignal.notify_one();
    }
  });
  // A service that never ticks must not hang the benchmark.
  const auto deadline = log.start + std::chrono::milliseconds(periodMs * (log.wanted + 20));
  std::unique_lock<std::mutex> lock(doneLock);
  doneSignal.wait_until(lock, deadline, [&] { return done.load(); });
  lock.unlock();
  timers->StopTickTimer(kTimerId);
  timers->Shutdown();
}

void RunSleepLoop(TickLog& log, int periodMs) {
  log.start = Clock::now();
  for (int k = 0; k < log.wanted; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
    log.Record();
  }
}

}  // namespace

}  // namespace kolvane::bench

int main(int argc, char** argv) {
  using namespace kolvane::bench;
  const int periodMs = argc > 2 ? std::atoi(argv[1]) : kDefaultPeriodMs;
  const int ticks = argc > 2 ? std::atoi(argv[2]) : kDefaultTicks;
  TickLog timer, sleeper;
  timer.wanted = sleeper.wanted = ticks;
  timer.ticks.reserve(static_cast<size_t>(ticks));
  sleeper.ticks.reserve(static_cast<size_t>(ticks));
  PrepareState(timer.state);
  PrepareState(sleeper.state);

  std::thread peer([&] { RunSleepLoop(sleeper, periodMs); });
  RunTimerService(timer, periodMs);
  peer.join();

  if (static_cast<int>(timer.ticks.size()) < ticks) {
    std::fprintf(stderr, "clock: the timer service ticked %zu of %d times\n", timer.ticks.size(),
                 ticks);
    return 1;
  }
  const std::vector<double> late = timer.LatenessMs(periodMs);
  const std::vector<double> peerLate = sleeper.LatenessMs(periodMs);
  std::printf("clock: %d ticks of %d ms; timer last tick %.3f ms late, sleep loop %.3f ms late\n",
              ticks, periodMs, late.back(), peerLate.back());
  PrintResult("clock_drift_ms", Drift(late));
  PrintResult("clock_jitter_p99_ms", Percentile(late, 99));
  PrintResult("clock_drift_ms_peer", Drift(peerLate));
  PrintResult("clock_jitter_p99_ms_peer", Percentile(peerLate, 99));
  return 0;
}
