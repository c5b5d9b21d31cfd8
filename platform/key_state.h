// The keyboard as the game asks it: a snapshot taken once per frame, KeyHeld
// on the snapshot, and KeyReleased with one seen-down flag per key that only
// changes when that key is asked about.
#pragma once

#include "platform/host.h"

namespace kolvane {

class KeyState {
 public:
  // Takes the snapshot; while the window is not in front every key reads up
  // and the seen-down flags are left alone.
  void Examine(Host& host);
  bool Held(int scanCode) const;
  // True in the one call in which the key is first seen up after being seen
  // down by an earlier call.
  bool Released(int scanCode);

 private:
  KeySnapshot snapshot_{};
  KeySnapshot seenDown_{};
  bool active_ = false;
};

}  // namespace kolvane
