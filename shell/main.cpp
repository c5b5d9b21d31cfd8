// The program's entry point: the game on the real desktop.
#include <memory>

#include "platform/platform.h"
#include "platform/sdl_host.h"
#include "platform/thread_timer_service.h"
#include "shell/run_game.h"

int main() {
  std::unique_ptr<kolvane::TimerService> timers = kolvane::MakeThreadTimerService();
  std::unique_ptr<kolvane::Host> host = kolvane::MakeSdlHost();
  kolvane::Platform platform(*host, *timers);
  return kolvane::RunGame(platform);
}
