// The sound as the main thread asks for it: an effect, and quiet on or off.
// The clock's tick plays from its own thread through the Platform, on a
// queue of its own, so a room handed this cannot send from the wrong one.
#pragma once

#include "platform/audio/sound_id.h"

namespace kolvane {

class GameSound {
 public:
  virtual ~GameSound() = default;
  // Returns at once, whatever the device does.
  virtual void PlaySound(SoundId id) = 0;
  // Muted: effects asked for are dropped and those playing stop.
  virtual void SetSoundMuted(bool muted) = 0;
};

}  // namespace kolvane
