// Which parts of a band of frame rows a set of opaque rectangles leaves
// uncovered: the quad compositor (batch_planner.cpp) starts a band from the
// clear or the frame, and stores it, only there, since nothing beneath the
// covered parts shows. A band that straddles the edge between two rows of
// map fields is covered by the two fields together, and a band holding the
// map's one-pixel border row leaves only that row uncovered.
#pragma once

#include <utility>
#include <vector>

namespace kolvane {

// Frame columns [left, right) of rows [top, bottom).
struct CoverRect {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  bool operator==(const CoverRect&) const = default;
};

// Buffers reused from one call to the next.
struct CoverScratch {
  std::vector<CoverRect> inBand;
  std::vector<CoverRect> active;
  std::vector<int> edges;
  std::vector<std::pair<int, int>> rows;
};

// Sets `parts` to rectangles that together are the parts of rows
// [first, first + count) and the columns of the sorted, merged runs `reach`
// that no rectangle of `rects` covers; left to right, each once.
void UncoveredParts(const std::vector<CoverRect>& rects,
                    const std::vector<std::pair<int, int>>& reach, int first, int count,
                    CoverScratch& scratch, std::vector<CoverRect>& parts);

}  // namespace kolvane
