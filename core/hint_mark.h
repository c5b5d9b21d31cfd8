// What the hint shows: the field where the next arrow of a fastest win
// belongs and the arrow it needs, or that no win is possible any more. The
// shell fills it from the hint room's search, the playfield drawing shows it.
#pragma once

#include <cstdint>

#include "core/codes.h"

namespace kolvane {

enum class HintVerdict : int8_t {
  kNone,       // not asked, or nothing to say (the game is over)
  kLayArrow,   // lay `arrow` on field (x, y)
  kAllLaid,    // every arrow of a fastest win already lies right
  kLostCause,  // no win is possible from here
};

struct HintMark {
  HintVerdict verdict = HintVerdict::kNone;
  int x = 0, y = 0;
  Arrow arrow = kNoArrow;
  // A digest of the position the mark was found for: while the position
  // stays, the search is not run again.
  uint64_t basis = 0;
};

}  // namespace kolvane
