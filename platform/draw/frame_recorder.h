// The record of the frame being drawn (frame_record.h) and of the frame the
// canvas holds, which made its pixels. A frame drawn from its clear as the
// one before is compared drawing by drawing as it comes, and nothing is
// written while it matches: most frames of a paused or quiet game repeat
// the one before, some 700 drawings alike. Used by Canvas.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/draw/frame_record.h"

namespace kolvane {

struct FrameRecorder {
  FrameRecord recorded;     // since the frame was last brought up to date
  FrameRecord shown;        // what made the frame's pixels, from its clear
  bool shownKnown = false;  // the frame holds exactly what `shown` draws
  bool onlyChanges = true;  // off: no frame is compared with the one before
  // While the frame being drawn repeats `shown`: how many of its drawings,
  // and of their extras, it repeated so far; `recorded` stays empty. Once
  // written out, `repeated` still says how many of the first drawings of a
  // record begun with a clear are those of `shown`.
  bool repeating = false;
  size_t repeated = 0, repeatedExtras = 0;

  // Whether anything was drawn since the frame was last brought up to date.
  bool Pending() const { return repeating || !recorded.Empty(); }
  // Whether the frame being drawn, as far as it went, is `shown` alike.
  bool RepeatsShown() const { return repeating && repeated == shown.draws.size(); }
};

// The drawing, one without extras (not a line, a label or a clear), when it
// is the next of `shown` again: counted, and nothing else done. Called for
// each of the frame's quads, blits and boxes before RecordDrawing.
inline bool RepeatDrawing(FrameRecorder& r, const DrawKey& key) {
  if (!r.repeating || r.repeated >= r.shown.draws.size() ||
      !SameKey(key, r.shown.draws[r.repeated].key))
    return false;
  ++r.repeated;
  return true;
}

// Records a drawing on a frame of the given size. `extra` and `text` are a
// line's or a label's (nullptr and empty for the others). A clear starts
// the frame anew.
void RecordDrawing(FrameRecorder& r, const DrawKey& key, QuadTexture* quad,
                   const PixelBuffer* sprite, const DrawExtra* extra, std::string_view text,
                   int frameWidth, int frameHeight);

// Gives `recorded` the drawings the frame repeated of `shown` so far, to
// draw or compare them as any others; `repeated` says how many.
void WriteOutRepeated(FrameRecorder& r);

}  // namespace kolvane
