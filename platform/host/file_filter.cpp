/*
 * Cuts the text at each '|', pairs the pieces by position and cuts the second of each pair again
 * at ';'.
 */
#include "platform/host/file_filter.h"

namespace kolvane {

namespace {

// Keeps empty pieces, so n separators give n + 1 pieces and pairing by position stays in step.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t begin = 0;
  for (;;) {
    const size_t end = text.find(separator, begin);
    pieces.emplace_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
    if (end == std::string_view::npos) return pieces;
    begin = end + 1;
  }
}

std::vector<std::string> SplitPatterns(std::string_view list) {
  std::vector<std::string> patterns;
  for (std::string& pattern : Split(list, ';')) {
    if (!pattern.empty()) patterns.push_back(std::move(pattern));
  }
  return patterns;
}

}  // namespace

std::vector<FileFilter> ParseFilterText(std::string_view text) {
  std::vector<FileFilter> filters;
  const std::vector<std::string> pieces = Split(text, '|');
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
    std::vector<std::string> patterns = SplitPatterns(pieces[i + 1]);
    // Skipping a pair moves later ones up: "A||B|*.b" gives B index 0, not 1.
    if (patterns.empty()) continue;
    filters.push_back(FileFilter{pieces[i], std::move(patterns)});
  }
  return filters;
}

}  // namespace kolvane
