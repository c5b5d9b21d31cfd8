// The code tables of the game: what the bytes of a map cell and the outcome
// mean; the window events and keys are the host's (platform/event_codes.h).
// Every other folder names these codes, never the bare numbers, so a reader
// can follow a value from the level file to the screen.
#pragma once

#include <cstdint>

namespace kolvane {

// Each table is an enum class over a signed byte, so codes of different tables
// cannot be mixed, and a byte no table names (a terrain 7 from a damaged level
// file) is still a value of its type: it is stored as read and draws or does
// nothing. The enumerators are also names of the namespace (`using enum`), so
// code reads kForest, not Terrain::kForest.

// Terrain byte of a cell.
enum class Terrain : int8_t { kGrass = 0, kForest = 1, kWater = 2 };
using enum Terrain;

// Object byte of a cell. These are the numbers every level file stores, so
// they never change; the start is 10 in those files, and a 3 there is no
// object at all (stored, and nothing acts on it).
enum class Object : int8_t { kNoObject = 0, kCannon = 1, kFort = 2, kStart = 10 };
using enum Object;

// Arrow byte of a cell: the direction the convoy takes from this field.
enum class Arrow : int8_t {
  kNoArrow = 0,
  kArrowUp = 1,
  kArrowRight = 2,
  kArrowDown = 3,
  kArrowLeft = 4
};
using enum Arrow;

// Result of the play loop's outcome test.
enum class Outcome : int8_t { kRunning = 0, kWon = 1, kLost = 2 };
using enum Outcome;

// The byte a code is stored as, for the level file, arithmetic and printing.
template <typename Code>
constexpr int8_t CodeByte(Code code) {
  return static_cast<int8_t>(code);
}

}  // namespace kolvane
