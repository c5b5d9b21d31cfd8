#include "platform/draw/frame_diff.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace kolvane {

namespace {

// How far ahead a lost match is looked for: a field that came into view
// and its few layers, an arrow laid or taken away.
constexpr size_t kLookAhead = 24;

// Beyond a third of the frame drawn again, the compositor's whole frame,
// with its kept stacks, is the cheaper.
constexpr int64_t kMostRedrawnShare = 3;

// A view that moved is looked for only when this many of the map's quads
// moved alike.
constexpr int kFewestMoved = 8;

// The smallest opaque drawing kept where it was on the screen while the
// view moves: the panel's picture is 32000 pixels, its bar's boxes a few
// hundred, which cost less to draw again than to look for.
constexpr int64_t kFewestKeptPixels = 4096;

void Measure(RecordedDraw& d, const FrameRecord& record, const LabelMeasure& measure) {
  if (d.key.kind != DrawKind::kLabel || d.boundsKnown) return;
  d.bounds = measure(d, record);
  d.boundsKnown = true;
}

// Most drawings of a frame are as they were: compared as bytes, in place.
inline bool SameInPlace(const RecordedDraw& now, const RecordedDraw& was) {
  return now.key.kind != DrawKind::kLine && now.key.kind != DrawKind::kLabel &&
         SameKey(now.key, was.key);
}

struct Matching {
  FrameRecord& now;
  const FrameRecord& was;
  const LabelMeasure& measure;
  FrameDamage& redraw;
  int64_t dx, dy;
  int64_t limit;
  size_t same;  // drawings known to match in place

  bool Same(size_t i, size_t j) const {
    const DrawKey& a = now.draws[i].key;
    const DrawKey& b = was.draws[j].key;
    // Most pairs looked at while a match is lost differ here already.
    if (a.kind != b.kind || a.content != b.content || a.pixel != b.pixel) return false;
    if (a.kind == DrawKind::kClear) return true;
    if (a.x != b.x + dx || a.y != b.y + dy) return false;
    if (a.kind != DrawKind::kLine && a.kind != DrawKind::kLabel)
      return a.width == b.width && a.height == b.height && a.flags == b.flags;
    // Labels are drawn where the panel is, which never moves with the view.
    if ((dx != 0 || dy != 0) && a.kind == DrawKind::kLabel) return false;
    return SameDraw(now.draws[i], now, was.draws[j], was, dx, dy);
  }
  void Matched(size_t i, size_t j) {
    RecordedDraw& d = now.draws[i];
    if (d.key.kind == DrawKind::kLabel) d.bounds = was.draws[j].bounds, d.boundsKnown = true;
  }
  bool New(size_t i) {
    RecordedDraw& d = now.draws[i];
    Measure(d, now, measure);
    redraw.Add(d.bounds.left, d.bounds.top, d.bounds.right, d.bounds.bottom);
    return redraw.AddedArea() <= limit;
  }
  bool Gone(size_t j) {
    const DamageRect b = was.draws[j].bounds;
    redraw.Add(b.left + dx, b.top + dy, b.right + dx, b.bottom + dy);
    return redraw.AddedArea() <= limit;
  }
  // Matches the two records in order; false once too much is to be drawn.
  bool Run();
};

bool Matching::Run() {
  const size_t n = now.draws.size(), m = was.draws.size();
  size_t i = 0, j = 0;
  if (dx == 0 && dy == 0) i = j = std::min({same, n, m});
  const bool inPlace = dx == 0 && dy == 0;
  while (i < n && j < m) {
    if ((inPlace && SameInPlace(now.draws[i], was.draws[j])) || Same(i, j)) {
      Matched(i++, j++);
      continue;
    }
    size_t inserted = 0, removed = 0;
    for (size_t k = 1; k <= kLookAhead && inserted == 0 && removed == 0; ++k) {
      if (i + k < n && Same(i + k, j))
        inserted = k;
      else if (j + k < m && Same(i, j + k))
        removed = k;
    }
    if (inserted == 0 && removed == 0) inserted = removed = 1;
    for (; inserted > 0; --inserted)
      if (!New(i++)) return false;
    for (; removed > 0; --removed)
      if (!Gone(j++)) return false;
  }
  while (i < n)
    if (!New(i++)) return false;
  while (j < m)
    if (!Gone(j++)) return false;
  return true;
}

// The move most of the quads drawn at the same place in both records made,
// if any did; the first `same` drawings are known not to have moved.
bool GuessMove(const FrameRecord& now, const FrameRecord& was, size_t same, int64_t& dx,
               int64_t& dy) {
  struct Count {
    int64_t dx = 0, dy = 0;
    int count = 0;
  };
  std::array<Count, 4> counts{};
  const size_t n = std::min(now.draws.size(), was.draws.size());
  for (size_t i = same; i < n; ++i) {
    const DrawKey& a = now.draws[i].key;
    const DrawKey& b = was.draws[i].key;
    if (a.kind != DrawKind::kQuad || b.kind != DrawKind::kQuad || a.content != b.content) continue;
    const int64_t mx = int64_t{a.x} - b.x, my = int64_t{a.y} - b.y;
    if (mx == 0 && my == 0) continue;
    // The most common move, counted as a majority vote among four.
    Count* slot = nullptr;
    for (Count& c : counts)
      if (c.count > 0 && c.dx == mx && c.dy == my) slot = &c;
    for (Count& c : counts)
      if (slot == nullptr && c.count == 0) slot = &c, c = Count{mx, my, 0};
    if (slot == nullptr) {
      for (Count& c : counts) --c.count;
      continue;
    }
    ++slot->count;
  }
  const Count& best =
      *std::max_element(counts.begin(), counts.end(),
                        [](const Count& p, const Count& q) { return p.count < q.count; });
  if (best.count < kFewestMoved) return false;
  dx = best.dx, dy = best.dy;
  return true;
}

// Where nothing of the old frame comes into view.
void AddUncovered(FrameDamage& redraw, int64_t dx, int64_t dy, int width, int height) {
  if (dx > 0) redraw.Add(0, 0, dx, height);
  if (dx < 0) redraw.Add(width + dx, 0, width, height);
  if (dy > 0) redraw.Add(0, 0, width, dy);
  if (dy < 0) redraw.Add(0, height + dy, width, height);
}

bool TryMove(FrameRecord& now, const FrameRecord& was, size_t same, int width, int height,
             const LabelMeasure& measure, FrameDamage& redraw, int64_t dx, int64_t dy,
             int64_t limit) {
  redraw.Fit(width, height);
  redraw.Forget();
  if (std::llabs(dx) >= width || std::llabs(dy) >= height) return false;
  AddUncovered(redraw, dx, dy, width, height);
  Matching matching{now, was, measure, redraw, dx, dy, limit, same};
  return redraw.AddedArea() <= limit && matching.Run();
}

// Whether the drawings of `now` from `i` on and those of `was` from `j` on
// that touch `r` are the same, in the same order and in place.
bool SameOver(const FrameRecord& now, size_t i, const FrameRecord& was, size_t j,
              const DamageRect& r) {
  const auto next = [&r](const FrameRecord& record, size_t& k) {
    while (k < record.draws.size() && !r.Touches(record.draws[k].bounds)) ++k;
    return k < record.draws.size();
  };
  for (;; ++i, ++j) {
    const bool more = next(now, i);
    if (more != next(was, j)) return false;
    if (!more) return true;
    if (!SameDraw(now.draws[i], now, was.draws[j], was, 0, 0)) return false;
  }
}

// After a move: the largest opaque drawing that is where it was, as it was,
// with the same drawings over it as before. Its pixels are then those it
// had on the screen, whatever moved beneath it. Every label must have been
// measured.
DamageRect KeptInPlace(const FrameRecord& now, const FrameRecord& was) {
  DamageRect kept;
  for (size_t i = 1; i < now.draws.size(); ++i) {
    const RecordedDraw& d = now.draws[i];
    // The map's quads move with the view; only what is drawn over it stays.
    if (d.key.kind == DrawKind::kQuad || !Opaque(d)) continue;
    const DamageRect b = d.bounds;
    if (b.Area() < kFewestKeptPixels || b.Area() <= kept.Area()) continue;
    for (size_t j = 1; j < was.draws.size(); ++j) {
      if (!SameDraw(d, now, was.draws[j], was, 0, 0)) continue;
      if (SameOver(now, i + 1, was, j + 1, b)) kept = b;
      break;
    }
  }
  return kept;
}

// The parts of `r` outside `cut`, added to `into`.
void AddOutside(const DamageRect& r, const DamageRect& cut, std::vector<DamageRect>& into) {
  if (!r.Touches(cut)) {
    into.push_back(r);
    return;
  }
  const int top = std::max(r.top, cut.top), bottom = std::min(r.bottom, cut.bottom);
  const DamageRect parts[] = {{r.left, r.top, r.right, top},
                              {r.left, bottom, r.right, r.bottom},
                              {r.left, top, std::max(r.left, cut.left), bottom},
                              {std::min(r.right, cut.right), top, r.right, bottom}};
  for (const DamageRect& p : parts)
    if (!p.Empty()) into.push_back(p);
}

// Finds what stayed on the screen while the view moved, and leaves it out
// of what is drawn again.
void FindKept(const FrameRecord& now, const FrameRecord& was, FrameChange& change) {
  change.kept = KeptInPlace(now, was);
  if (change.kept.Empty()) return;
  std::vector<DamageRect> redraw;
  for (const DamageRect& r : change.redraw) AddOutside(r, change.kept, redraw);
  change.redraw = std::move(redraw);
}

}  // namespace

void MeasureLabels(FrameRecord& record, const LabelMeasure& measure, size_t from) {
  for (size_t i = from; i < record.draws.size(); ++i) Measure(record.draws[i], record, measure);
}

bool DiffFrames(FrameRecord& now, const FrameRecord& was, size_t same, int width, int height,
                const LabelMeasure& measure, FrameDiffer& differ, FrameChange& change) {
  if (!now.FromClear() || !was.FromClear()) return false;
  if (now.draws.front().key.pixel != was.draws.front().key.pixel) return false;
  const int64_t limit = int64_t{width} * height / kMostRedrawnShare;
  FrameDamage& redraw = differ.redraw;
  bool found = false;
  int64_t best = limit + 1;
  const auto take = [&](int64_t dx, int64_t dy) {
    found = true;
    best = redraw.AddedArea();
    change.dx = dx, change.dy = dy;
    change.redraw = redraw.Added();
    change.kept = DamageRect{};
  };
  // A view that moved is tried first: in place, its map would match nowhere.
  int64_t dx = 0, dy = 0;
  if (GuessMove(now, was, same, dx, dy) &&
      TryMove(now, was, same, width, height, measure, redraw, dx, dy, limit))
    take(dx, dy);
  if (best > limit / 4 &&
      TryMove(now, was, same, width, height, measure, redraw, 0, 0, std::min(best, limit)) &&
      redraw.AddedArea() < best)
    take(0, 0);
  MeasureLabels(now, measure, same);  // those repeated were measured before
  if (found && (change.dx != 0 || change.dy != 0)) FindKept(now, was, change);
  return found;
}

}  // namespace kolvane
