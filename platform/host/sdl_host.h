// The real host on SDL2; the open-file dialog runs in its helper program
// (platform/dialog/, started by dialog_runner.h).
#pragma once

#include <memory>

#include "platform/host.h"
#include "platform/host/event_queue.h"

namespace kolvane {

// The game's host merges pointer motion and other noise in its event queue
// (event_queue.h); the click benchmark also makes one that keeps every event.
std::unique_ptr<Host> MakeSdlHost(EventQueuePolicy policy = EventQueuePolicy::kMergeNoise);

}  // namespace kolvane
