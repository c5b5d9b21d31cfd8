// The real periodic timers: one service thread that calls each timer's
// callback on fixed deadlines (start + k * period).
#pragma once

#include <memory>

#include "platform/timer_service.h"

namespace kolvane {

std::unique_ptr<TimerService> MakeThreadTimerService();

}  // namespace kolvane
