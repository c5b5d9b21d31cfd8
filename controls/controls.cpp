#include "controls/controls.h"

#include <mutex>

#include "assets/catalogue.h"
#include "controls/sound_keys.h"
#include "core/codes.h"
#include "core/field_table.h"
#include "core/saturate.h"
#include "menu/play_on.h"
#include "platform/draw/frame_size.h"
#include "render/overview.h"

namespace kolvane {

namespace {

int8_t Toggled(int8_t flag) {
  return flag == 0 ? 1 : 0;
}

// The whole map takes arrows, columns and rows 0..16.
bool InClickArea(int mapX, int mapY) {
  // Checked before the division by the field size, which rounds towards zero: -10 / 50 is 0 and
  // would hit the first column.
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
    // Also catches a byte that names no arrow.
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
void TestPlayAgain(GameState& s, KeysAndPointer& keys, PlayKeyActions& actions) {
  const PlayOnKey key = ReadPlayOnKey(s, keys);
  if (key == PlayOnKey::kAgain) actions.PlayAgain(/*keepArrows=*/true);
  if (key == PlayOnKey::kAgainWithoutArrows) actions.PlayAgain(/*keepArrows=*/false);
}

}  // namespace

void HandleKeys(GameState& s, KeysAndPointer& keys, GameSound& sound, PlayKeyActions& actions) {
  if (keys.KeyHeld(kKeyLeft)) s.scrollX = SaturatingAdd(s.scrollX, -kScrollStep);
  if (keys.KeyHeld(kKeyRight)) s.scrollX = SaturatingAdd(s.scrollX, kScrollStep);
  if (keys.KeyHeld(kKeyUp)) s.scrollY = SaturatingAdd(s.scrollY, -kScrollStep);
  if (keys.KeyHeld(kKeyDown)) s.scrollY = SaturatingAdd(s.scrollY, kScrollStep);
  if (keys.KeyReleased(kKeySpace)) {
    s.paused = Toggled(s.paused);
    sound.PlaySound(s.paused == 1 ? SoundId::kPauseOn : SoundId::kPauseOff);
  }
  if (keys.KeyReleased(kKeyC)) s.showRange = Toggled(s.showRange);
  HandleSoundAndHintKeys(s, keys, sound);
  if (keys.KeyHeld(kKeyHome)) CentreOnConvoy(s);
  TestPlayAgain(s, keys, actions);
  if (keys.KeyReleased(kKeyEsc)) actions.RunTitleMenu();
  // Read after the menu: the keys as the frame goes on with them.
  s.overview = keys.KeyHeld(kKeyTab) ? 1 : 0;
}

ArrowChange HandleMapClick(GameState& s) {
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

void DrawCursor(GameState& s, KeysAndPointer& pointer, Canvas& canvas) {
  if (s.overview == 1) {
    s.cursorMapX = OverviewMapPixel(pointer.PointerX(), kOverviewX);
    s.cursorMapY = OverviewMapPixel(pointer.PointerY(), kOverviewY);
  } else {
    s.cursorMapX = SaturatingAdd(pointer.PointerX(), s.scrollX);
    s.cursorMapY = SaturatingAdd(pointer.PointerY(), s.scrollY);
  }
  canvas.BlitSpriteKeyed(kPlayPointerSprite, pointer.PointerX(), pointer.PointerY());
}

}  // namespace kolvane
