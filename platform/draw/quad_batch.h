// The quad compositor: records the quads drawn at their own size between
// BeginQuads and EndQuads, and the clear before them, and builds the frame
// from them when the batch ends or anything else touches the frame, bit for
// bit as drawing each quad at once would (DrawQuadTexture). Called by Canvas
// (canvas_quads.cpp, canvas.cpp) and the compositor's tests.
//
// Its parts, each with one job: the recorded batch (recorded_batch.h), the
// memo of the last batch (batch_memo.h), the planner (batch_planner.h), the
// band compositing and its kernels (band_compositing.h) and the kept stacks
// (stack_cache.h). The functions below only hand a batch from one to the
// next.
#pragma once

#include <cstdint>

#include "platform/draw/band_compositing.h"
#include "platform/draw/batch_memo.h"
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
  BatchMemo memo;        // the last batch over a clear, and its pixels
  BatchPlanner planner;  // the plans of the last few layouts
  StackCache keptStacks;
  bool keepStacks = true;  // off (nor damage alone composited) only to measure or test compositing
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

// Notes that frame rows [first, first + count) are drawn on outside the
// batch, between columns [left, right) (all of them unless told); every
// drawing on the frame that is not a recorded quad calls it.
void MarkFrameRows(QuadBatch& batch, int64_t first, int64_t count, int64_t left = kAllColumnsLeft,
                   int64_t right = kAllColumnsRight);

// Puts back from the memo what a batch that repeated it left to put back,
// inside [left, right) x [top, bottom); where `covered`, the caller is about
// to write every pixel of the area, and it is not put back but dropped.
// Every drawing on the frame calls it for what it draws on, and every read
// of the frame (PutBackAllKept) for all of it.
void PutBackKept(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage, int64_t left,
                 int64_t top, int64_t right, int64_t bottom, bool covered);
void PutBackAllKept(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage);

// Drops the memo and the kept stacks: a texture changed (a new one may take
// an old one's address), or the drawing mode did.
void ForgetBatchMemo(QuadBatch& batch);

// Brings the frame up to date with the pending clear and the recorded draws
// and empties the batch. Cheap when nothing is pending. Adds to `damage`
// what it may have changed.
void SettleFrame(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage);
// The same, but what a repeated batch puts back from the memo is left to
// PutBackKept: for drawing on the frame right after, not for reading it.
void SettleBatch(QuadBatch& batch, PixelBuffer& frame, FrameDamage& damage);

}  // namespace kolvane
