#include "controls/controls.h"

#include "assets/catalogue.h"
#include "core/codes.h"
#include "core/field_table.h"
#include "core/saturate.h"
#include "menu/title_menu.h"

namespace kolvane {

namespace {

int8_t Toggled(int8_t flag) {
  return flag == 0 ? 1 : 0;
}

// The whole map takes arrows, columns and rows 0..16.
bool InClickArea(int mapX, int mapY) {
  return mapX >= 0 && mapX < kMapPixels && mapY >= 0 && mapY < kMapPixels;
}

// Clockwise: none or left -> up -> right -> down -> left.
Arrow NextArrow(Arrow arrow) {
  switch (arrow) {
    case kArrowUp:
      return kArrowRight;
    case kArrowRight:
      return kArrowDown;
    case kArrowDown:
      return kArrowLeft;
    default:
      return kArrowUp;
  }
}

}  // namespace

void HandleKeys(Game& game) {
  GameState& s = game.state;
  Platform& pf = game.pf;
  if (pf.KeyHeld(kKeyLeft)) s.scrollX = SaturatingAdd(s.scrollX, -kScrollStep);
  if (pf.KeyHeld(kKeyRight)) s.scrollX = SaturatingAdd(s.scrollX, kScrollStep);
  if (pf.KeyHeld(kKeyUp)) s.scrollY = SaturatingAdd(s.scrollY, -kScrollStep);
  if (pf.KeyHeld(kKeyDown)) s.scrollY = SaturatingAdd(s.scrollY, kScrollStep);
  if (pf.KeyReleased(kKeySpace)) s.paused = Toggled(s.paused);
  if (pf.KeyReleased(kKeyC)) s.showRange = Toggled(s.showRange);
  if (pf.KeyReleased(kKeyEsc)) RunTitleMenu(game);
}

void HandleMapClick(Game& game) {
  GameState& s = game.state;
  if (!InClickArea(s.cursorMapX, s.cursorMapY)) return;
  MapCell& cell = s.map.cell(s.cursorMapX / kFieldPixels, s.cursorMapY / kFieldPixels);
  if (s.playEvent == kLeftButtonDown) {
    if (TakesArrow(cell.terrain, cell.object)) cell.arrow = NextArrow(cell.arrow);
  } else if (s.playEvent == kRightButtonDown) {
    cell.arrow = kNoArrow;
  }
}

void DrawCursor(Game& game) {
  GameState& s = game.state;
  Platform& pf = game.pf;
  s.cursorMapX = SaturatingAdd(pf.PointerX(), s.scrollX);
  s.cursorMapY = SaturatingAdd(pf.PointerY(), s.scrollY);
  pf.canvas().BlitSpriteKeyed(kPlayPointerSprite, pf.PointerX(), pf.PointerY());
}

}  // namespace kolvane
