// From the keyboard as SDL reports it to the PC scan codes (set 1, extended
// keys + 128) that the game names its keys by. SDL's scancodes are the USB HID
// keyboard usage ids (usage page 7), so these functions take those numbers and
// need no SDL header. Called by the SDL host once per keyboard snapshot.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace kolvane {

// The PC scan code of a USB HID keyboard usage (= SDL_Scancode), 0 for a key
// the PC keyboard has no code for.
int PcScanCode(int usbUsage);

// Fills the snapshot from SDL's keyboard state: state[u] non-zero means the
// key with usage u is down; count is the number of entries in state. Keys
// without a PC code are left out; every other entry of the snapshot is up.
void TranslateKeyboardState(const uint8_t* state, int count, KeySnapshot& keys);

}  // namespace kolvane
