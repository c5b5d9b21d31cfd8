// The codes the host reports: window events and key scan codes. They belong
// to the host interface, so the hosts need nothing from the game's folders;
// the game reads them through core/codes.h.
#pragma once

#include <cstdint>

namespace kolvane {

// Window events as the event poll reports them: a type of their own, so an
// event cannot be taken for a key, a sprite or a count. A code no name below
// covers is still a value of the type: the game ignores it. The names are
// also names of the namespace (`using enum`).
enum class WindowEvent : int32_t {
  kNoEvent = 0,
  kCloseRequest = 16,
  kLeftButtonDown = 513,
  kRightButtonDown = 516,
};
using enum WindowEvent;

// Key scan codes (PC set 1, 128 added for the extended cursor keys).
inline constexpr int kKeyEsc = 1;
inline constexpr int kKeyE = 18;
inline constexpr int kKeyC = 46;
inline constexpr int kKeySpace = 57;
inline constexpr int kKeyUp = 200;
inline constexpr int kKeyLeft = 203;
inline constexpr int kKeyRight = 205;
inline constexpr int kKeyDown = 208;
// Playing on: again, the next level, the whole map, the view on the convoy.
inline constexpr int kKeyTab = 15;
inline constexpr int kKeyR = 19;
inline constexpr int kKeyLeftShift = 42;
inline constexpr int kKeyN = 49;
inline constexpr int kKeyRightShift = 54;
inline constexpr int kKeyHome = 199;

}  // namespace kolvane
