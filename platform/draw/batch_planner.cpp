#include "platform/draw/batch_planner.h"

#include <algorithm>

// A plan is made once per layout and kept while it holds: a map that only
// turns an arrow or moves an object composites frame after frame with the
// plan of its first frame, and making one costs more than following it.

namespace kolvane {

namespace {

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

}  // namespace

bool BatchPlanner::Choose(const RecordedBatch& batch, int frameWidth, int frameHeight) {
  ++batchesPlanned_;
  const int bandCount = BandCount(frameHeight);
  size_t oldest = 0;
  for (size_t p = 0; p < plans_.size(); ++p) {
    Plan& plan = plans_[p];
    if (plan.HoldsFor(batch, bandCount)) {
      plan.lastUsed = batchesPlanned_;
      inUse_ = p;
      return true;
    }
    if (plan.lastUsed < plans_[oldest].lastUsed) oldest = p;
  }
  plans_[oldest].lastUsed = batchesPlanned_;
  inUse_ = oldest;
  plans_[oldest].Make(batch, frameWidth, frameHeight, scratch_);
  return false;
}

BatchPlanner::DrawShape BatchPlanner::ShapeOf(const QuadDraw& d) {
  return {d.frameX, d.frameY, d.width, d.height, Opaque(d)};
}

// As many draws, each opaque where it was opaque, and each where it was,
// but for the layers of stacks, which need only lie inside their stack's
// bottom still (an arrow turned on its field covers other rows of it).
// Every stack then still has its opaque bottom, holds its layers, and has
// nothing else drawn over it.
bool BatchPlanner::Plan::HoldsFor(const RecordedBatch& batch, int bandCount) const {
  const size_t count = batch.draws.size();
  if (clear != batch.clearPending || layout.size() != count ||
      bands.size() != static_cast<size_t>(bandCount))
    return false;
  for (size_t i = 0; i < count; ++i) {
    const QuadDraw& d = batch.draws[i];
    const DrawShape& was = layout[i];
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

void BatchPlanner::Plan::Make(const RecordedBatch& batch, int frameWidth, int frameHeight,
                              Scratch& scratch) {
  const int bandCount = BandCount(frameHeight);
  clear = batch.clearPending;
  bands.resize(static_cast<size_t>(bandCount));
  for (BandPlan& band : bands) band.draws.clear();
  PlanStacks(batch.draws, stacks);
  layout.resize(batch.draws.size());
  for (size_t i = 0; i < batch.draws.size(); ++i) {
    const QuadDraw& d = batch.draws[i];
    layout[i] = ShapeOf(d);
    if (stacks.role[i] == kStackLayer) continue;
    for (int b = d.frameY / kBandRows; b <= (d.frameY + d.height - 1) / kBandRows; ++b)
      bands[static_cast<size_t>(b)].draws.push_back(static_cast<int>(i));
  }
  for (int b = 0; b < bandCount; ++b) {
    const int first = b * kBandRows;
    MakeBand(batch, b, first, std::min(kBandRows, frameHeight - first), frameWidth, scratch);
    // Stacks write their rectangles themselves; the band lays the rest.
    std::erase_if(bands[static_cast<size_t>(b)].draws, [&](int index) {
      return stacks.role[static_cast<size_t>(index)] == kStackBottom;
    });
  }
}

// A band starts from the clear or the frame, and is stored, only where its
// draws reach (everywhere under a clear), and neither where opaque quads
// cover them, since nothing beneath them shows, nor, for the store, where
// stacks write the frame themselves. The band's draw list still holds its
// stacks' bottoms here.
void BatchPlanner::Plan::MakeBand(const RecordedBatch& batch, int b, int first, int rows,
                                  int frameWidth, Scratch& scratch) {
  BandPlan& band = bands[static_cast<size_t>(b)];
  scratch.opaqueRects.clear();
  scratch.stackRects.clear();
  scratch.reach.clear();
  for (int index : band.draws) {
    const QuadDraw& d = batch.draws[static_cast<size_t>(index)];
    scratch.reach.emplace_back(d.frameX, d.frameX + d.width);
    if (!Opaque(d)) continue;
    const CoverRect rect{d.frameX, d.frameX + d.width, d.frameY, d.frameY + d.height};
    scratch.opaqueRects.push_back(rect);
    if (stacks.role[static_cast<size_t>(index)] == kStackBottom) scratch.stackRects.push_back(rect);
  }
  if (batch.clearPending) scratch.reach.assign(1, {0, frameWidth});
  MergeRuns(scratch.reach);
  UncoveredParts(scratch.opaqueRects, scratch.reach, first, rows, scratch.cover, band.start);
  UncoveredParts(scratch.stackRects, scratch.reach, first, rows, scratch.cover, band.store);
}

}  // namespace kolvane
