// The game from start-up to shutdown: start-up, the title menu, the play
// loop. main() runs it on the SDL host; tests run it on the scripted host.
#pragma once

#include <string>

#include "core/game.h"
#include "platform/platform.h"

namespace kolvane {

inline constexpr int kExitCannotOpenWindow = 1;
// The timer that runs the convoy's clock (ClockTick), started and stopped here.
inline constexpr TimerId kClockTimer{1};

// Runs the whole game on the platform and returns the process's exit code:
// 0 after Shutdown, 1 when the window or screen cannot be opened. Won levels
// are recorded in progressFolder (progress/progress.h); empty keeps none.
int RunGame(Platform& platform, const std::string& progressFolder = {});

// Start-up after the state exists: fonts, window, loading screen, menu,
// playfield pictures, level. Returns false when the window cannot be opened.
bool StartUp(Game& game);
// One pass of the play loop.
void PlayFrame(Game& game);
// The outcome test of a frame, fields read under clockLock.
Outcome TestOutcome(GameState& state);

}  // namespace kolvane
