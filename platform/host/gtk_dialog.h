// The open-file dialog on GTK 3, as the SDL host shows it for AskOpenFile.
#pragma once

#include <string>
#include <string_view>

namespace kolvane {

struct OpenFileRequest {
  std::string_view title;        // UTF-8 (Windows-1252 is converted)
  std::string_view initialName;  // selected when it exists in folder
  std::string_view filter;       // "description|pattern|..." (file_filter.h)
  int filterIndex = 0;           // which pair is the current filter
  std::string folder;            // where the dialog opens; platform default when empty
};

// Shows the dialog modally and returns the chosen file's full path, or empty
// when it was cancelled or GTK cannot start (no display). GTK is started on
// the first call. parentX11Window is the game window's X11 id (0 when there is
// none): the dialog is kept above it. Runs GTK's event loop until the dialog
// is gone, so the caller's window is not redrawn meanwhile. Main thread only.
std::string AskOpenFileWithGtk(const OpenFileRequest& request, unsigned long parentX11Window);

}  // namespace kolvane
