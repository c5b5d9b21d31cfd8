#include "platform/key_state.h"

namespace kolvane {

namespace {
bool ValidCode(int scanCode) {
  return scanCode >= 0 && scanCode < 256;
}
}  // namespace

void KeyState::Examine(Host& host) {
  active_ = host.ReadKeys(snapshot_);
  if (!active_) snapshot_.fill(false);
}

bool KeyState::Held(int scanCode) const {
  return active_ && ValidCode(scanCode) && snapshot_[static_cast<size_t>(scanCode)];
}

bool KeyState::Released(int scanCode) {
  // In the background no key is read: the flag keeps its value, so a key let
  // go meanwhile still counts as released once the window is back in front.
  if (!active_ || !ValidCode(scanCode)) return false;
  const auto code = static_cast<size_t>(scanCode);
  if (snapshot_[code]) {
    seenDown_[code] = true;
    return false;
  }
  if (seenDown_[code]) {
    seenDown_[code] = false;
    return true;
  }
  return false;
}

}  // namespace kolvane
