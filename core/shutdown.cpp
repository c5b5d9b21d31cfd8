#include "core/shutdown.h"

namespace kolvane {

void Shutdown(Game& game) {
  game.pf.ShutdownTimers();  // from here on no tick is under way
  game.pf.CloseWindow();
  game.pf.CloseAllDataFiles();
  throw GameExit{0};
}

}  // namespace kolvane
