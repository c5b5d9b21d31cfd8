// The narrow parts each room below the shell is handed, made from the whole
// game: start-up and the play loop hand them out through these, and so do the
// tests and the level tool where they drive a room's procedures themselves.
#pragma once

#include "controls/controls.h"
#include "core/game.h"
#include "menu/play_on.h"
#include "menu/title_menu.h"
#include "platform/platform.h"

namespace kolvane {

LevelInPlay LevelOf(Game& game);
TitleMenuParts TitleMenuOf(Game& game);

// What the play keys start, on the whole game: R the level again, Esc the
// title menu.
class PlayKeysOnGame final : public PlayKeyActions {
 public:
  explicit PlayKeysOnGame(Game& game) : game_(game) {}
  void PlayAgain(bool keepArrows) override;
  void RunTitleMenu() override;

 private:
  Game& game_;
};

}  // namespace kolvane
