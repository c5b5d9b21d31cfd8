// Whether the real platform pieces are built in yet. While the drawing core or
// the threaded timer is still a placeholder, tests that need the real one say
// so and skip instead of failing for a reason that is not theirs.
#pragma once

#include <memory>

#include "platform/canvas.h"
#include "platform/driven_timer_service.h"
#include "platform/thread_timer_service.h"

namespace kolvane::testing {

// The placeholder canvas makes no sprites at all.
inline bool DrawingCoreBuilt() {
  Canvas canvas;
  canvas.MakeSprite(1, 1, 1);
  return canvas.SpriteExists(1);
}

// The placeholder timer factory hands out the virtual clock, which never
// ticks on its own.
inline bool ThreadTimerBuilt() {
  auto timers = MakeThreadTimerService();
  return dynamic_cast<DrivenTimerService*>(timers.get()) == nullptr;
}

}  // namespace kolvane::testing
