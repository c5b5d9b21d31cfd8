#include "platform/shutdown.h"

namespace kolvane {

void Shutdown(Platform& platform) {
  platform.ShutdownTimers();  // from here on no tick is under way
  platform.CloseWindow();
  platform.CloseAllDataFiles();
  throw GameExit{0};
}

void Platform::Shutdown() {
  kolvane::Shutdown(*this);
}

}  // namespace kolvane
