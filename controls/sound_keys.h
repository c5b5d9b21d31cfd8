// The two keys of the game's answers: M switches the sound off and on, H
// asks for a hint. Called by HandleKeys in every processed frame.
#pragma once

#include "core/game_state.h"
#include "platform/game_sound.h"
#include "platform/keys_and_pointer.h"

namespace kolvane {

// How long "Ton aus" / "Ton an" stays on screen, and how long a hint stays
// shown after a short press of H (it stays while H is held): 2 s each.
inline constexpr int kNoticeFrames = 120;
inline constexpr int kHintFrames = 120;

// M released: toggles `muted`, tells the sound, shows the notice.
// H: held, or pressed within the last 2 s, keeps `hintFrames` above 0 (the
// shell then fills `hint`); every frame counts both notices down.
void HandleSoundAndHintKeys(GameState& state, KeysAndPointer& keys, GameSound& sound);

}  // namespace kolvane
