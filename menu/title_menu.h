// The title menu: a modal loop of its own frames. Returns after a level has
// been loaded (from the dialog, or with R or N once a level was played) or
// while E is held; "Beenden" and a close request end the game.
// Called at start-up, after each result banner, and by HandleKeys on Esc.
#pragma once

#include <string>

#include "menu/play_on.h"
#include "platform/draw/canvas.h"
#include "platform/file_dialog.h"
#include "platform/frame_loop.h"
#include "platform/game_sound.h"
#include "platform/keys_and_pointer.h"

namespace kolvane {

// What the menu reaches: the level it loads, the record its dialog's first
// offer reads, its frames, the keys and the pointer, the dialog and the
// click's sound. No timer: the clock goes on while the menu is up. The shell
// makes it from the whole game (shell/game_parts.h).
struct TitleMenuParts {
  LevelInPlay level;
  const std::string& progressFolder;
  FrameLoop& frames;
  Canvas& canvas;
  KeysAndPointer& input;
  FileDialog& dialog;
  GameSound& sound;
};

void RunTitleMenu(const TitleMenuParts& menu);

}  // namespace kolvane
