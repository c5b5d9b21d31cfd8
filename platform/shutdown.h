// Ending the game. Shutdown stops every timer first, so no tick runs while
// anything else is released, then closes the window and unwinds to the entry
// point (RunGame), which returns exit code 0.
#pragma once

#include "platform/platform.h"

namespace kolvane {

// Thrown by Shutdown and caught only by RunGame.
struct GameExit {
  int exitCode = 0;
};

[[noreturn]] void Shutdown(Platform& platform);

}  // namespace kolvane
