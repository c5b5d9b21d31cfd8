/*
 * Gives recorded drawings their clipped bounds, joins records, and decides whether two drawings
 * paint the same. A drawing's key, and a line's extra part, must be filled in before Bound reads
 * them; a label waits for LabelBounds, which takes its cell size. Comparison goes through the
 * key's bytes first and reaches the extra part for lines and labels alone. Extras and texts are
 * found by offsets into their own record, so joining two records shifts them.
 */
#include "platform/draw/frame_record.h"

#include <algorithm>
#include <cstring>

namespace kolvane {

namespace {

int ClipTo(int64_t value, int size) {
  return static_cast<int>(std::clamp<int64_t>(value, 0, size));
}

DamageRect Clipped(int64_t left, int64_t top, int64_t right, int64_t bottom, int width,
                   int height) {
  DamageRect r{ClipTo(left, width), ClipTo(top, height), ClipTo(right, width),
               ClipTo(bottom, height)};
  // Every empty result becomes the same all-zero rectangle, wherever off the frame it lay.
  if (r.Empty()) r = DamageRect{};
  return r;
}

}  // namespace

void FrameRecord::Bound(RecordedDraw& d, int frameWidth, int frameHeight) const {
  const DrawKey& k = d.key;
  d.boundsKnown = true;
  switch (k.kind) {
    case DrawKind::kClear:
      d.bounds = {0, 0, frameWidth, frameHeight};
      return;
    case DrawKind::kLine: {
      // Every step lies between the two ends, both included.
      const DrawExtra& e = ExtraOf(d);
      const int64_t endX = k.x + e.dx, endY = k.y + e.dy;
      // Right and bottom are exclusive, hence the + 1: from x = 10 with dx = -4 the columns are
      // [6, 11).
      d.bounds = Clipped(std::min<int64_t>(k.x, endX), std::min<int64_t>(k.y, endY),
                         std::max<int64_t>(k.x, endX) + 1, std::max<int64_t>(k.y, endY) + 1,
                         frameWidth, frameHeight);
      return;
    }
    case DrawKind::kLabel:
      // Left unknown so that Measure does not skip it; the cell size is not at hand here.
      d.boundsKnown = false;
      return;
    default: {
      // Quads, blits and boxes, some 700 a frame: a few comparisons each.
      const int64_t left = std::max(k.x, 0), top = std::max(k.y, 0);
      // Widened before adding, so a large x plus width cannot overflow; a negative width counts as
      // zero and ends up empty.
      const int64_t right = std::min<int64_t>(int64_t{k.x} + std::max(k.width, 0), frameWidth);
      const int64_t bottom = std::min<int64_t>(int64_t{k.y} + std::max(k.height, 0), frameHeight);
      if (left < right && top < bottom) {
        d.bounds = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                    static_cast<int>(bottom)};
      } else {
        d.bounds = DamageRect{};
      }
      return;
    }
  }
}

// The index is taken before the element is added. The returned reference lasts only until extras
// grows again.
DrawExtra& FrameRecord::AddExtra(RecordedDraw& d) {
  d.extra = static_cast<uint32_t>(extras.size());
  return extras.emplace_back();
}

void FrameRecord::AddText(DrawExtra& e, std::string_view utf8) {
  e.textAt = static_cast<uint32_t>(text.size());
  e.textLength = static_cast<uint32_t>(utf8.size());
  text.append(utf8);
}

DamageRect LabelBounds(const DrawKey& key, const DrawExtra& extra, int cellWidth, int cellHeight,
                       int frameWidth, int frameHeight) {
  const LabelBox& box = extra.box;
  return Clipped(std::max<int64_t>(key.x, box.left), std::max<int64_t>(key.y, box.top),
                 std::min<int64_t>(int64_t{key.x} + cellWidth, box.right),
                 std::min<int64_t>(int64_t{key.y} + cellHeight, box.bottom), frameWidth,
                 frameHeight);
}

void FrameRecord::Append(const FrameRecord& more) {
  // Both shifts are taken before anything is added: with 3 extras here, the other record's extra 0
  // becomes 3. Quads and boxes are shifted too, though SameDraw never reads their index.
  const auto extraShift = static_cast<uint32_t>(extras.size());
  const auto textShift = static_cast<uint32_t>(text.size());
  for (RecordedDraw d : more.draws) {
    d.extra += extraShift;
    draws.push_back(d);
  }
  for (DrawExtra e : more.extras) {
    e.textAt += textShift;
    extras.push_back(e);
  }
  text += more.text;
}

namespace {

// An unbounded side stays unbounded when the view moves.
bool SameSide(int64_t now, int64_t was, int64_t by) {
  constexpr int64_t kFar = INT64_MAX / 8;
  // Compared without `by`, which could overflow when added to INT64_MAX. Nearer sides must shift
  // exactly: 100 moved by 8 matches 108 only.
  if (now > kFar || now < -kFar || was > kFar || was < -kFar) return now == was;
  return now == was + by;
}

bool SameBox(const LabelBox& now, const LabelBox& was, int64_t dx, int64_t dy) {
  return SameSide(now.left, was.left, dx) && SameSide(now.right, was.right, dx) &&
         SameSide(now.top, was.top, dy) && SameSide(now.bottom, was.bottom, dy);
}

bool SameKeys(const DrawKey& now, const DrawKey& was, int64_t dx, int64_t dy) {
  if (dx == 0 && dy == 0) return SameKey(now, was);
  // Position is checked first because the copy below takes over now's position, which would hide a
  // wrong move from the byte comparison.
  if (now.x != was.x + dx || now.y != was.y + dy) return false;
  DrawKey moved = was;
  moved.x = now.x, moved.y = now.y;
  return SameKey(now, moved);
}

}  // namespace

bool SameExtras(DrawKind kind, const DrawExtra& now, std::string_view nowText, const DrawExtra& was,
                std::string_view wasText, int64_t dx, int64_t dy) {
  if (kind == DrawKind::kLine)
    return now.dx == was.dx && now.dy == was.dy && now.lastStep == was.lastStep;
  // Texts are compared by content, since their offsets differ between records; the font is already
  // covered by the key's content stamp.
  return now.background == was.background && SameBox(now.box, was.box, dx, dy) &&
         nowText == wasText;
}

bool Opaque(const RecordedDraw& d) {
  const DrawKey& k = d.key;
  switch (k.kind) {
    case DrawKind::kBox:
      return (k.flags & kDrawBoxLine) == 0;
    case DrawKind::kBlit:
      return (k.flags & kDrawKeyed) == 0;
    // Reads the texture itself, so ask only while the record's quad pointers are valid. A scaled
    // quad answers false even at full alpha.
    case DrawKind::kQuad:
      return k.pixel == 255 && !d.quad->Keyed() && k.width == d.quad->Pixels().width &&
             k.height == d.quad->Pixels().height;
    default:
      return false;
  }
}

bool SameDraw(const RecordedDraw& now, const FrameRecord& nowRecord, const RecordedDraw& was,
              const FrameRecord& wasRecord, int64_t dx, int64_t dy) {
  if (now.key.kind == DrawKind::kClear)
    return was.key.kind == DrawKind::kClear && now.key.pixel == was.key.pixel;
  if (!SameKeys(now.key, was.key, dx, dy)) return false;
  // Equal keys mean equal kinds, so both drawings have an extra part once this line is passed.
  if (now.key.kind != DrawKind::kLine && now.key.kind != DrawKind::kLabel) return true;
  return SameExtras(now.key.kind, nowRecord.ExtraOf(now), nowRecord.TextOf(now),
                    wasRecord.ExtraOf(was), wasRecord.TextOf(was), dx, dy);
}

}  // namespace kolvane
