#include "platform/draw/frame_record.h"

#include <algorithm>

namespace kolvane {

namespace {

int ClipTo(int64_t value, int size) {
  return static_cast<int>(std::clamp<int64_t>(value, 0, size));
}

DamageRect Clipped(int64_t left, int64_t top, int64_t right, int64_t bottom, int width,
                   int height) {
  DamageRect r{ClipTo(left, width), ClipTo(top, height), ClipTo(right, width),
               ClipTo(bottom, height)};
  if (r.Empty()) r = DamageRect{};
  return r;
}

}  // namespace

DamageRect BoundsOf(const RecordedDraw& d, int frameWidth, int frameHeight) {
  switch (d.kind) {
    case DrawKind::kClear:
      return {0, 0, frameWidth, frameHeight};
    case DrawKind::kLine: {
      // Every step lies between the two ends, both included.
      const int64_t endX = d.x + d.width, endY = d.y + d.height;
      return Clipped(std::min(d.x, endX), std::min(d.y, endY), std::max(d.x, endX) + 1,
                     std::max(d.y, endY) + 1, frameWidth, frameHeight);
    }
    case DrawKind::kLabel:
      return d.bounds;
    default:
      return Clipped(d.x, d.y, d.x + std::max<int64_t>(d.width, 0),
                     d.y + std::max<int64_t>(d.height, 0), frameWidth, frameHeight);
  }
}

DamageRect LabelBounds(const RecordedDraw& d, int cellWidth, int cellHeight, int frameWidth,
                       int frameHeight) {
  return Clipped(std::max(d.x, d.box.left), std::max(d.y, d.box.top),
                 std::min(d.x + cellWidth, d.box.right), std::min(d.y + cellHeight, d.box.bottom),
                 frameWidth, frameHeight);
}

void FrameRecord::Add(RecordedDraw d, int frameWidth, int frameHeight) {
  d.bounds = BoundsOf(d, frameWidth, frameHeight);
  d.boundsKnown = true;
  draws.push_back(d);
}

void FrameRecord::AddLabel(RecordedDraw d, std::string_view utf8) {
  d.textAt = static_cast<uint32_t>(text.size());
  d.textLength = static_cast<uint32_t>(utf8.size());
  d.boundsKnown = false;
  text.append(utf8);
  draws.push_back(d);
}

void FrameRecord::Append(const FrameRecord& more) {
  const auto shift = static_cast<uint32_t>(text.size());
  for (RecordedDraw d : more.draws) {
    d.textAt += shift;
    draws.push_back(d);
  }
  text += more.text;
}

namespace {

// An unbounded side stays unbounded when the view moves.
bool SameSide(int64_t now, int64_t was, int64_t by) {
  constexpr int64_t kFar = INT64_MAX / 8;
  if (now > kFar || now < -kFar || was > kFar || was < -kFar) return now == was;
  return now == was + by;
}

bool SameBox(const LabelBox& now, const LabelBox& was, int64_t dx, int64_t dy) {
  return SameSide(now.left, was.left, dx) && SameSide(now.right, was.right, dx) &&
         SameSide(now.top, was.top, dy) && SameSide(now.bottom, was.bottom, dy);
}

}  // namespace

bool SameDraw(const RecordedDraw& now, const FrameRecord& nowRecord, const RecordedDraw& was,
              const FrameRecord& wasRecord, int64_t dx, int64_t dy) {
  if (now.kind != was.kind || now.pixel != was.pixel || now.flags != was.flags) return false;
  if (now.kind == DrawKind::kClear) return true;
  if (now.x != was.x + dx || now.y != was.y + dy || now.width != was.width ||
      now.height != was.height || now.content != was.content)
    return false;
  switch (now.kind) {
    case DrawKind::kLine:
      return now.lastStep == was.lastStep;
    case DrawKind::kLabel:
      return now.background == was.background && SameBox(now.box, was.box, dx, dy) &&
             nowRecord.TextOf(now) == wasRecord.TextOf(was);
    default:
      return true;
  }
}

}  // namespace kolvane
