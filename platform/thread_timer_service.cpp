// Placeholder until the threaded timer lands.
#include "platform/thread_timer_service.h"

#include "platform/driven_timer_service.h"

namespace kolvane {

std::unique_ptr<TimerService> MakeThreadTimerService() {
  return std::make_unique<DrivenTimerService>();
}

}  // namespace kolvane
