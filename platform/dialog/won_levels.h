// How the player has done on a level, as the dialog shows it: the game's
// record (progress/progress.h) read and never written. A record the game
// would set aside is not used here and is left where it is, for the game to
// deal with when it next reads it. Called by the file chooser, which reads
// the record once per dialog, and by tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog/level_preview_model.h"
#include "progress/progress.h"

namespace kolvane {

// The record in dataFolder, or an empty one when there is none or it cannot
// be used (not a regular file, a symbolic link, larger than the record's
// limit, not a record of a version the game reads). Never waits on a FIFO.
Progress ReadProgressUntouched(const std::string& dataFolder);

// Whether the record holds a win for the level file at path (false for a
// file that is not a readable regular one).
bool IsWonLevelFile(const Progress& progress, const std::string& path);

// The best win the record holds for the level of these bytes.
std::optional<WonRecord> RecordOf(const Progress& progress, const std::vector<uint8_t>& levelBytes);

}  // namespace kolvane
