#include "platform/draw/band_cover.h"

#include <algorithm>

namespace kolvane {

namespace {

// Whether the row runs, sorted by their first row, leave no row of
// [first, end) out.
bool RowsCovered(const std::vector<std::pair<int, int>>& runs, int first, int end) {
  int row = first;
  for (const auto& [top, bottom] : runs) {
    if (top > row) return false;
    row = std::max(row, bottom);
    if (row >= end) return true;
  }
  return row >= end;
}

}  // namespace

void CoveredColumns(const std::vector<CoverRect>& rects, int first, int count,
                    CoverScratch& scratch, std::vector<std::pair<int, int>>& columns) {
  columns.clear();
  const int end = first + count;
  // Between two neighbouring edges every column meets the same rectangles.
  scratch.edges.clear();
  for (const CoverRect& r : rects) {
    if (r.top >= end || r.bottom <= first || r.left >= r.right) continue;
    scratch.edges.push_back(r.left);
    scratch.edges.push_back(r.right);
  }
  std::sort(scratch.edges.begin(), scratch.edges.end());
  scratch.edges.erase(std::unique(scratch.edges.begin(), scratch.edges.end()), scratch.edges.end());
  for (size_t e = 0; e + 1 < scratch.edges.size(); ++e) {
    const int left = scratch.edges[e];
    const int right = scratch.edges[e + 1];
    scratch.rows.clear();
    for (const CoverRect& r : rects)
      if (r.left <= left && r.right >= right && r.top < end && r.bottom > first)
        scratch.rows.emplace_back(r.top, r.bottom);
    std::sort(scratch.rows.begin(), scratch.rows.end());
    if (!RowsCovered(scratch.rows, first, end)) continue;
    if (!columns.empty() && columns.back().second == left)
      columns.back().second = right;
    else
      columns.emplace_back(left, right);
  }
}

}  // namespace kolvane
