/*
 * Keeps one boundary per row between finished pixels and the recorded clear. StartClear resets the
 * boundaries, drawing pushes them right, and FinishClear fills the rest. Rows passed in must lie
 * inside the target, as doneTo is indexed unchecked.
 */
#include "platform/pending_clear.h"

#include <algorithm>

#include "platform/pixel_rows.h"

namespace kolvane {

void StartClear(PendingClear& clear, const PixelBuffer& target, uint32_t pixel) {
  clear.pending = true;
  clear.pixel = pixel;
  clear.doneTo.assign(static_cast<size_t>(std::max(target.height, 0)), 0);
}

void ClearBeforeReading(PendingClear& clear, PixelBuffer& target, int row, int rows, int end) {
  if (!clear.pending) return;
  for (int y = row; y < row + rows; ++y) {
    int& done = clear.doneTo[static_cast<size_t>(y)];
    if (done >= end) continue;
    FillRow(target.Row(y) + done, end - done, clear.pixel);
    done = end;
  }
}

void ClearBeforeOverwriting(PendingClear& clear, PixelBuffer& target, int row, int rows, int first,
                            int end) {
  if (!clear.pending) return;
  for (int y = row; y < row + rows; ++y) {
    int& done = clear.doneTo[static_cast<size_t>(y)];
    if (done >= first) {
      // No gap to fill; max keeps a draw further left from moving the boundary back.
      done = std::max(done, end);
      continue;
    }
    // With done 10, a draw over [30, 50) fills columns 10 to 29, then done becomes 50.
    FillRow(target.Row(y) + done, first - done, clear.pixel);
    done = end;
  }
}

void FinishClear(PendingClear& clear, PixelBuffer& target) {
  if (!clear.pending) return;
  ClearBeforeReading(clear, target, 0, target.height, target.width);
  // Reset last, because ClearBeforeReading does nothing once pending is false.
  clear.pending = false;
}

}  // namespace kolvane
