/*
 * Keeps finished label pixels and rendered masks in two small memos, searched linearly and
 * overwritten in rotation once full. For a kept label, FindLabel comes first, then LabelStillFits,
 * then CopyKeptLabel. For a new one, KeepLabel must run before the label is drawn and
 * FinishKeptLabel after, since each copies the target as it is at that moment.
 */
#include "platform/draw/label_memo.h"

#include <algorithm>
#include <cstring>

namespace kolvane {

namespace {

void CopyOut(const PixelBuffer& target, int left, int top, int width, int height,
             std::vector<uint32_t>& into) {
  into.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // The copy is packed without gaps: at width 10, row 2 starts at index 20, whatever the spacing
  // of the target's rows.
  for (int r = 0; r < height; ++r)
    std::memcpy(&into[static_cast<size_t>(r) * width], target.Row(top + r) + left,
                static_cast<size_t>(width) * 4);
}

}  // namespace

const KeptLabel* FindLabel(const LabelMemo& memo, const LabelPlace& place, std::string_view text) {
  for (const KeptLabel& label : memo.labels)
    if (label.place == place && label.text == text) return &label;
  return nullptr;
}

bool LabelStillFits(const KeptLabel& label, const PixelBuffer& target) {
  // This must come before the loop, because KeepLabel leaves `beneath` empty for a filled cell.
  if (label.place.filled) return true;
  for (int r = 0; r < label.height; ++r) {
    if (std::memcmp(&label.beneath[static_cast<size_t>(r) * label.width],
                    target.Row(label.top + r) + label.left,
                    static_cast<size_t>(label.width) * 4) != 0)
      return false;
  }
  return true;
}

void CopyKeptLabel(const KeptLabel& label, PixelBuffer& target) {
  for (int r = 0; r < label.height; ++r)
    std::memcpy(target.Row(label.top + r) + label.left,
                &label.drawn[static_cast<size_t>(r) * label.width],
                static_cast<size_t>(label.width) * 4);
}

KeptLabel& KeepLabel(LabelMemo& memo, const LabelPlace& place, std::string_view text, int cellWidth,
                     int cellHeight, const PixelBuffer& target, int left, int top, int width,
                     int height) {
  // The same label at the same place is kept once: the newest pixels win.
  auto same = std::find_if(memo.labels.begin(), memo.labels.end(),
                           [&](const KeptLabel& l) { return l.place == place && l.text == text; });
  KeptLabel* label = nullptr;
  if (same != memo.labels.end()) {
    label = &*same;
  } else if (memo.labels.size() < kKeptLabels) {
    // Growing the vector may move the labels, so a reference or pointer from an earlier call must
    // not be used after this.
    label = &memo.labels.emplace_back();
  } else {
    // With 16 kept, the next new label takes slot 0, the one after it slot 1, and after slot 15 it
    // starts over. Being found again does not spare a label.
    label = &memo.labels[memo.next];
    memo.next = (memo.next + 1) % kKeptLabels;
  }
  // From here until FinishKeptLabel, a reused slot has the new place and text but still the old
  // `drawn` pixels.
  label->place = place;
  label->text.assign(text);
  label->cellWidth = cellWidth;
  label->cellHeight = cellHeight;
  label->left = left, label->top = top, label->width = width, label->height = height;
  // A filled cell does not depend on what lay beneath.
  if (place.filled)
    label->beneath.clear();
  else
    CopyOut(target, left, top, width, height, label->beneath);
  return *label;
}

void FinishKeptLabel(KeptLabel& label, const PixelBuffer& target) {
  CopyOut(target, label.left, label.top, label.width, label.height, label.drawn);
}

void ForgetFontLabels(LabelMemo& memo, FontId font) {
  std::erase_if(memo.labels, [&](const KeptLabel& l) { return l.place.font == font; });
  // Erasing moves the remaining labels down, so the old index no longer marks the slot due next.
  memo.next = 0;
}

const TextMask& RenderedMask(MaskMemo& memo, uint64_t font, GlyphSource& face,
                             std::string_view text) {
  for (const KeptMask& kept : memo.masks)
    if (kept.font == font && kept.text == text) return kept.mask;
  // The face may overwrite this mask at its next Render, so both paths below store a copy and
  // return that.
  const TextMask& mask = face.Render(text);
  if (memo.masks.size() < kKeptMasks) {
    memo.masks.push_back(KeptMask{font, std::string(text), mask});
    return memo.masks.back().mask;
  }
  KeptMask& slot = memo.masks[memo.next];
  memo.next = (memo.next + 1) % kKeptMasks;
  slot.font = font;
  slot.text.assign(text);
  slot.mask = mask;
  return slot.mask;
}

}  // namespace kolvane
