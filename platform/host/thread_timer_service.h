// The real periodic timers: one service thread that calls each timer's
// callback on fixed deadlines (start + k * period).
#pragma once

#include <chrono>
#include <memory>

#include "platform/timer_service.h"

namespace kolvane {

std::unique_ptr<TimerService> MakeThreadTimerService();

// When a tick that begins at `now` schedules the next one: the first deadline
// start + k * period (k >= 1) after now. Deadlines are counted from the start,
// not from the previous tick, so slow callbacks do not make the timer drift;
// a tick more than a period late skips the ticks it missed instead of
// bursting them. The service thread calls it at each tick; it is a function
// of its arguments alone, so its schedule can be checked without waiting.
std::chrono::steady_clock::time_point NextTickDeadline(std::chrono::steady_clock::time_point start,
                                                       std::chrono::steady_clock::duration period,
                                                       std::chrono::steady_clock::time_point now);

}  // namespace kolvane
