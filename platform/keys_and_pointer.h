// The keyboard and the pointer as a room reads them during a frame: the keys
// of the snapshot the frame took, and where the pointer stands. The platform
// hands out this view alone, so the controls that read the keys and the
// pointer reach neither the window, the dialog nor the timers.
#pragma once

#include "platform/event_codes.h"

namespace kolvane {

class KeysAndPointer {
 public:
  virtual ~KeysAndPointer() = default;
  // Down in the frame's snapshot.
  virtual bool KeyHeld(int scanCode) const = 0;
  // True in the one call in which the key is first seen up after being seen
  // down by an earlier call (KeyState::Released).
  virtual bool KeyReleased(int scanCode) = 0;
  // Client coordinates; -1 on both axes when outside on either.
  virtual int PointerX() = 0;
  virtual int PointerY() = 0;
};

}  // namespace kolvane
