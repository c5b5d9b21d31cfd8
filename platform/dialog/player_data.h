// The player's data folder for the game, $XDG_DATA_HOME/kolvane, or
// ~/.local/share/kolvane where XDG_DATA_HOME is unset, empty or relative
// (relative ones are ignored, as the XDG rules say). The dialog helper runs
// with data folders of its own, so the game names this one to it.
#pragma once

#include <map>
#include <string>

namespace kolvane {

// Empty when neither XDG_DATA_HOME nor HOME is an absolute path. Called by
// BuildDialogLaunch and by tests.
std::string PlayerDataFolder(const std::map<std::string, std::string>& env);

}  // namespace kolvane
