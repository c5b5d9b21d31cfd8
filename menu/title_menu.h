// The title menu: a modal loop of its own frames. Returns after a level has
// been loaded (from the dialog, or with R or N once a level was played) or
// while E is held; "Beenden" and a close request end the game.
// Called at start-up, after each result banner, and by HandleKeys on Esc.
#pragma once

#include "core/game.h"
#include "platform/platform.h"

namespace kolvane {

void RunTitleMenu(Game& game);

}  // namespace kolvane
