// How a batch of recorded quads is composited: which draws form stacks
// (quad_stacks.h), which draws each band of kBandRows frame rows lays, and
// the parts of each band it starts from the clear or the frame and stores
// back. A frame composites the map and then the status panel's icon, and a
// batch laid out as one of the last few keeps that one's plan, so the
// planner keeps a few. Used by the quad compositor (quad_batch.cpp) and its
// band compositing (band_compositing.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/draw/band_cover.h"
#include "platform/draw/quad_stacks.h"
#include "platform/draw/recorded_batch.h"

namespace kolvane {

// Rows per band: 8 rows of 800 pixels and their spare room are 26 KB.
inline constexpr int kBandRows = 8;

// The bands of a frame this many rows high, the last one maybe short.
inline constexpr int BandCount(int frameHeight) {
  return (frameHeight + kBandRows - 1) / kBandRows;
}

inline constexpr size_t kPlansKept = 4;

// What band b, frame rows [b * kBandRows, + kBandRows), does in a plan.
struct BandPlan {
  std::vector<int> draws;        // the draws it lays, in the batch's order
  std::vector<CoverRect> start;  // where it starts from the clear or the frame
  std::vector<CoverRect> store;  // and where it is stored into the frame
};

class BatchPlanner {
 public:
  // Makes a plan for `batch` on a frame of the given size the one in use:
  // a kept plan that holds for it, or else a new one, made in place of the
  // plan used longest ago. True when a kept one held. Called by SettleBatch
  // for every batch it composites whole.
  bool Choose(const RecordedBatch& batch, int frameWidth, int frameHeight);

  // The plan in use, as the band compositing reads it: band `b`, which
  // lays none of the stacks' draws, and the stacks.
  const BandPlan& Band(int b) const { return InUse().bands[static_cast<size_t>(b)]; }
  const StackPlan& Stacks() const { return InUse().stacks; }

 private:
  // What a plan depends on in a recorded draw.
  struct DrawShape {
    int frameX = 0;
    int frameY = 0;
    int width = 0;
    int height = 0;
    bool opaque = false;  // alpha 255 and no key pixels

    bool operator==(const DrawShape&) const = default;
  };
  // Buffers reused from one band's plan to the next.
  struct Scratch {
    std::vector<CoverRect> opaqueRects;  // a band's opaque draws
    std::vector<CoverRect> stackRects;   // and stacks
    std::vector<std::pair<int, int>> reach;
    CoverScratch cover;
  };
  struct Plan {
    // Where the planned batch's draws lay and which were opaque: a batch
    // laid out alike (a map whose arrows or objects changed, not its
    // fields) keeps the plan.
    std::vector<DrawShape> layout;
    bool clear = false;  // whether the batch began with a clear
    std::vector<BandPlan> bands;
    StackPlan stacks;
    uint64_t lastUsed = 0;

    bool HoldsFor(const RecordedBatch& batch, int bandCount) const;
    void Make(const RecordedBatch& batch, int frameWidth, int frameHeight, Scratch& scratch);
    void MakeBand(const RecordedBatch& batch, int b, int first, int rows, int frameWidth,
                  Scratch& scratch);
  };

  static DrawShape ShapeOf(const QuadDraw& d);
  const Plan& InUse() const { return plans_[inUse_]; }

  std::array<Plan, kPlansKept> plans_;
  size_t inUse_ = 0;
  uint64_t batchesPlanned_ = 0;
  Scratch scratch_;
};

}  // namespace kolvane
