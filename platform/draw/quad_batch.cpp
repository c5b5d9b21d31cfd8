#include "platform/draw/quad_batch.h"

#include <algorithm>

#include "platform/draw/pixel_rows.h"

// Why a batch is recorded rather than drawn: a playfield frame is its clear
// and four map layers, and drawn one after another they pass over the 1.9 MB
// frame five times. Composited, each field's stack of quads over an opaque
// bottom goes straight into the frame (or is copied when the same stack was
// kept from an earlier batch, stack_cache.h), and everything else is laid
// band by band in a buffer of kBandRows rows that stays in the first-level
// cache, each band stored into the frame once. Which draws form stacks and
// what each band does is planned once per layout and kept while it holds.

namespace kolvane {

namespace {

// Spare pixels after each band row: the layer kernel works in whole vectors.
constexpr int kBandSpare = 16;

// The rows of the texture that hold any drawn pixel, [first, end).
bool DrawnRows(const QuadTexture& quad, int& first, int& end) {
  if (quad.strips.empty()) return false;
  first = quad.strips.front().row;
  end = quad.strips.back().row + quad.strips.back().rows;
  return true;
}

// The key bits of `quad` from texture pixel (x, y) on; none when the texture
// has no key pixels. The band path and the stack path read them alike.
KeyBits KeyBitsAt(const QuadTexture& quad, int x, int y) {
  KeyBits bits;
  if (!quad.Keyed()) return bits;
  bits.first = &quad.keyBits[static_cast<size_t>(y * quad.keyBitStride)];
  bits.stride = quad.keyBitStride;
  bits.firstBit = x;
  return bits;
}

// Lays the part of `draw` inside frame rows [bandFirst, bandFirst + rows)
// onto the band buffer.
void LayDraw(const QuadBatch& batch, const QuadDraw& draw, int bandFirst, int rows, uint32_t* band,
             int64_t stride) {
  const int top = std::max(draw.frameY, bandFirst);
  const int bottom = std::min(draw.frameY + draw.height, bandFirst + rows);
  if (top >= bottom) return;
  const QuadTexture& quad = *draw.quad;
  const PixelBuffer& pixels = quad.Pixels();
  const int sy = draw.sourceY + (top - draw.frameY);
  CompositeLayer layer;
  layer.src = pixels.Row(sy) + draw.sourceX;
  layer.srcEnd = pixels.pixels.data() + pixels.pixels.size();
  layer.srcStride = pixels.width;
  layer.bits = KeyBitsAt(quad, draw.sourceX, sy);
  layer.width = draw.width;
  layer.height = bottom - top;
  layer.alpha = draw.alpha;
  batch.kernel(band + (top - bandFirst) * stride + draw.frameX, stride, layer);
}

// Sorts runs of columns and merges those that touch or overlap.
void MergeRuns(std::vector<std::pair<int, int>>& runs) {
  std::sort(runs.begin(), runs.end());
  size_t kept = 0;
  for (const auto& run : runs) {
    if (kept > 0 && run.first <= runs[kept - 1].second)
      runs[kept - 1].second = std::max(runs[kept - 1].second, run.second);
    else
      runs[kept++] = run;
  }
  runs.resize(kept);
}

// The parts band `b` must start from the clear or the frame, and those it
// must store: only where its draws reach (everywhere under a clear), and
// neither where opaque quads cover them, since nothing beneath them shows,
// nor, for the store, where stacks write the frame themselves. The band's
// draw list still holds its stacks' bottoms.
void PlanBand(QuadBatch& batch, int b, int first, int rows, int width) {
  BandParts& parts = batch.Plan().bandParts[static_cast<size_t>(b)];
  batch.opaqueRects.clear();
  batch.stackRects.clear();
  batch.reach.clear();
  for (int index : batch.Plan().bandDraws[static_cast<size_t>(b)]) {
    const QuadDraw& d = batch.draws[static_cast<size_t>(index)];
    batch.reach.emplace_back(d.frameX, d.frameX + d.width);
    if (!Opaque(d)) continue;
    const CoverRect rect{d.frameX, d.frameX + d.width, d.frameY, d.frameY + d.height};
    batch.opaqueRects.push_back(rect);
    if (batch.Plan().stacks.role[static_cast<size_t>(index)] == kStackBottom)
      batch.stackRects.push_back(rect);
  }
  if (batch.clearPending) batch.reach.assign(1, {0, width});
  MergeRuns(batch.reach);
  UncoveredParts(batch.opaqueRects, batch.reach, first, rows, batch.coverScratch, parts.start);
  UncoveredParts(batch.stackRects, batch.reach, first, rows, batch.coverScratch, parts.store);
}

// Stores the band into the frame, but for the parts stacks fill.
void StoreBand(const QuadBatch& batch, PixelBuffer& frame, int first, const uint32_t* band,
               int64_t stride) {
  const BandParts& parts = batch.Plan().bandParts[static_cast<size_t>(first / kBandRows)];
  for (const CoverRect& part : parts.store)
    for (int y = part.top; y < part.bottom; ++y)
      CopyRow(frame.Row(y) + part.left, band + (y - first) * stride + part.left,
              part.right - part.left);
}

// A band that lays no draw stores what it starts from, and it starts from
// what it stores, since only stacks cover any of it: the clear, if one is
// pending, goes straight into the frame.
void ClearBand(const QuadBatch& batch, PixelBuffer& frame, int first) {
  if (!batch.clearPending) return;
  const BandParts& parts = batch.Plan().bandParts[static_cast<size_t>(first / kBandRows)];
  for (const CoverRect& part : parts.store)
    for (int y = part.top; y < part.bottom; ++y)
      FillRow(frame.Row(y) + part.left, part.right - part.left, batch.clearPixel);
}

// The layer of draw `d` in a stack over `bottom`.
StackLayer LayerOf(const QuadDraw& d, const QuadDraw& bottom) {
  const QuadTexture& quad = *d.quad;
  StackLayer layer;
  layer.src = quad.Pixels().Row(d.sourceY) + d.sourceX;
  layer.srcStride = quad.Pixels().width;
  layer.bits = KeyBitsAt(quad, d.sourceX, d.sourceY);
  layer.alpha = d.alpha;
  layer.firstRow = d.frameY - bottom.frameY;
  layer.endRow = layer.firstRow + d.height;
  return layer;
}

// Composites every stack of the plan straight into the frame. Stacks on the
// same rows (a row of fields) are composited together, frame row by frame
// row, so that the frame is written front to back as the bands write it.
void CompositeStacks(QuadBatch& batch, PixelBuffer& frame) {
  const StackPlan& plan = batch.Plan().stacks;
  const size_t count = plan.starts.size() - 1;
  if (count == 0) return;  // nor does a batch without stacks age the kept ones
  batch.stackLayers.clear();
  batch.stackList.resize(count);
  for (size_t s = 0; s < count; ++s) {
    const QuadDraw& bottom = batch.draws[static_cast<size_t>(plan.members[plan.starts[s]])];
    CompositeStack& stack = batch.stackList[s];
    stack.dst = frame.Row(bottom.frameY) + bottom.frameX;
    stack.dstStride = frame.width;
    stack.width = bottom.width;
    stack.height = bottom.height;
    stack.count = plan.starts[s + 1] - plan.starts[s];
    stack.layers = nullptr;
    for (int m = plan.starts[s]; m < plan.starts[s + 1]; ++m)
      batch.stackLayers.push_back(
          LayerOf(batch.draws[static_cast<size_t>(plan.members[static_cast<size_t>(m)])], bottom));
  }
  for (size_t s = 0; s < count; ++s)
    batch.stackList[s].layers = batch.stackLayers.data() + plan.starts[s];
  if (batch.keepStacks) UseKeptStacks(batch.keptStacks, batch.stackList.data(), count);
  // By frame position; stacks on the same rows form a run.
  std::sort(batch.stackList.begin(), batch.stackList.end(),
            [](const CompositeStack& a, const CompositeStack& b) {
              if (a.height != b.height) return a.height < b.height;
              return a.dst < b.dst;
            });
  for (size_t s = 0; s < count;) {
    size_t end = s + 1;
    const int64_t row = (batch.stackList[s].dst - frame.pixels.data()) / frame.width;
    while (end < count && batch.stackList[end].height == batch.stackList[s].height &&
           (batch.stackList[end].dst - frame.pixels.data()) / frame.width == row)
      ++end;
    batch.stackKernel(batch.stackList.data() + s, static_cast<int>(end - s));
    s = end;
  }
  if (batch.keepStacks) KeepStacks(batch.keptStacks);
}

// What the band starts from: the pending clear colour or the frame's rows,
// only where no opaque quad covers it.
void StartBand(const QuadBatch& batch, const PixelBuffer& frame, int first, uint32_t* band,
               int64_t stride) {
  const BandParts& parts = batch.Plan().bandParts[static_cast<size_t>(first / kBandRows)];
  for (const CoverRect& part : parts.start)
    for (int y = part.top; y < part.bottom; ++y) {
      uint32_t* to = band + (y - first) * stride + part.left;
      if (batch.clearPending)
        FillRow(to, part.right - part.left, batch.clearPixel);
      else
        CopyRow(to, frame.Row(y) + part.left, part.right - part.left);
    }
}

bool SameDraw(const QuadDraw& a, const QuadDraw& b) {
  return a.quad == b.quad && a.frameX == b.frameX && a.frameY == b.frameY &&
         a.sourceX == b.sourceX && a.sourceY == b.sourceY && a.width == b.width &&
         a.height == b.height && a.alpha == b.alpha;
}

// Whether the pending batch draws as many quads over the same clear as the
// one the memo was made from.
bool LikeMemo(const QuadBatch& batch, const PixelBuffer& frame) {
  const BatchMemo& memo = batch.memo;
  return batch.clearPending && !batch.draws.empty() && memo.clearPixel == batch.clearPixel &&
         memo.draws.size() == batch.draws.size() &&
         memo.dirty.size() == static_cast<size_t>(frame.height);
}

// Whether the pending batch is the one the memo was made from.
bool RepeatsMemo(const QuadBatch& batch, const PixelBuffer& frame) {
  return LikeMemo(batch, frame) &&
         std::equal(batch.draws.begin(), batch.draws.end(), batch.memo.draws.begin(), SameDraw);
}

void PutOffRestore(BatchMemo& memo, const PixelBuffer& frame);

CoverRect RectOf(const QuadDraw& d) {
  return {d.frameX, d.frameX + d.width, d.frameY, d.frameY + d.height};
}

// The batch's damage against the memo's batch, when the two are alike and
// only a few draws differ: the rectangles where a draw differs, as it was
// and as it is. False when the damage would cover more than a share of the
// frame, where compositing the whole batch is the cheaper way.
bool FindDamage(const QuadBatch& batch, const PixelBuffer& frame, std::vector<CoverRect>& damage) {
  constexpr int64_t kShare = 8;  // of the frame's pixels, at most
  damage.clear();
  if (!LikeMemo(batch, frame)) return false;
  const int64_t limit = static_cast<int64_t>(frame.width) * frame.height / kShare;
  int64_t area = 0;
  const auto add = [&](const CoverRect& r) {
    if (std::find(damage.begin(), damage.end(), r) != damage.end()) return;
    damage.push_back(r);
    area += static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top);
  };
  for (size_t i = 0; i < batch.draws.size() && area <= limit; ++i) {
    const QuadDraw& now = batch.draws[i];
    const QuadDraw& was = batch.memo.draws[i];
    if (SameDraw(now, was)) continue;
    add(RectOf(was));
    add(RectOf(now));
  }
  return area <= limit;
}

// Draws the part of `d` inside `r` pixel by pixel, as drawing the quad at
// once would: its key pixels left out, the rest blended with its alpha.
void DrawInside(const QuadDraw& d, const CoverRect& r, PixelBuffer& frame) {
  const int left = std::max(d.frameX, r.left), right = std::min(d.frameX + d.width, r.right);
  const int top = std::max(d.frameY, r.top), bottom = std::min(d.frameY + d.height, r.bottom);
  const QuadTexture& quad = *d.quad;
  for (int y = top; y < bottom; ++y) {
    const int sy = d.sourceY + (y - d.frameY);
    const uint32_t* src = quad.Pixels().Row(sy) + d.sourceX - d.frameX;
    uint32_t* dst = frame.Row(y);
    for (int x = left; x < right; ++x) {
      if (!quad.Drawn(d.sourceX + (x - d.frameX), sy)) continue;
      dst[x] = d.alpha == 255 ? src[x] : BlendPixel(src[x], dst[x], d.alpha);
    }
  }
}

// The frame from the memo's result with only the damage composited again:
// each damaged rectangle from the clear up through every draw that reaches
// into it, in the batch's order. The memo then holds this batch's result.
void CompositeDamage(QuadBatch& batch, PixelBuffer& frame, const std::vector<CoverRect>& damage,
                     FrameDamage& frameDamage) {
  BatchMemo& memo = batch.memo;
  PutOffRestore(memo, frame);
  for (const CoverRect& r : damage) {
    const int left = std::max(r.left, 0), right = std::min(r.right, frame.width);
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, frame.height);
    if (left >= right || top >= bottom) continue;
    const CoverRect inside{left, right, top, bottom};
    frameDamage.Add(left, top, right, bottom);
    for (int y = top; y < bottom; ++y) FillRow(frame.Row(y) + left, right - left, batch.clearPixel);
    for (const QuadDraw& d : batch.draws)
      if (d.frameX < right && d.frameX + d.width > left && d.frameY < bottom &&
          d.frameY + d.height > top)
        DrawInside(d, inside, frame);
    for (int y = top; y < bottom; ++y)
      CopyRow(memo.frame.Row(y) + left, frame.Row(y) + left, right - left);
  }
  memo.draws.swap(batch.draws);
}

// The parts of rows drawn on since are to be put back from the memo, as
// rectangles of rows alike. They are put back only when something reads or
// draws over them (PutBackKept): most are covered whole by what is drawn
// next (the status panel's picture), and need no copy at all.
void PutOffRestore(BatchMemo& memo, const PixelBuffer& frame) {
  CoverRect run{0, 0, 0, 0};
  const auto close = [&] {
    if (run.left < run.right && run.top < run.bottom) memo.putBack.push_back(run);
    run = CoverRect{0, 0, 0, 0};
  };
  for (int y = 0; y < frame.height; ++y) {
    const auto row = static_cast<size_t>(y);
    if (!memo.dirty[row]) {
      close();
      continue;
    }
    const int left = static_cast<int>(std::clamp<int64_t>(memo.dirtyLeft[row], 0, frame.width));
    const int right = static_cast<int>(std::clamp<int64_t>(memo.dirtyRight[row], 0, frame.width));
    memo.dirty[row] = 0;
    if (run.bottom == y && run.left == left && run.right == right) {
      ++run.bottom;
      continue;
    }
    close();
    run = CoverRect{left, right, y, y + 1};
  }
  close();
}

// Puts back the part `r` of a rectangle still to be put back. What is
// drawn over it next is mostly drawn as it was (the panel's texts, the
// pointer at rest), so it is looked at again rather than counted as damage.
void PutBackPart(BatchMemo& memo, PixelBuffer& frame, FrameDamage& damage, const CoverRect& r) {
  damage.LookAgain(frame, r.left, r.top, r.right, r.bottom);
  for (int y = r.top; y < r.bottom; ++y)
    CopyRow(frame.Row(y) + r.left, memo.frame.Row(y) + r.left, r.right - r.left);
}

// What a composited batch writes: all of the frame under a clear, else the
// rectangles of its draws.
void MarkBatchDamage(const QuadBatch& batch, FrameDamage& damage) {
  if (batch.clearPending) {
    damage.AddAll();
    return;
  }
  for (const QuadDraw& d : batch.draws)
    damage.Add(d.frameX, d.frameY, int64_t{d.frameX} + d.width, int64_t{d.frameY} + d.height);
}

// After compositing: a batch over a cleared frame becomes the memo's
// candidate, and is stored when it repeated the candidate before it, or
// differed from it in a few draws only (the next batch then composites only
// its damage). A batch over what the frame held, or a clear alone, only drew
// on the frame.
void UpdateMemo(QuadBatch& batch, const PixelBuffer& frame, bool repeated, bool damageable) {
  BatchMemo& memo = batch.memo;
  if (!batch.clearPending || batch.draws.empty()) {
    if (batch.draws.empty()) MarkFrameRows(batch, 0, frame.height);
    // The bands store back what they started from beside the draws, so only
    // the draws' own rectangles differ from the memo: the panel's icon
    // leaves the map's rows beside the panel as they were.
    for (const QuadDraw& d : batch.draws)
      MarkFrameRows(batch, d.frameY, d.height, d.frameX, int64_t{d.frameX} + d.width);
    return;
  }
  memo.dirty.assign(static_cast<size_t>(frame.height), 0);
  memo.dirtyLeft.assign(static_cast<size_t>(frame.height), 0);
  memo.dirtyRight.assign(static_cast<size_t>(frame.height), 0);
  memo.stored = repeated || damageable;
  if (memo.stored) memo.frame = frame;
  if (repeated) return;
  // The batch is emptied right after; its draws move into the memo, which
  // hands back its old vector's room for the next batch.
  memo.draws.swap(batch.draws);
  memo.clearPixel = batch.clearPixel;
}

DrawShape ShapeOf(const QuadDraw& d) {
  return {d.frameX, d.frameY, d.width, d.height, Opaque(d)};
}

// Whether `plan` holds for the batch: as many draws, each opaque where it
// was opaque, and each where it was, but for the layers of stacks, which need
// only lie inside their stack's bottom still (an arrow turned on its field
// covers other rows of it). Every stack then still has its opaque bottom,
// holds its layers, and has nothing else drawn over it.
bool PlanHolds(const BatchPlan& plan, const QuadBatch& batch, int bands) {
  const StackPlan& stacks = plan.stacks;
  const size_t count = batch.draws.size();
  if (plan.clear != batch.clearPending || plan.layout.size() != count ||
      plan.bandDraws.size() != static_cast<size_t>(bands))
    return false;
  for (size_t i = 0; i < count; ++i) {
    const QuadDraw& d = batch.draws[i];
    const DrawShape& was = plan.layout[i];
    if (stacks.role[i] != kStackLayer) {
      if (!(ShapeOf(d) == was)) return false;
      continue;
    }
    const auto group = static_cast<size_t>(stacks.groupOf[i]);
    const QuadDraw& bottom = batch.draws[static_cast<size_t>(stacks.groups[group].first)];
    if (Opaque(d) != was.opaque || !Holds(bottom, d)) return false;
  }
  return true;
}

// Plans the batch into its plan in use.
void PlanBatch(QuadBatch& batch, int bands, const PixelBuffer& frame) {
  BatchPlan& plan = batch.Plan();
  plan.clear = batch.clearPending;
  plan.bandDraws.resize(static_cast<size_t>(bands));
  plan.bandParts.resize(static_cast<size_t>(bands));
  for (auto& list : plan.bandDraws) list.clear();
  PlanStacks(batch.draws, plan.stacks);
  plan.layout.resize(batch.draws.size());
  for (size_t i = 0; i < batch.draws.size(); ++i) {
    const QuadDraw& d = batch.draws[i];
    plan.layout[i] = ShapeOf(d);
    if (plan.stacks.role[i] == kStackLayer) continue;
    for (int b = d.frameY / kBandRows; b <= (d.frameY + d.height - 1) / kBandRows; ++b)
      plan.bandDraws[static_cast<size_t>(b)].push_back(static_cast<int>(i));
  }
  for (int b = 0; b < bands; ++b) {
    const int first = b * kBandRows;
    PlanBand(batch, b, first, std::min(kBandRows, frame.height - first), frame.width);
    // Stacks write their rectangles themselves; the band lays the rest.
    std::erase_if(plan.bandDraws[static_cast<size_t>(b)], [&](int index) {
      return plan.stacks.role[static_cast<size_t>(index)] == kStackBottom;
    });
  }
}

// Chooses a kept plan that holds for the batch, or plans the batch afresh
// in place of the plan used longest ago; true when a kept one holds.
bool ChoosePlan(QuadBatch& batch, const PixelBuffer& frame, int bands) {
  ++batch.batchesPlanned;
  size_t oldest = 0;
  for (size_t p = 0; p < batch.plans.size(); ++p) {
    BatchPlan& plan = batch.plans[p];
    if (PlanHolds(plan, batch, bands)) {
      plan.lastUsed = batch.batchesPlanned;
      batch.planInUse = p;
      return true;
    }
    if (plan.lastUsed < batch.plans[oldest].lastUsed) oldest = p;
  }
  batch.plans[oldest].lastUsed = batch.batchesPlanned;
  batch.planInUse = oldest;
  PlanBatch(batch, bands, frame);
  return false;
}

}  // namespace

void MarkFrameRows(QuadBatch& batch, int64_t first, int64_t count, int64_t left, int64_t right) {
  BatchMemo& memo = batch.memo;
  if (!memo.stored) return;
  const int64_t rows = static_cast<int64_t>(memo.dirty.size());
  for (int64_t y = std::max<int64_t>(first, 0); y < std::min(first + count, rows); ++y) {
    const auto row = static_cast<size_t>(y);
    if (!memo.dirty[row]) {
      memo.dirty[row] = 1;
      memo.dirtyLeft[row] = left;
      memo.dirtyRight[row] = right;
    } else {
      memo.dirtyLeft[row] = std::min(memo.dirtyLeft[row], left);
      memo.dirtyRight[row] = std::max(memo.dirtyRight[row], right);
    }
  }
}

void PutBackKept(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage, int64_t left,
                 int64_t top, int64_t right, int64_t bottom, bool covered) {
  std::vector<CoverRect>& pending = batch.memo.putBack;
  if (pending.empty()) return;
  const auto clip = [](int64_t v, int size) {
    return static_cast<int>(std::clamp<int64_t>(v, 0, size));
  };
  const CoverRect area{clip(left, frame.width), clip(right, frame.width), clip(top, frame.height),
                       clip(bottom, frame.height)};
  if (area.left >= area.right || area.top >= area.bottom) return;
  // The rectangles around the area stay to be put back, up to four of each.
  std::vector<CoverRect>& left_over = batch.putBackScratch;
  left_over.clear();
  for (const CoverRect& p : pending) {
    const CoverRect inside{std::max(p.left, area.left), std::min(p.right, area.right),
                           std::max(p.top, area.top), std::min(p.bottom, area.bottom)};
    if (inside.left >= inside.right || inside.top >= inside.bottom) {
      left_over.push_back(p);
      continue;
    }
    if (!covered) PutBackPart(batch.memo, frame, damage, inside);
    if (p.top < inside.top) left_over.push_back({p.left, p.right, p.top, inside.top});
    if (inside.bottom < p.bottom) left_over.push_back({p.left, p.right, inside.bottom, p.bottom});
    if (p.left < inside.left) left_over.push_back({p.left, inside.left, inside.top, inside.bottom});
    if (inside.right < p.right)
      left_over.push_back({inside.right, p.right, inside.top, inside.bottom});
  }
  pending.swap(left_over);
}

void PutBackAllKept(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage) {
  for (const CoverRect& p : batch.memo.putBack) PutBackPart(batch.memo, frame, damage, p);
  batch.memo.putBack.clear();
}

void ForgetBatchMemo(QuadBatch& batch) {
  batch.memo.stored = false;
  batch.memo.draws.clear();
  ForgetKeptStacks(batch.keptStacks);
}

void RecordQuadDraw(QuadBatch& batch, const QuadTexture& quad, int x, int y, int alpha,
                    int frameWidth, int frameHeight) {
  alpha = std::clamp(alpha, 0, 255);
  int first = 0, end = 0;
  if (alpha == 0 || quad.pixels == nullptr || !DrawnRows(quad, first, end)) return;
  Span columns, rows;
  if (!ClipSpan(x, quad.Pixels().width, frameWidth, columns) ||
      !ClipSpan(static_cast<int64_t>(y) + first, end - first, frameHeight, rows))
    return;
  QuadDraw draw;
  draw.quad = &quad;
  draw.frameX = columns.target;
  draw.frameY = rows.target;
  draw.sourceX = static_cast<int>(columns.offset);
  draw.sourceY = first + static_cast<int>(rows.offset);
  draw.width = columns.count;
  draw.height = rows.count;
  draw.alpha = static_cast<uint32_t>(alpha);
  batch.draws.push_back(draw);
}

void RecordFrameClear(QuadBatch& batch, uint32_t pixel) {
  batch.draws.clear();
  batch.clearPending = true;
  batch.clearPixel = pixel;
}

void SettleFrame(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage) {
  SettleBatch(batch, frame, damage);
  PutBackAllKept(batch, frame, damage);
}

void SettleBatch(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage) {
  if (!batch.Pending()) return;
  damage.Fit(frame.width, frame.height);
  // What is still to be put back goes back before the batch reads or
  // writes the frame, or replaces the memo: all of it under a clear, else
  // where the bands of the batch's draws reach.
  if (batch.clearPending) {
    PutBackAllKept(batch, frame, damage);
  } else {
    for (const QuadDraw& d : batch.draws)
      PutBackKept(batch, frame, damage, d.frameX, int64_t{d.frameY / kBandRows} * kBandRows,
                  int64_t{d.frameX} + d.width,
                  (int64_t{d.frameY} + d.height + kBandRows - 1) / kBandRows * kBandRows, false);
  }
  const bool repeated = RepeatsMemo(batch, frame);
  if (repeated && batch.memo.stored) {
    PutOffRestore(batch.memo, frame);
    batch.draws.clear();
    batch.clearPending = false;
    return;
  }
  // Without kept fields every field is composited, as in a map's first frames.
  const bool damageable = !repeated && batch.keepStacks && FindDamage(batch, frame, batch.damage);
  if (damageable && batch.memo.stored) {
    CompositeDamage(batch, frame, batch.damage, damage);
    batch.draws.clear();
    batch.clearPending = false;
    return;
  }
  const int width = frame.width;
  const int bands = (frame.height + kBandRows - 1) / kBandRows;
  // A clear under draws laid out as in a batch before (a texture remade, the
  // second frame of a map, a menu) mostly gives the pixels it replaces; only
  // those that come out different are sent. Where the layout is new (a
  // scroll, a new map) nearly everything differs, and looking again would
  // cost a copy and a comparison of the whole frame for nothing.
  if (ChoosePlan(batch, frame, bands) && batch.clearPending && batch.keepStacks)
    damage.LookAgain(frame, 0, 0, frame.width, frame.height);
  MarkBatchDamage(batch, damage);
  const int64_t stride = width + kBandSpare;
  batch.band.resize(static_cast<size_t>(stride) * kBandRows);
  uint32_t* band = batch.band.data();
  for (int b = 0; b < bands; ++b) {
    const int first = b * kBandRows;
    const int rows = std::min(kBandRows, frame.height - first);
    const std::vector<int>& lays = batch.Plan().bandDraws[static_cast<size_t>(b)];
    if (lays.empty()) {
      ClearBand(batch, frame, first);
      continue;
    }
    StartBand(batch, frame, first, band, stride);
    for (int index : lays)
      LayDraw(batch, batch.draws[static_cast<size_t>(index)], first, rows, band, stride);
    StoreBand(batch, frame, first, band, stride);
  }
  CompositeStacks(batch, frame);
  UpdateMemo(batch, frame, repeated, damageable);
  batch.draws.clear();
  batch.clearPending = false;
}

}  // namespace kolvane
