// The real host on SDL2; the open-file dialog runs in its helper program
// (platform/dialog/, started by dialog_runner.h).
#pragma once

#include <memory>

#include "platform/host.h"

namespace kolvane {

std::unique_ptr<Host> MakeSdlHost();

}  // namespace kolvane
