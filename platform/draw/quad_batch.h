// The quad compositor: records the quads drawn at their own size between
// BeginQuads and EndQuads, and the clear before them, and builds the frame
// from them when the batch ends or anything else touches the frame, bit for
// bit as drawing each quad at once would (DrawQuadTexture). Called by Canvas
// (canvas_quads.cpp, canvas.cpp) and the compositor's tests.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/draw/band_cover.h"
#include "platform/draw/composite_rows.h"
#include "platform/draw/composite_stack.h"
#include "platform/draw/frame_damage.h"
#include "platform/draw/pixel_buffer.h"
#include "platform/draw/quad_raster.h"
#include "platform/draw/quad_stacks.h"
#include "platform/draw/stack_cache.h"

namespace kolvane {

// Rows per band: 8 rows of 800 pixels and their spare room are 26 KB.
inline constexpr int kBandRows = 8;

// One recorded quad: its texture and the part of it that lands on the frame.
struct QuadDraw {
  const QuadTexture* quad = nullptr;
  int frameX = 0;  // where the visible part starts on the frame
  int frameY = 0;
  int sourceX = 0;  // and in the texture
  int sourceY = 0;
  int width = 0;
  int height = 0;
  uint32_t alpha = 255;
};

// The frame as the last batch left it, kept while the game composites the
// very same batch frame after frame (a paused game, a map nobody touches):
// such a batch is then not composited again, only the rows drawn on since
// are put back. A batch that differs from it in a few draws only (an arrow
// turned, the overlay of a field changed) composites just the rectangles of
// those draws, as they were and as they are, over the memo's pixels. It is
// stored when a batch repeats the one before or differs from it in a few
// draws, so a map that changes everywhere every frame (scrolling) pays for
// no copies.
struct BatchMemo {
  std::vector<QuadDraw> draws;  // the batch composited last
  uint32_t clearPixel = 0;
  bool stored = false;  // `frame` holds that batch's result
  PixelBuffer frame;
  std::vector<uint8_t> dirty;  // per frame row: drawn on since the result
  // and between which columns, [dirtyLeft, dirtyRight), unclipped
  std::vector<int64_t> dirtyLeft, dirtyRight;
  // What a batch that repeated it still has to put back from `frame`
  // (PutBackKept): the frame holds something else there until then.
  std::vector<CoverRect> putBack;
};

// What the compositor's plan depends on in a recorded draw.
struct DrawShape {
  int frameX = 0;
  int frameY = 0;
  int width = 0;
  int height = 0;
  bool opaque = false;  // alpha 255 and no key pixels

  bool operator==(const DrawShape&) const = default;
};

// Parts of a band, left to right: where the band starts from the clear or
// the frame before its draws are laid, and where it is stored into the frame
// afterwards.
struct BandParts {
  std::vector<CoverRect> start;
  std::vector<CoverRect> store;
};

// How a batch is composited: which draws form stacks, which draws each band
// of rows lays, and the parts of each band it starts from and stores.
struct BatchPlan {
  // Where the planned batch's draws lay and which were opaque: a batch laid
  // out alike (a map whose arrows or objects changed, not its fields) keeps
  // the plan.
  std::vector<DrawShape> layout;
  bool clear = false;                       // whether the batch began with a clear
  std::vector<std::vector<int>> bandDraws;  // per band, the draws it lays
  std::vector<BandParts> bandParts;         // per band
  StackPlan stacks;
  uint64_t lastUsed = 0;
};

inline constexpr size_t kPlansKept = 4;

struct QuadBatch {
  std::vector<QuadDraw> draws;
  bool clearPending = false;
  uint32_t clearPixel = 0;
  CompositeKernel kernel = CompositeLayerVector;
  StackKernel stackKernel = CompositeStackVector;
  BatchMemo memo;
  StackCache keptStacks;
  bool keepStacks = true;  // off (nor damage alone composited) only to measure or test compositing
  // The plans of the last few batches: a frame composites the map and then
  // the status panel's icon, and a batch laid out as one before it reuses
  // that one's plan.
  std::array<BatchPlan, kPlansKept> plans;
  size_t planInUse = 0;  // the current batch's
  uint64_t batchesPlanned = 0;
  // Reused from one batch to the next.
  std::vector<uint32_t> band;
  std::vector<CoverRect> opaqueRects;  // a band's opaque draws
  std::vector<CoverRect> stackRects;   // and stacks
  std::vector<std::pair<int, int>> reach;
  CoverScratch coverScratch;
  std::vector<StackLayer> stackLayers;
  std::vector<CompositeStack> stackList;
  std::vector<CoverRect> damage;  // against the memo's batch
  std::vector<CoverRect> putBackScratch;

  bool Pending() const { return clearPending || !draws.empty(); }
  BatchPlan& Plan() { return plans[planInUse]; }
  const BatchPlan& Plan() const { return plans[planInUse]; }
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
inline constexpr int64_t kAllColumnsLeft = INT64_MIN / 4;
inline constexpr int64_t kAllColumnsRight = INT64_MAX / 4;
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
