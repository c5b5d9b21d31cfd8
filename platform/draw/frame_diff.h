// What changed between two recorded frames (frame_record.h), as the few
// rectangles to draw again. The drawings are matched in order, each of the
// new frame with one of the old that draws the same, and what has no match
// in the other frame is drawn again where it lies: a pixel that only matched
// drawings touch, in the same order, is the same as before. When the view
// moved, the map's drawings match the old ones moved by as much: the frame
// is then copied across first, and only the strip that comes into view and
// what did not move along is drawn again, but for a panel that stayed as it
// was, copied back from where it lay. Used by Canvas (canvas_replay.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/draw/frame_damage.h"
#include "platform/draw/frame_record.h"

namespace kolvane {

struct FrameChange {
  // Where the frame is copied to first: every pixel from (x - dx, y - dy).
  int64_t dx = 0, dy = 0;
  // What is drawn again afterwards, from the new record.
  std::vector<DamageRect> redraw;
  // When the view moved: a part of the frame that stays where it was on the
  // screen (the panel), under an opaque drawing and nothing over it that
  // changed. It is copied from where it lay before the move instead of
  // drawn again, and `redraw` leaves it out. Empty when there is none.
  DamageRect kept;
};

// A label's bounds, measured by the canvas that has its font.
using LabelMeasure = std::function<DamageRect(const RecordedDraw&, const FrameRecord&)>;

// Reused from one frame to the next.
struct FrameDiffer {
  FrameDamage redraw;
};

// Finds how the frame `was` drew becomes `now`, both from their clear;
// false when so much changed that drawing it whole is cheaper. Labels of
// `now` get their bounds, from their match or measured.
// The first `same` drawings of `now` are known to match those of `was`.
bool DiffFrames(FrameRecord& now, const FrameRecord& was, size_t same, int width, int height,
                const LabelMeasure& measure, FrameDiffer& differ, FrameChange& change);

// Gives every label of the record from drawing `from` on its bounds.
void MeasureLabels(FrameRecord& record, const LabelMeasure& measure, size_t from = 0);

}  // namespace kolvane
