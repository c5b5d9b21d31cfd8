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
// returns true when the game is to end (a close request, SIGTERM or SIGINT),
// which closes the dialog.
using ServiceWindow = std::function<bool()>;

// Shows the dialog and returns the chosen file's full path, or empty when
// it was cancelled, closed because the game ends, or failed. A failure (no
// helper, a helper that cannot open its window or dies) leaves one line
// "kolvane: ..." on stderr. Main thread only; called by the SDL host.
std::string RunOpenFileDialog(const OpenFileRequest& request, const DialogParent& parent,
                              const ServiceWindow& service);

}  // namespace kolvane
