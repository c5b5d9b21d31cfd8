// Saturating arithmetic for the game's fixed-width fields. The clock keeps
// counting after a game has ended and scrolling has no bound, so a field can be
// pushed towards its limit; it stops there instead of wrapping round.
#pragma once

#include <cstdint>
#include <limits>

namespace kolvane {

// a + b, clamped to the range of int32_t.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = int64_t{a} + int64_t{b};
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

// a - b for a signed byte, computed in full width and clamped to -128..127.
constexpr int8_t SaturatingSub8(int8_t a, int b) {
  const int diff = int{a} - b;
  if (diff > std::numeric_limits<int8_t>::max()) return std::numeric_limits<int8_t>::max();
  if (diff < std::numeric_limits<int8_t>::min()) return std::numeric_limits<int8_t>::min();
  return static_cast<int8_t>(diff);
}

}  // namespace kolvane
