// Starting a level and going on from it: every load of the game goes through
// StartLevel, which remembers the level for R (again) and N (the next one).
// Called by the title menu (the dialog, R, N), by start-up and by the play
// keys (R during play).
#pragma once

#include <string>

#include "core/game_state.h"
#include "core/played_level.h"
#include "platform/files/data_files.h"
#include "platform/keys_and_pointer.h"

namespace kolvane {

// What a load touches: the state it loads into, the level remembered for R
// and N, and the data files it reads through. The shell makes it from the
// whole game (shell/game_parts.h).
struct LevelInPlay {
  GameState& state;
  PlayedLevel& played;
  DataFiles& files;
};

// LoadLevel on path, remembering the path, the key of its bytes and its time
// limit. A file that cannot be read loads as any unreadable level does and
// says so in one "kolvane:" line.
void StartLevel(const LevelInPlay& level, const std::string& path);

// True once a level was started: R and N have something to go on from.
bool LevelWasPlayed(const PlayedLevel& played);

// The level played last, loaded again (paused, the clock left to the play
// loop, as any load); with keepArrows the arrows that lie on the map now are
// put back on every field that still takes one. False, loading nothing,
// when no level was played yet.
bool PlayAgain(const LevelInPlay& level, bool keepArrows);

// The next level of the last one's folder in natural order, started. False,
// loading nothing, after the last one or when no level was played yet.
bool PlayNext(const LevelInPlay& level);

// The keys that go on from a level. Both the play loop and the title menu
// ask once per frame, on release, as Space and C are.
enum class PlayOnKey { kNone, kAgain, kAgainWithoutArrows, kNext };
// R released: kAgain, with Shift held while R was kAgainWithoutArrows; N
// released: kNext. Remembers Shift with R in the state.
PlayOnKey ReadPlayOnKey(GameState& state, KeysAndPointer& keys);

// The file the open-file dialog selects at first: the first level of folder
// not yet won by the record in progressFolder, or "level1.map" when the
// folder holds none.
std::string FirstLevelToOffer(const std::string& progressFolder, const std::string& folder);

}  // namespace kolvane
