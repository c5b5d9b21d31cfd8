// The dialog helper's private folder (its data, config, cache, state and
// runtime folders, platform/dialog/dialog_launch.h): where it is made, and
// the folders that games killed before they could remove theirs left
// behind. A folder is named kolvane-dialog-PID-XXXXXX after the game that
// made it, so a later game can tell whether its owner still lives.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// A folder that may take the private folder, and how the player knows it.
struct TemporaryPlace {
  std::string label;  // "TMPDIR=/x", "XDG_RUNTIME_DIR=/run/user/1000", "/tmp"
  std::string path;
};

// In order: $TMPDIR, $XDG_RUNTIME_DIR (each where set and not empty), /tmp;
// each path once. Either argument may be null. Pure; tests call it with
// made-up values.
std::vector<TemporaryPlace> TemporaryPlaces(const char* tmpdir, const char* runtimeDir);
// The same from the game's environment.
std::vector<TemporaryPlace> TemporaryPlacesOfThisGame();

// Makes a new private folder, with its sub-folders, readable by the player
// alone, in the first place that takes it (one that is missing, a file,
// unwritable or full is passed over). Empty when none does, with the reason
// for each in why, on one line. Called by RunOpenFileDialog.
std::string MakeDialogFolder(const std::vector<TemporaryPlace>& places, pid_t game,
                             std::string& why);

// The pid of the game that made a folder of this name, 0 when the name is
// not one of a private folder.
pid_t DialogFolderOwner(std::string_view name);

// Removes from each place the private folders of this user whose game no
// longer runs; a folder of a running game, of another user, or a symbolic
// link is left alone. Called by main() at start-up, and by tests.
void RemoveDialogFoldersOfDeadGames(const std::vector<TemporaryPlace>& places);
void RemoveDialogFoldersOfDeadGames();

}  // namespace kolvane
