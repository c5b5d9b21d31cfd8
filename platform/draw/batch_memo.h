// The frame as the last batch left it, kept while the game composites the
// very same batch frame after frame (a paused game, a map nobody touches):
// such a batch is then not composited again, only the rows drawn on since
// are put back. A batch that differs from it in a few draws only (an arrow
// turned, the overlay of a field changed) composites just the rectangles of
// those draws, as they were and as they are, over the memo's pixels. It is
// stored when a batch repeats the one before or differs from it in a few
// draws, so a map that changes everywhere every frame (scrolling) pays for
// no copies. Used by the quad compositor (quad_batch.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/band_cover.h"
#include "platform/draw/frame_damage.h"
#include "platform/draw/pixel_buffer.h"
#include "platform/draw/recorded_batch.h"

namespace kolvane {

// Columns of a marked row when the drawing does not say which: all of them.
inline constexpr int64_t kAllColumnsLeft = INT64_MIN / 4;
inline constexpr int64_t kAllColumnsRight = INT64_MAX / 4;

class BatchMemo {
 public:
  // Whether the memo holds the pixels of its batch's result; SettleBatch
  // leaves a batch to the memo only then.
  bool Stored() const { return stored_; }

  // Whether `batch` is the memo's batch again: the same draws over the same
  // clear. SettleBatch then leaves the frame to the memo.
  bool Repeats(const RecordedBatch& batch, const PixelBuffer& frame) const;

  // Lists the parts of rows drawn on since the memo's result to be put back
  // later (PutBack, PutBackAll), for a batch that repeated the memo's.
  void PutOffRestore(const PixelBuffer& frame);

  // Finds the damage of `batch` against the memo's batch, when the two are
  // alike and only a few draws differ: the rectangles where a draw differs,
  // as it was and as it is. False when the damage would cover more than a
  // share of the frame, where compositing the whole batch is the cheaper
  // way. Called by SettleBatch, which then composites the damage alone
  // (CompositeDamage) when the memo is stored.
  bool FindDamage(const RecordedBatch& batch, const PixelBuffer& frame);

  // Makes the frame the memo's result with only the damage FindDamage found
  // composited again, each rectangle from the clear up through every draw
  // that reaches into it, and adds those rectangles to `frameDamage`. The
  // memo then holds this batch, whose draws it takes; `batch.draws` is left
  // with the memo's old ones.
  void CompositeDamage(RecordedBatch& batch, PixelBuffer& frame, FrameDamage& frameDamage);

  // After SettleBatch composited `batch` whole into `frame`: a batch over a
  // cleared frame becomes the memo's batch, its pixels stored when it
  // repeated the memo's or was found damageable; its draws are taken as
  // CompositeDamage takes them. Any other batch only drew on the frame, and
  // its rectangles are marked.
  void Update(RecordedBatch& batch, const PixelBuffer& frame, bool repeated, bool damageable);

  // Notes that frame rows [first, first + count), columns [left, right)
  // unclipped, are drawn on since the memo's result (MarkFrameRows).
  void MarkRows(int64_t first, int64_t count, int64_t left, int64_t right);

  // Puts back what a repeated batch left to put back inside the frame's
  // part [left, right) x [top, bottom), or, `covered`, only drops it
  // (PutBackKept).
  void PutBack(PixelBuffer& frame, FrameDamage& damage, int64_t left, int64_t top, int64_t right,
               int64_t bottom, bool covered);
  // Puts back all of it (PutBackAllKept).
  void PutBackAll(PixelBuffer& frame, FrameDamage& damage);

  // Drops the memo's batch and pixels (ForgetBatchMemo).
  void Forget();

 private:
  bool Like(const RecordedBatch& batch, const PixelBuffer& frame) const;
  void PutBackPart(PixelBuffer& frame, FrameDamage& damage, const CoverRect& r) const;

  std::vector<QuadDraw> draws_;  // the batch composited last
  uint32_t clearPixel_ = 0;
  bool stored_ = false;  // `frame_` holds that batch's result
  PixelBuffer frame_;
  std::vector<uint8_t> dirty_;  // per frame row: drawn on since the result
  // and between which columns, [dirtyLeft_, dirtyRight_), unclipped
  std::vector<int64_t> dirtyLeft_, dirtyRight_;
  // What a batch that repeated it still has to put back from `frame_`: the
  // frame holds something else there until then.
  std::vector<CoverRect> putBack_;
  // Reused from one call to the next.
  std::vector<CoverRect> damage_;  // FindDamage's, against the memo's batch
  std::vector<CoverRect> putBackLeft_;
};

}  // namespace kolvane
