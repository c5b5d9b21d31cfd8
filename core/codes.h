// The code tables of the game: what the bytes of a map cell and the outcome
// mean; the window events and keys come from the host's own table
// (platform/event_codes.h). Every other folder names these codes, never the bare
// numbers, so a reader can follow a value from the level file to the screen.
#pragma once

#include <cstdint>

#include "platform/event_codes.h"

namespace kolvane {

// Terrain byte of a cell.
inline constexpr int8_t kGrass = 0;
inline constexpr int8_t kForest = 1;
inline constexpr int8_t kWater = 2;

// Object byte of a cell. The start field is 10, not 3: 3 is no known object.
inline constexpr int8_t kNoObject = 0;
inline constexpr int8_t kCannon = 1;
inline constexpr int8_t kFort = 2;
inline constexpr int8_t kStart = 10;

// Arrow byte of a cell: the direction the convoy takes from this field.
inline constexpr int8_t kNoArrow = 0;
inline constexpr int8_t kArrowUp = 1;
inline constexpr int8_t kArrowRight = 2;
inline constexpr int8_t kArrowDown = 3;
inline constexpr int8_t kArrowLeft = 4;

// Result of the play loop's outcome test.
inline constexpr int8_t kRunning = 0;
inline constexpr int8_t kWon = 1;
inline constexpr int8_t kLost = 2;

}  // namespace kolvane
