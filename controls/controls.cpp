#include "controls/controls.h"

#include <mutex>

#include "assets/catalogue.h"
#include "controls/sound_keys.h"
#include "core/codes.h"
#include "core/field_table.h"
#include "core/saturate.h"
#include "menu/play_on.h"
#include "menu/title_menu.h"
#include "render/overview.h"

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

// Pos1: the convoy's field in the middle of the frame.
void CentreOnConvoy(GameState& s) {
  int32_t x, y;
  {
    std::lock_guard<std::mutex> lock(s.clockLock);
    x = s.convoyX;
    y = s.convoyY;
  }
  s.scrollX = x * kFieldPixels + kFieldPixels / 2 - kFrameWidth / 2;
  s.scrollY = y * kFieldPixels + kFieldPixels / 2 - kFrameHeight / 2;
}

// R in play, paused or not: the level again, with the arrows laid now or,
// with Shift, without. N goes on only from the title menu.
void TestPlayAgain(Game& game) {
  const PlayOnKey key = ReadPlayOnKey(game.state, game.pf.input());
  const LevelInPlay level{game.state, game.played, game.pf.files()};
  if (key == PlayOnKey::kAgain) PlayAgain(level, /*keepArrows=*/true);
  if (key == PlayOnKey::kAgainWithoutArrows) PlayAgain(level, /*keepArrows=*/false);
}

}  // namespace

void HandleKeys(Game& game) {
  GameState& s = game.state;
  Platform& pf = game.pf;
  if (pf.KeyHeld(kKeyLeft)) s.scrollX = SaturatingAdd(s.scrollX, -kScrollStep);
  if (pf.KeyHeld(kKeyRight)) s.scrollX = SaturatingAdd(s.scrollX, kScrollStep);
  if (pf.KeyHeld(kKeyUp)) s.scrollY = SaturatingAdd(s.scrollY, -kScrollStep);
  if (pf.KeyHeld(kKeyDown)) s.scrollY = SaturatingAdd(s.scrollY, kScrollStep);
  if (pf.KeyReleased(kKeySpace)) {
    s.paused = Toggled(s.paused);
    pf.PlaySound(s.paused == 1 ? SoundId::kPauseOn : SoundId::kPauseOff);
  }
  if (pf.KeyReleased(kKeyC)) s.showRange = Toggled(s.showRange);
  HandleSoundAndHintKeys(game);
  if (pf.KeyHeld(kKeyHome)) CentreOnConvoy(s);
  TestPlayAgain(game);
  if (pf.KeyReleased(kKeyEsc))
    RunTitleMenu({{game.state, game.played, pf.files()},
                  game.progressFolder,
                  pf.frameLoop(),
                  pf.canvas(),
                  pf.input(),
                  pf.dialog(),
                  pf.sound()});
  // Read after the menu: the keys as the frame goes on with them.
  s.overview = pf.KeyHeld(kKeyTab) ? 1 : 0;
}

ArrowChange HandleMapClick(Game& game) {
  GameState& s = game.state;
  if (!InClickArea(s.cursorMapX, s.cursorMapY)) return ArrowChange::kNone;
  MapCell& cell = s.map.cell(s.cursorMapX / kFieldPixels, s.cursorMapY / kFieldPixels);
  const Arrow before = cell.arrow;
  if (s.playEvent == kLeftButtonDown) {
    if (!TakesArrow(cell.terrain, cell.object)) return ArrowChange::kNone;
    cell.arrow = NextArrow(cell.arrow);
    return before == kNoArrow ? ArrowChange::kLaid : ArrowChange::kTurned;
  }
  if (s.playEvent == kRightButtonDown) {
    cell.arrow = kNoArrow;
    if (before != kNoArrow) return ArrowChange::kRemoved;
  }
  return ArrowChange::kNone;
}

void DrawCursor(Game& game) {
  GameState& s = game.state;
  Platform& pf = game.pf;
  if (s.overview == 1) {
    s.cursorMapX = OverviewMapPixel(pf.PointerX(), kOverviewX);
    s.cursorMapY = OverviewMapPixel(pf.PointerY(), kOverviewY);
  } else {
    s.cursorMapX = SaturatingAdd(pf.PointerX(), s.scrollX);
    s.cursorMapY = SaturatingAdd(pf.PointerY(), s.scrollY);
  }
  pf.canvas().BlitSpriteKeyed(kPlayPointerSprite, pf.PointerX(), pf.PointerY());
}

}  // namespace kolvane
