// Which columns of a band of frame rows a set of opaque rectangles covers in
// every row, together: the quad compositor (quad_batch.cpp) leaves a band's
// covered columns alone, since nothing beneath them shows. A band that
// straddles the edge between two rows of map fields is covered by the two
// fields together, neither alone.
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
};

// Buffers reused from one call to the next.
struct CoverScratch {
  std::vector<int> edges;
  std::vector<std::pair<int, int>> rows;
};

// Sets `columns` to the runs of columns [begin, end), sorted and merged, in
// which `rects` together cover every row of [first, first + count).
void CoveredColumns(const std::vector<CoverRect>& rects, int first, int count,
                    CoverScratch& scratch, std::vector<std::pair<int, int>>& columns);

}  // namespace kolvane
