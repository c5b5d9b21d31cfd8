#include "platform/draw/quad_batch.h"

#include <algorithm>

#include "platform/draw/pixel_rows.h"

// Why a batch is recorded rather than drawn: composited, each field's stack
// of quads over an opaque bottom goes straight into the frame, and
// everything else is laid band by band (band_compositing.h).

namespace kolvane {

namespace {

// The rows of the texture that hold any drawn pixel, [first, end).
bool DrawnRows(const QuadTexture& quad, int& first, int& end) {
  if (quad.strips.empty()) return false;
  first = quad.strips.front().row;
  end = quad.strips.back().row + quad.strips.back().rows;
  return true;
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

void ForgetKeptBatch(QuadBatch& batch) {
  ForgetKeptStacks(batch.keptStacks);
}

void SettleBatch(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage) {
  if (!batch.Pending()) return;
  damage.Fit(frame.width, frame.height);
  CompositeWhole(batch, frame, damage);
  EmptyBatch(batch);
}

}  // namespace kolvane
