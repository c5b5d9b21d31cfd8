#include "platform/draw/quad_batch.h"

#include <algorithm>

#include "platform/draw/pixel_rows.h"

// Why a batch is recorded rather than drawn: composited, each field's stack
// of quads over an opaque bottom goes straight into the frame, everything
// else is laid band by band (band_compositing.h), a batch that repeats the
// last one costs only what was drawn over it since, and one that differs in
// a few draws only their rectangles (batch_memo.h).

namespace kolvane {

namespace {

// The rows of the texture that hold any drawn pixel, [first, end).
bool DrawnRows(const QuadTexture& quad, int& first, int& end) {
  if (quad.strips.empty()) return false;
  first = quad.strips.front().row;
  end = quad.strips.back().row + quad.strips.back().rows;
  return true;
}

// What is still to be put back goes back before the batch reads or writes
// the frame, or replaces the memo: all of it under a clear, else where the
// bands of the batch's draws reach.
void PutBackUnderBatch(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage) {
  if (batch.clearPending) {
    PutBackAllKept(batch, frame, damage);
    return;
  }
  for (const QuadDraw& d : batch.draws)
    PutBackKept(batch, frame, damage, d.frameX, int64_t{d.frameY / kBandRows} * kBandRows,
                int64_t{d.frameX} + d.width,
                (int64_t{d.frameY} + d.height + kBandRows - 1) / kBandRows * kBandRows, false);
}

// What a composited batch writes: all of the frame under a clear, else the
// rectangles of its draws.
void MarkBatchDamage(const RecordedBatch& batch, FrameDamage& damage) {
  if (batch.clearPending) {
    damage.AddAll();
    return;
  }
  for (const QuadDraw& d : batch.draws)
    damage.Add(d.frameX, d.frameY, int64_t{d.frameX} + d.width, int64_t{d.frameY} + d.height);
}

// Composites the batch whole, as its plan says.
void CompositeWhole(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage) {
  // A clear under draws laid out as in a batch before (a texture remade, the
  // second frame of a map, a menu) mostly gives the pixels it replaces; only
  // those that come out different are sent. Where the layout is new (a
  // scroll, a new map) nearly everything differs, and looking again would
  // cost a copy and a comparison of the whole frame for nothing.
  if (batch.planner.Choose(batch, frame.width, frame.height) && batch.clearPending &&
      batch.keepStacks)
    damage.LookAgain(frame, 0, 0, frame.width, frame.height);
  MarkBatchDamage(batch, damage);
  CompositeBands(batch, batch.planner, batch.kernel, frame, batch.bands);
  CompositeStacks(batch, batch.planner.Stacks(), batch.stackKernel,
                  batch.keepStacks ? &batch.keptStacks : nullptr, frame, batch.bands);
}

void EmptyBatch(RecordedBatch& batch) {
  batch.draws.clear();
  batch.clearPending = false;
}

}  // namespace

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

void MarkFrameRows(QuadBatch& batch, int64_t first, int64_t count, int64_t left, int64_t right) {
  batch.memo.MarkRows(first, count, left, right);
}

void PutBackKept(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage, int64_t left,
                 int64_t top, int64_t right, int64_t bottom, bool covered) {
  batch.memo.PutBack(frame, damage, left, top, right, bottom, covered);
}

void PutBackAllKept(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage) {
  batch.memo.PutBackAll(frame, damage);
}

void ForgetBatchMemo(QuadBatch& batch) {
  batch.memo.Forget();
  ForgetKeptStacks(batch.keptStacks);
}

void SettleFrame(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage) {
  SettleBatch(batch, frame, damage);
  PutBackAllKept(batch, frame, damage);
}

void SettleBatch(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage) {
  if (!batch.Pending()) return;
  damage.Fit(frame.width, frame.height);
  PutBackUnderBatch(batch, frame, damage);
  BatchMemo& memo = batch.memo;
  const bool repeated = memo.Repeats(batch, frame);
  if (repeated && memo.Stored()) {
    memo.PutOffRestore(frame);
    EmptyBatch(batch);
    return;
  }
  // Without kept fields every field is composited, as in a map's first frames.
  const bool damageable = !repeated && batch.keepStacks && memo.FindDamage(batch, frame);
  if (damageable && memo.Stored()) {
    memo.CompositeDamage(batch, frame, damage);
    EmptyBatch(batch);
    return;
  }
  CompositeWhole(batch, frame, damage);
  memo.Update(batch, frame, repeated, damageable);
  EmptyBatch(batch);
}

}  // namespace kolvane
