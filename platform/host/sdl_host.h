// The real host on SDL2, with the open-file dialog on GTK 3.
#pragma once

#include <memory>

#include "platform/host.h"

namespace kolvane {

std::unique_ptr<Host> MakeSdlHost();

}  // namespace kolvane
