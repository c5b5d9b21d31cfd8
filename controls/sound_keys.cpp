#include "controls/sound_keys.h"

#include "core/codes.h"

namespace kolvane {

void HandleSoundAndHintKeys(GameState& s, KeysAndPointer& keys, GameSound& sound) {
  if (s.muteNoticeFrames > 0) --s.muteNoticeFrames;
  if (keys.KeyReleased(kKeyM)) {
    s.muted = s.muted == 0 ? 1 : 0;
    sound.SetSoundMuted(s.muted == 1);
    s.muteNoticeFrames = kNoticeFrames;
  }
  // A press starts the full span; holding keeps the hint up beyond it.
  const bool held = keys.KeyHeld(kKeyH);
  if (held && s.hintFrames == 0)
    s.hintFrames = kHintFrames;
  else if (held)
    s.hintFrames = s.hintFrames > 1 ? s.hintFrames - 1 : 1;
  else if (s.hintFrames > 0)
    --s.hintFrames;
}

}  // namespace kolvane
