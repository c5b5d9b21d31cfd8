// The open-file dialog's filter text as the game writes it: pairs of a
// description and a pattern list, all separated by '|', patterns within a
// list by ';' ("Maps (*.map)|*.map", "Bilder|*.bmp;*.jpg"). Parsed by the
// GTK dialog; kept apart from it so it can be tested without a display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;
};

// One entry per complete pair, in order. A description without a pattern
// list after it (a trailing '|' or an odd count) is left out, as are empty
// patterns.
std::vector<FileFilter> ParseFilterText(std::string_view text);

}  // namespace kolvane
