// Where the game's data lives. The game names its images as the game data
// always has ("gfx\grass.bmp"); on Linux that is the relative path
// gfx/grass.bmp, looked up in the data folders in order: the working folder
// first (where a developer runs the game from the source tree), then
// <exe dir>/../share/kolvane (an installed or relocated tree), then the
// install prefix compiled into the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// The data folders in lookup order for an executable at exePath and the data
// folder compiled in. The working folder is the empty string; an empty exePath
// leaves the executable's folder out; a folder already in the list is not
// repeated (/usr/bin/../share/kolvane is the prefix of a /usr install).
// Called by DataRoots and by tests.
std::vector<std::string> DataRootsFor(const std::string& exePath, const std::string& dataPrefix);

// The data folders of this process: DataRootsFor(/proc/self/exe, the compiled-in
// prefix). Called by GamePath and LevelsFolder.
std::vector<std::string> DataRoots();

// gamePath looked up in roots, in order. A relative path has '\' turned into
// '/' and comes back joined to the first root that holds it ("" leaves it
// relative to the working folder); the translated relative path when no root
// does. An absolute path (a level chosen in the dialog) comes back unchanged,
// backslashes and all, since on Linux they belong to the file name.
// Called by GamePath and by tests.
std::string ResolveGamePath(std::string_view gamePath, const std::vector<std::string>& roots);

// The absolute path of the first folder named "levels" in roots, or empty
// when none has one. Called by LevelsFolder and by tests.
std::string FindLevelsFolder(const std::vector<std::string>& roots);

// ResolveGamePath against DataRoots(). Called by the platform wherever it
// opens one of the game's data files.
std::string GamePath(std::string_view gamePath);

// FindLevelsFolder(DataRoots()). The open-file dialog starts there.
std::string LevelsFolder();

}  // namespace kolvane
