// The codes the host reports: window events and key scan codes. They belong
// to the host interface, so the hosts need nothing from the game's folders;
// the game reads them through core/codes.h.
#pragma once

namespace kolvane {

// Window events as the event poll reports them.
inline constexpr int kNoEvent = 0;
inline constexpr int kCloseRequest = 16;
inline constexpr int kLeftButtonDown = 513;
inline constexpr int kRightButtonDown = 516;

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
