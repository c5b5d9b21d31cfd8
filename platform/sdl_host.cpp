// Placeholder until the SDL host lands: there is never a display.
#include "platform/sdl_host.h"

#include "platform/scripted_host.h"

namespace kolvane {

std::unique_ptr<Host> MakeSdlHost() {
  auto host = std::make_unique<ScriptedHost>();
  host->windowFails = true;
  return host;
}

}  // namespace kolvane
