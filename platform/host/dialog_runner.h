// The open-file dialog as the SDL host shows it for AskOpenFile: the helper
// program kolvane-dialog in a private environment (dialog_launch.h), its
// answer read while the game's own window keeps being serviced.
#pragma once

#include <functional>
#include <string>

#include "platform/dialog/dialog_launch.h"

namespace kolvane {

// Called about every 10 ms while the dialog is open: services the game
// window (the window manager's pings) without drawing or taking input, and
// returns true when the game is to end (a close request or a quit signal),
// which closes the dialog.
using ServiceWindow = std::function<bool()>;

// Shows the dialog and returns the chosen file's full path, or empty when
// it was cancelled, closed because the game ends, or failed. A failure (no
// helper, no temporary folder, a helper that cannot open its window, dies
// or answers too much) leaves one line "kolvane: ..." on stderr. The
// helper's private folder and whatever the helper started are gone when it
// returns. Main thread only; called by the SDL host.
std::string RunOpenFileDialog(const OpenFileRequest& request, const DialogParent& parent,
                              const ServiceWindow& service);

// For a game that ends at once, in the middle of the dialog (the lost
// display's handler, sdl_window_id.h): kills the helper and all it started,
// and removes its private folder. Does nothing when no dialog is open.
void EndOpenDialogNow();

}  // namespace kolvane
