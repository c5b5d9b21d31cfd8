// Compositing a batch whole as its plan says (batch_planner.h): the stacks
// straight into the frame (composite_stack.h), or copied when the same stack
// was kept from an earlier batch (stack_cache.h), and every other draw laid
// band by band in a buffer of kBandRows rows that stays in the first-level
// cache (composite_rows.h), each band stored into the frame once. Called by
// SettleBatch (quad_batch.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/batch_planner.h"
#include "platform/draw/composite_rows.h"
#include "platform/draw/composite_stack.h"
#include "platform/draw/pixel_buffer.h"
#include "platform/draw/recorded_batch.h"
#include "platform/draw/stack_cache.h"

namespace kolvane {

// The kernels a batch is composited with; the canvas chooses them
// (UseCompositor).
struct BatchKernels {
  CompositeKernel kernel = CompositeLayerVector;
  StackKernel stackKernel = CompositeStackVector;
};

// Buffers reused from one batch to the next.
struct BandScratch {
  std::vector<uint32_t> band;
  std::vector<StackLayer> stackLayers;
  std::vector<CompositeStack> stackList;
};

// Composites every band of the frame with the plan in use for `batch`: each
// band starts from the pending clear or the frame's rows, lays its draws and
// is stored into the frame, all but where the plan's stacks go.
void CompositeBands(const RecordedBatch& batch, const BatchPlanner& planner, CompositeKernel kernel,
                    PixelBuffer& frame, BandScratch& scratch);

// Composites every stack of the plan in use for `batch` straight into the
// frame. With `kept` (nullptr: composite every stack), stacks kept from
// earlier batches are copied and those seen twice are kept.
void CompositeStacks(const RecordedBatch& batch, const StackPlan& plan, StackKernel kernel,
                     StackCache* kept, PixelBuffer& frame, BandScratch& scratch);

}  // namespace kolvane
