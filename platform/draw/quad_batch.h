// The quad compositor: records the quads drawn at their own size between
// BeginQuads and EndQuads, and the clear before them, and builds the frame
// from them when the frame is drawn whole (canvas_replay.cpp), bit for bit
// as drawing each quad at once would (DrawQuadTexture). Called by Canvas and
// the compositor's tests.
//
// Its parts, each with one job: the recorded batch (recorded_batch.h), the
// planner (batch_planner.h), the band compositing and its kernels
// (band_compositing.h) and the kept stacks (stack_cache.h). The functions
// below only hand a batch from one to the next.
#pragma once

#include <cstdint>

#include "platform/draw/band_compositing.h"
#include "platform/draw/batch_planner.h"
#include "platform/draw/frame_damage.h"
#include "platform/draw/pixel_buffer.h"
#include "platform/draw/quad_raster.h"
#include "platform/draw/recorded_batch.h"
#include "platform/draw/stack_cache.h"

namespace kolvane {

// The recorded batch and the kernels are bases rather than members, so
// that the canvas reads the draws and sets the kernels by their own names.
struct QuadBatch : RecordedBatch, BatchKernels {
  BatchPlanner planner;  // the plans of the last few layouts
  StackCache keptStacks;
  bool keepStacks = true;  // off only to measure or test compositing
  BandScratch bands;       // the band compositing's buffers
};

// Records an unscaled quad drawn at (x, y) onto a frame of the given size;
// alpha is clamped to 0..255 and nothing is recorded when nothing would show.
// The texture must stay in place until the batch is settled.
void RecordQuadDraw(QuadBatch& batch, const QuadTexture& quad, int x, int y, int alpha,
                    int frameWidth, int frameHeight);

// Puts off a clear of the whole frame. Draws recorded before it are dropped:
// the clear would cover them all.
void RecordFrameClear(QuadBatch& batch, uint32_t pixel);

// Drops the kept stacks: a texture changed (a new one may take an old one's
// address), or the drawing mode did.
void ForgetKeptBatch(QuadBatch& batch);

// Brings the frame up to date with the pending clear and the recorded draws
// and empties the batch. Cheap when nothing is pending. Adds to `damage`
// what it may have changed.
void SettleBatch(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage);

}  // namespace kolvane
