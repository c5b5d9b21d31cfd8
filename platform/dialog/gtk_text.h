// Texts handed to GTK, which takes UTF-8 only. Used by the dialog helper's
// GTK code.
#pragma once

#include <string>

namespace kolvane {

// text itself when it is UTF-8; otherwise read as Windows-1252, the game's
// own character set, and converted (empty when even that fails).
std::string GtkText(const std::string& text);

}  // namespace kolvane
