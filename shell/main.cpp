// The program's entry point: the game on the real desktop.
#include <memory>

#include "platform/host/dialog_folder.h"
#include "platform/host/quit_signals.h"
#include "platform/host/sdl_host.h"
#include "platform/host/thread_timer_service.h"
#include "platform/platform.h"
#include "platform/text/font_face.h"
#include "progress/progress.h"
#include "shell/run_game.h"

int main() {
  kolvane::CatchQuitSignals();
  // A game that was killed could not remove its dialog's private folder.
  kolvane::RemoveDialogFoldersOfDeadGames();
  std::unique_ptr<kolvane::TimerService> timers = kolvane::MakeThreadTimerService();
  std::unique_ptr<kolvane::Host> host = kolvane::MakeSdlHost();
  kolvane::Platform platform(*host, *timers, kolvane::LoadFontFace);
  return kolvane::RunGame(platform, kolvane::ProgressFolder());
}
