// The threaded tick timers: when ticks come, where they run, and what a stop
// guarantees while a tick is in progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/host/thread_timer_service.h"

namespace kolvane {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Collects the times of ticks; the test waits until it has enough of them.
class TickLog {
 public:
  void Record() {
    std::lock_guard<std::mutex> lock(mutex_);
    times_.push_back(Clock::now());
    changed_.notify_all();
  }
  // Waits for n ticks; false after a generous safety limit.
  bool WaitFor(size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return times_.size() >= n; });
  }
  std::vector<Clock::time_point> Times() {
    std::lock_guard<std::mutex> lock(mutex_);
    return times_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Clock::time_point> times_;
};

// A one-shot gate a callback can wait on.
struct Latch {
  std::promise<void> opened;
  std::shared_future<void> gate = opened.get_future().share();
  void Open() { opened.set_value(); }
  void Wait() const { gate.wait(); }
};

TEST(ThreadTimer, FirstTickComesOnePeriodAfterTheStartOnAnotherThread) {
  auto timers = MakeThreadTimerService();
  TickLog log;
  std::atomic<bool> onCallerThread{false};
  const auto caller = std::this_thread::get_id();
  const Clock::time_point before = Clock::now();
  ASSERT_EQ(timers->StartTickTimer(TimerId{3}, 60,
                                   [&] {
                                     if (std::this_thread::get_id() == caller)
                                       onCallerThread = true;
                                     log.Record();
                                   }),
            1);
  ASSERT_TRUE(log.WaitFor(1));
  EXPECT_GE(log.Times()[0] - before, milliseconds(60));
  EXPECT_FALSE(onCallerThread);
  EXPECT_EQ(timers->StopTickTimer(TimerId{3}), 1);
}

TEST(ThreadTimer, RefusesIdsOutsideZeroToFifteen) {
  auto timers = MakeThreadTimerService();
  for (int id : {16, 17, 1000, -1}) {
    EXPECT_EQ(timers->StartTickTimer(TimerId{id}, 10, [] {}), 0) << "id " << id;
    EXPECT_EQ(timers->StopTickTimer(TimerId{id}), 0) << "id " << id;
  }
  EXPECT_EQ(timers->StartTickTimer(TimerId{0}, 1000, [] {}), 1);
  EXPECT_EQ(timers->StartTickTimer(TimerId{15}, 1000, [] {}), 1);
}

TEST(ThreadTimer, StopTellsWhetherTheIdHadBeenStarted) {
  auto timers = MakeThreadTimerService();
  EXPECT_EQ(timers->StopTickTimer(TimerId{1}), 0);  // never started
  ASSERT_EQ(timers->StartTickTimer(TimerId{1}, 1000, [] {}), 1);
  EXPECT_EQ(timers->StopTickTimer(TimerId{2}), 0);  // another id is running
  EXPECT_EQ(timers->StopTickTimer(TimerId{1}), 1);
  EXPECT_EQ(timers->StopTickTimer(TimerId{1}), 0);  // already stopped
}

TEST(ThreadTimer, StopWaitsForTheTickInProgressAndNoneBeginsAfterIt) {
  auto timers = MakeThreadTimerService();
  Latch entered, release;
  std::atomic<int> ticks{0};
  std::atomic<bool> callbackFinished{false};
  timers->StartTickTimer(TimerId{1}, 10, [&] {
    if (ticks++ == 0) {
      entered.Open();
      release.Wait();
      callbackFinished = true;
    }
  });
  entered.Wait();
  std::atomic<bool> finishedWhenStopReturned{false};
  std::thread stopper([&] {
    timers->StopTickTimer(TimerId{1});
    finishedWhenStopReturned = callbackFinished.load();
  });
  // Gives a stop that does not wait the time to return early.
  std::this_thread::sleep_for(milliseconds(50));
  release.Open();
  stopper.join();
  EXPECT_TRUE(finishedWhenStopReturned);
  const int ticksAtStop = ticks;
  std::this_thread::sleep_for(milliseconds(50));  // five more periods
  EXPECT_EQ(ticks, ticksAtStop);
}

// The game's clock takes the game's lock in its tick while the main thread,
// not holding that lock, stops the clock: neither may wait for the other.
TEST(ThreadTimer, StopDoesNotHoldALockTheTickNeeds) {
  auto timers = MakeThreadTimerService();
  std::mutex gameLock;
  Latch entered;
  std::atomic<int> ticks{0};
  std::unique_lock<std::mutex> heldByMain(gameLock);
  timers->StartTickTimer(TimerId{1}, 10, [&] {
    if (ticks++ == 0) entered.Open();
    std::lock_guard<std::mutex> lock(gameLock);
  });
  entered.Wait();  // the tick now waits for gameLock
  auto stop = std::async(std::launch::async, [&] { return timers->StopTickTimer(TimerId{1}); });
  std::this_thread::sleep_for(milliseconds(20));
  heldByMain.unlock();  // as the main thread does before it stops the clock
  ASSERT_EQ(stop.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(stop.get(), 1);
}

TEST(ThreadTimer, StopFromInsideTheCallbackReturnsWithoutWaitingForItself) {
  auto timers = MakeThreadTimerService();
  std::promise<int> stopped;
  std::atomic<int> ticks{0};
  timers->StartTickTimer(TimerId{5}, 10, [&] {
    if (ticks++ == 0) stopped.set_value(timers->StopTickTimer(TimerId{5}));
  });
  auto result = stopped.get_future();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(result.get(), 1);
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_EQ(ticks, 1);
}

TEST(ThreadTimer, RestartBeginsAFullPeriod) {
  auto timers = MakeThreadTimerService();
  TickLog log;
  timers->StartTickTimer(TimerId{1}, 100, [&] { log.Record(); });
  std::this_thread::sleep_for(milliseconds(60));
  const Clock::time_point restart = Clock::now();
  ASSERT_EQ(timers->StartTickTimer(TimerId{1}, 100, [&] { log.Record(); }), 1);
  ASSERT_TRUE(log.WaitFor(1));
  // The first timer would have ticked 40 ms after the restart.
  EXPECT_GE(log.Times()[0] - restart, milliseconds(100));
}

// The deadline a tick schedules, by when the tick begins: counted from the
// start, never from the tick before.
TEST(TickDeadline, IsTheFirstMultipleOfThePeriodAfterTheTickBegins) {
  const Clock::time_point start{std::chrono::seconds(1000)};
  const milliseconds period(10);
  struct Case {
    const char* name;
    Clock::duration begins;  // after the start
    Clock::duration next;    // after the start
  };
  const Case cases[] = {
      {.name = "at the start", .begins = milliseconds(0), .next = milliseconds(10)},
      {.name = "just before the first deadline",
       .begins = milliseconds(10) - std::chrono::nanoseconds(1),
       .next = milliseconds(10)},
      {.name = "on the first deadline", .begins = milliseconds(10), .next = milliseconds(20)},
      {.name = "3 ms late", .begins = milliseconds(13), .next = milliseconds(20)},
      {.name = "two and a half periods late", .begins = milliseconds(45), .next = milliseconds(50)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextTickDeadline(start, period, start + c.begins), start + c.next) << c.name;
  }
}

// The service thread's schedule on simulated time: it wakes at each deadline,
// or at once when the callback before ran past it, schedules the next deadline
// as the tick begins (NextTickDeadline) and then runs the callback, which
// takes callbackTime(k) for tick k. Returns when the ticks began.
std::vector<Clock::time_point> SimulatedTicks(Clock::time_point start, milliseconds period,
                                              int ticks, Clock::duration (*callbackTime)(int)) {
  std::vector<Clock::time_point> begun;
  Clock::time_point now = start;
  Clock::time_point due = start + period;
  for (int k = 0; k < ticks; ++k) {
    now = std::max(now, due);
    begun.push_back(now);
    due = NextTickDeadline(start, period, now);
    now += callbackTime(k);
  }
  return begun;
}

// Every tick is due at start + k * period, however long the callbacks take
// (up to a period). A timer that counted each period from the end of the
// previous callback would be 49 * 3 ms late by the 50th tick.
TEST(TickDeadline, CallbacksShorterThanAPeriodDoNotMakeTheTicksDrift) {
  const Clock::time_point start{std::chrono::seconds(1000)};
  Clock::duration (*const durations[])(int) = {
      [](int) -> Clock::duration { return milliseconds(0); },
      [](int) -> Clock::duration { return milliseconds(3); },
      [](int) -> Clock::duration { return milliseconds(10); },
      [](int k) -> Clock::duration { return milliseconds(k % 11); },
  };
  for (size_t d = 0; d < std::size(durations); ++d) {
    const std::vector<Clock::time_point> ticks =
        SimulatedTicks(start, milliseconds(10), 50, durations[d]);
    for (size_t k = 0; k < ticks.size(); ++k) {
      EXPECT_EQ(ticks[k], start + milliseconds(10) * static_cast<int>(k + 1))
          << "callback time " << d << ", tick " << k;
    }
  }
}

// A callback that runs over several periods is followed by one late tick,
// then the ticks are back on their deadlines; the missed ones are not made up.
TEST(TickDeadline, ALongCallbackIsFollowedByOneLateTickNotABurst) {
  const Clock::time_point start{std::chrono::seconds(1000)};
  const std::vector<Clock::time_point> ticks = SimulatedTicks(
      start, milliseconds(10), 4,
      [](int k) -> Clock::duration { return k == 0 ? milliseconds(45) : milliseconds(1); });
  const std::vector<Clock::time_point> expected = {
      start + milliseconds(10), start + milliseconds(55), start + milliseconds(60),
      start + milliseconds(70)};
  EXPECT_EQ(ticks, expected);
}

// After a tick that ran over several periods the timer catches up with one
// tick, not with a burst of all the missed ones.
TEST(ThreadTimer, MissedTicksAreSkippedNotBurst) {
  auto timers = MakeThreadTimerService();
  TickLog log;
  const Clock::time_point start = Clock::now();
  std::atomic<int> ticks{0};
  timers->StartTickTimer(TimerId{4}, 10, [&] {
    log.Record();
    if (ticks++ == 0) std::this_thread::sleep_until(start + milliseconds(55));
  });
  ASSERT_TRUE(log.WaitFor(4));
  timers->StopTickTimer(TimerId{4});
  int beforeSixtyMs = 0;
  for (const Clock::time_point tick : log.Times()) beforeSixtyMs += tick < start + milliseconds(60);
  // The first tick and one late tick; 20, 30, 40 and 50 ms are not made up.
  EXPECT_LE(beforeSixtyMs, 2);
}

TEST(ThreadTimer, ShutdownStopsEveryTimerAndRefusesNewOnes) {
  auto timers = MakeThreadTimerService();
  std::atomic<int> ticks{0};
  for (int id = 0; id < 4; ++id) timers->StartTickTimer(TimerId{id}, 5, [&] { ++ticks; });
  timers->Shutdown();
  const int ticksAtShutdown = ticks;
  EXPECT_EQ(timers->StartTickTimer(TimerId{1}, 5, [&] { ++ticks; }), 0);
  std::this_thread::sleep_for(milliseconds(30));
  EXPECT_EQ(ticks, ticksAtShutdown);
  EXPECT_EQ(timers->StopTickTimer(TimerId{0}), 0);
}

}  // namespace
}  // namespace kolvane
