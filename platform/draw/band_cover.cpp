#include "platform/draw/band_cover.h"

#include <algorithm>

namespace kolvane {

namespace {

// Adds the part, joined to the one before it when that one has the same
// rows and ends where it starts.
void AddPart(std::vector<CoverRect>& parts, const CoverRect& part) {
  if (!parts.empty()) {
    CoverRect& last = parts.back();
    if (last.right == part.left && last.top == part.top && last.bottom == part.bottom) {
      last.right = part.right;
      return;
    }
  }
  parts.push_back(part);
}

// Adds the rows of [first, end) that the runs, sorted by their first row,
// leave out, in columns [left, right).
void AddRowGaps(const std::vector<std::pair<int, int>>& runs, int first, int end, int left,
                int right, std::vector<CoverRect>& parts) {
  int row = first;
  for (const auto& [top, bottom] : runs) {
    if (row >= end) return;
    if (top > row) AddPart(parts, {left, right, row, std::min(top, end)});
    row = std::max(row, bottom);
  }
  if (row < end) AddPart(parts, {left, right, row, end});
}

}  // namespace

void UncoveredParts(const std::vector<CoverRect>& rects,
                    const std::vector<std::pair<int, int>>& reach, int first, int count,
                    CoverScratch& scratch, std::vector<CoverRect>& parts) {
  parts.clear();
  const int end = first + count;
  // The rectangles that reach into the band, by their left edge.
  scratch.inBand.clear();
  for (const CoverRect& r : rects)
    if (r.top < end && r.bottom > first && r.left < r.right) scratch.inBand.push_back(r);
  std::sort(scratch.inBand.begin(), scratch.inBand.end(),
            [](const CoverRect& a, const CoverRect& b) { return a.left < b.left; });
  for (const auto& [runLeft, runRight] : reach) {
    // Between two neighbouring edges every column meets the same rectangles.
    scratch.edges.assign({runLeft, runRight});
    for (const CoverRect& r : scratch.inBand) {
      if (r.left > runLeft && r.left < runRight) scratch.edges.push_back(r.left);
      if (r.right > runLeft && r.right < runRight) scratch.edges.push_back(r.right);
    }
    std::sort(scratch.edges.begin(), scratch.edges.end());
    scratch.edges.erase(std::unique(scratch.edges.begin(), scratch.edges.end()),
                        scratch.edges.end());
    // Swept left to right: the rectangles begun and not yet ended at a
    // segment's left edge are those that cover all of it, since every
    // rectangle's right edge inside the run is an edge too.
    scratch.active.clear();
    size_t next = 0;
    for (size_t e = 0; e + 1 < scratch.edges.size(); ++e) {
      const int left = scratch.edges[e];
      const int right = scratch.edges[e + 1];
      while (next < scratch.inBand.size() && scratch.inBand[next].left <= left)
        scratch.active.push_back(scratch.inBand[next++]);
      std::erase_if(scratch.active, [&](const CoverRect& r) { return r.right <= left; });
      scratch.rows.clear();
      for (const CoverRect& r : scratch.active) scratch.rows.emplace_back(r.top, r.bottom);
      std::sort(scratch.rows.begin(), scratch.rows.end());
      AddRowGaps(scratch.rows, first, end, left, right, parts);
    }
  }
}

}  // namespace kolvane
