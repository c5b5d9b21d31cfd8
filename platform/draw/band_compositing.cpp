#include "platform/draw/band_compositing.h"

#include <algorithm>

#include "platform/draw/pixel_rows.h"

// Drawn one after another, a playfield frame's clear and four map layers
// pass over the 1.9 MB frame five times. Laid band by band, every layer of
// a band costs almost nothing until the band is stored once, and a field's
// stack goes to the frame in one pass of its own.

namespace kolvane {

namespace {

// Spare pixels after each band row: the layer kernel works in whole vectors.
constexpr int kBandSpare = 16;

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

// One band of rows of the frame, [first, first + rows), in the band buffer.
struct Band {
  int first = 0;
  int rows = 0;
  uint32_t* pixels = nullptr;
  int64_t stride = 0;
};

// Lays the part of `draw` inside the band onto the band buffer.
void LayDraw(const QuadDraw& draw, CompositeKernel kernel, const Band& band) {
  const int top = std::max(draw.frameY, band.first);
  const int bottom = std::min(draw.frameY + draw.height, band.first + band.rows);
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
  kernel(band.pixels + (top - band.first) * band.stride + draw.frameX, band.stride, layer);
}

// What the band starts from: the pending clear colour or the frame's rows,
// only where no opaque quad covers it.
void StartBand(const RecordedBatch& batch, const BandPlan& plan, const PixelBuffer& frame,
               const Band& band) {
  for (const CoverRect& part : plan.start)
    for (int y = part.top; y < part.bottom; ++y) {
      uint32_t* to = band.pixels + (y - band.first) * band.stride + part.left;
      if (batch.clearPending)
        FillRow(to, part.right - part.left, batch.clearPixel);
      else
        CopyRow(to, frame.Row(y) + part.left, part.right - part.left);
    }
}

// Stores the band into the frame, but for the parts stacks fill.
void StoreBand(const BandPlan& plan, PixelBuffer& frame, const Band& band) {
  for (const CoverRect& part : plan.store)
    for (int y = part.top; y < part.bottom; ++y)
      CopyRow(frame.Row(y) + part.left, band.pixels + (y - band.first) * band.stride + part.left,
              part.right - part.left);
}

// A band that lays no draw stores what it starts from, and it starts from
// what it stores, since only stacks cover any of it: the clear, if one is
// pending, goes straight into the frame.
void ClearBand(const RecordedBatch& batch, const BandPlan& plan, PixelBuffer& frame) {
  if (!batch.clearPending) return;
  for (const CoverRect& part : plan.store)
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

// Fills scratch.stackList with the plan's stacks on the frame and
// scratch.stackLayers with their layers, bottoms first.
void ListStacks(const RecordedBatch& batch, const StackPlan& plan, PixelBuffer& frame,
                BandScratch& scratch) {
  const size_t count = plan.starts.size() - 1;
  scratch.stackLayers.clear();
  scratch.stackList.resize(count);
  for (size_t s = 0; s < count; ++s) {
    const QuadDraw& bottom = batch.draws[static_cast<size_t>(plan.members[plan.starts[s]])];
    CompositeStack& stack = scratch.stackList[s];
    stack.dst = frame.Row(bottom.frameY) + bottom.frameX;
    stack.dstStride = frame.width;
    stack.width = bottom.width;
    stack.height = bottom.height;
    stack.count = plan.starts[s + 1] - plan.starts[s];
    stack.layers = nullptr;
    for (int m = plan.starts[s]; m < plan.starts[s + 1]; ++m)
      scratch.stackLayers.push_back(
          LayerOf(batch.draws[static_cast<size_t>(plan.members[static_cast<size_t>(m)])], bottom));
  }
  for (size_t s = 0; s < count; ++s)
    scratch.stackList[s].layers = scratch.stackLayers.data() + plan.starts[s];
}

}  // namespace

void CompositeBands(const RecordedBatch& batch, const BatchPlanner& planner, CompositeKernel kernel,
                    PixelBuffer& frame, BandScratch& scratch) {
  const int64_t stride = frame.width + kBandSpare;
  scratch.band.resize(static_cast<size_t>(stride) * kBandRows);
  for (int b = 0; b < BandCount(frame.height); ++b) {
    const BandPlan& plan = planner.Band(b);
    if (plan.draws.empty()) {
      ClearBand(batch, plan, frame);
      continue;
    }
    const int first = b * kBandRows;
    const Band band{first, std::min(kBandRows, frame.height - first), scratch.band.data(), stride};
    StartBand(batch, plan, frame, band);
    for (int index : plan.draws) LayDraw(batch.draws[static_cast<size_t>(index)], kernel, band);
    StoreBand(plan, frame, band);
  }
}

// Stacks on the same rows (a row of fields) are composited together, frame
// row by frame row, so that the frame is written front to back as the bands
// write it.
void CompositeStacks(const RecordedBatch& batch, const StackPlan& plan, StackKernel kernel,
                     StackCache* kept, PixelBuffer& frame, BandScratch& scratch) {
  const size_t count = plan.starts.size() - 1;
  if (count == 0) return;  // nor does a batch without stacks age the kept ones
  ListStacks(batch, plan, frame, scratch);
  std::vector<CompositeStack>& stacks = scratch.stackList;
  if (kept != nullptr) UseKeptStacks(*kept, stacks.data(), count);
  // By frame position; stacks on the same rows form a run.
  std::sort(stacks.begin(), stacks.end(), [](const CompositeStack& a, const CompositeStack& b) {
    if (a.height != b.height) return a.height < b.height;
    return a.dst < b.dst;
  });
  const auto rowOf = [&](const CompositeStack& stack) {
    return (stack.dst - frame.pixels.data()) / frame.width;
  };
  for (size_t s = 0; s < count;) {
    size_t end = s + 1;
    const int64_t row = rowOf(stacks[s]);
    while (end < count && stacks[end].height == stacks[s].height && rowOf(stacks[end]) == row)
      ++end;
    kernel(stacks.data() + s, static_cast<int>(end - s));
    s = end;
  }
  if (kept != nullptr) KeepStacks(*kept);
}

}  // namespace kolvane
