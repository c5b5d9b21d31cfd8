/*
 * Regroups one Game's members into the bundles that the level and menu procedures take, the
 * level's nested inside the title menu's.
 */
#include "shell/game_parts.h"

namespace kolvane {

LevelInPlay LevelOf(Game& game) {
  return {.state = game.state, .played = game.played, .files = game.pf.files()};
}

TitleMenuParts TitleMenuOf(Game& game) {
  Platform& pf = game.pf;
  return {.level = LevelOf(game),
          .progressFolder = game.progressFolder,
          .frames = pf.frameLoop(),
          .canvas = pf.canvas(),
          .input = pf.input(),
          .dialog = pf.dialog(),
          .sound = pf.sound()};
}

void PlayKeysOnGame::PlayAgain(bool keepArrows) {
  // The kolvane:: prefix is needed: a bare PlayAgain would find this member, not the free
  // function.
  kolvane::PlayAgain(LevelOf(game_), keepArrows);
}

void PlayKeysOnGame::RunTitleMenu() {
  kolvane::RunTitleMenu(TitleMenuOf(game_));
}

}  // namespace kolvane
