/*
 * Compares each drawing with the one at the same position in `shown` and stores nothing while they
 * agree. The first difference makes WriteOutRepeated copy the matched prefix into `recorded`, and
 * that drawing and the later ones are appended. Only a clear can start the matching again.
 */
#include "platform/draw/frame_recorder.h"

#include <algorithm>

namespace kolvane {

namespace {

// Whether the drawing is `was`, a drawing of `shown`, again.
bool Repeats(const FrameRecord& shown, const RecordedDraw& was, const DrawKey& key,
             const DrawExtra* extra, std::string_view text) {
  // A clear is matched by kind and pixel alone; the rest of its key is not looked at.
  if (key.kind == DrawKind::kClear)
    return was.key.kind == DrawKind::kClear && was.key.pixel == key.pixel;
  if (!SameKey(key, was.key)) return false;
  return extra == nullptr ||
         SameExtras(key.kind, *extra, text, shown.ExtraOf(was), shown.TextOf(was), 0, 0);
}

}  // namespace

void RecordDrawing(FrameRecorder& r, const DrawKey& key, QuadTexture* quad,
                   const PixelBuffer* sprite, const DrawExtra* extra, std::string_view text,
                   int frameWidth, int frameHeight) {
  if (key.kind == DrawKind::kClear) {
    // A clear covers all that was drawn before it.
    r.recorded.Clear();
    // The clear itself is then matched below against the first drawing of `shown`.
    r.repeating = r.shownKnown && r.onlyChanges && r.shown.FromClear();
    r.repeated = r.repeatedExtras = 0;
  }
  if (r.repeating) {
    // A frame with more drawings than `shown` also ends up writing out: after 700 matches of 700,
    // the next one finds none left.
    if (r.repeated < r.shown.draws.size() &&
        Repeats(r.shown, r.shown.draws[r.repeated], key, extra, text)) {
      ++r.repeated;
      if (extra != nullptr) ++r.repeatedExtras;
      return;
    }
    WriteOutRepeated(r);
  }
  RecordedDraw& d = r.recorded.Push(key.kind);
  d.key = key;
  if (quad != nullptr) {
    d.quad = quad;
  } else {
    d.sprite = sprite;
  }
  if (extra != nullptr) {
    DrawExtra& kept = r.recorded.AddExtra(d);
    kept = *extra;
    // A line keeps these zeros, so it adds nothing to the text length worked out in
    // WriteOutRepeated.
    kept.textAt = kept.textLength = 0;
    if (key.kind == DrawKind::kLabel) r.recorded.AddText(kept, text);
  }
  r.recorded.Bound(d, frameWidth, frameHeight);
}

void WriteOutRepeated(FrameRecorder& r) {
  if (!r.repeating) return;
  r.repeating = false;
  FrameRecord& out = r.recorded;
  const FrameRecord& shown = r.shown;
  const auto drawsEnd = shown.draws.begin() + static_cast<std::ptrdiff_t>(r.repeated);
  const auto extrasEnd = shown.extras.begin() + static_cast<std::ptrdiff_t>(r.repeatedExtras);
  out.draws.assign(shown.draws.begin(), drawsEnd);
  out.extras.assign(shown.extras.begin(), extrasEnd);
  size_t textEnd = 0;
  // Extras ending at text bytes 5, 0 (a line) and 8 give 8, so the first 8 bytes are copied and
  // the kept offsets stay right.
  for (auto e = shown.extras.begin(); e != extrasEnd; ++e)
    textEnd = std::max<size_t>(textEnd, size_t{e->textAt} + e->textLength);
  out.text.assign(shown.text, 0, textEnd);
}

}  // namespace kolvane
