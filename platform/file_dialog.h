// The open-file dialog, on its own: the title menu is handed this, not the
// host that also owns the window and the frame.
#pragma once

#include <string>
#include <string_view>

namespace kolvane {

class FileDialog {
 public:
  virtual ~FileDialog() = default;
  // Modal; the full path, or empty when cancelled or failed. The filter is
  // "name|pattern" pairs, filterIndex the pair selected at first.
  virtual std::string AskOpenFile(std::string_view title, std::string_view initialName,
                                  std::string_view filter, int filterIndex) = 0;
};

}  // namespace kolvane
