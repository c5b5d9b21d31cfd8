// The player's controls on the playfield. The play loop calls all three in
// every frame it processes, paused or not: HandleKeys after the keyboard
// snapshot, HandleMapClick before the arrows are drawn, DrawCursor near the
// end of the frame. Each is handed only the parts of the platform it uses.
#pragma once

#include <cstdint>

#include "core/game_state.h"
#include "platform/draw/canvas.h"
#include "platform/game_sound.h"
#include "platform/keys_and_pointer.h"

namespace kolvane {

inline constexpr int kScrollStep = 5;  // pixels per processed frame

// What the keys start beyond the state, in the middle of the frame: the
// level again (R, Shift+R) and the title menu (Esc). The play loop hands in
// the game's own (shell/game_parts.h); they reach the data files, the dialog
// and the screen, which the keys themselves do not.
class PlayKeyActions {
 public:
  virtual ~PlayKeyActions() = default;
  virtual void PlayAgain(bool keepArrows) = 0;
  virtual void RunTitleMenu() = 0;
};

// Cursor keys scroll; Space and C toggle on release; Esc on release runs the
// title menu in the middle of this frame; M and H as sound_keys.h says.
void HandleKeys(GameState& state, KeysAndPointer& keys, GameSound& sound, PlayKeyActions& actions);

// What a click did to the arrow under the pointer, for its sound.
enum class ArrowChange : int8_t { kNone, kLaid, kTurned, kRemoved };
// A left press turns the arrow under the pointer, a right press clears it;
// acts on the map pixel DrawCursor stored in the previous frame.
ArrowChange HandleMapClick(GameState& state);
// Stores the map pixel under the pointer and draws the pointer sprite.
void DrawCursor(GameState& state, KeysAndPointer& pointer, Canvas& canvas);

}  // namespace kolvane
