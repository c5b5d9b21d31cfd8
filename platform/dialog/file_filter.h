// The open-file dialog's filter text as the game writes it: pairs of a
// description and a pattern list, all separated by '|', patterns within a
// list by ';' ("Maps (*.map)|*.map", "Bilder|*.bmp;*.jpg"). Parsed by the
// dialog helper (platform/dialog/); kept apart from GTK so it can be tested
// without a display.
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

// The glob pattern rewritten to match letters of either case, as the game's
// filters always did on the system its levels come from: "*.map" becomes
// "*.[mM][aA][pP]", so LEVEL.MAP and Karte.Map are listed too. GTK 3's own
// patterns are case-sensitive. Only ASCII letters outside bracket
// expressions change; a bracket expression and a backslash escape are kept
// as written. Called by the dialog helper for every pattern it adds.
std::string CaseInsensitivePattern(std::string_view pattern);

}  // namespace kolvane
