// The dialog helper's GTK 3 file chooser: "Level öffnen" with the buttons
// "Öffnen" and "Abbrechen", the game's filters matching either case, sized
// to fit over the 800 x 600 game window and placed over it, transient for
// it on X11.
#pragma once

#include <string>

#include "platform/dialog/dialog_launch.h"

namespace kolvane {

// Shows the dialog and runs GTK until it is answered, or cancelled because
// controlFd (the game's end of the helper's stdin) closed. Returns the
// chosen file's full path as the system names it (raw bytes), or empty.
// With args.reportFile set it writes there one line "label TEXT" for every
// label the dialog shows, then "end", once the dialog is up. gtk_init must have
// succeeded. Called by the helper's main.
std::string ChooseFile(const DialogArguments& args, int controlFd);

}  // namespace kolvane
