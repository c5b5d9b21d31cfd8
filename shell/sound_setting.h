// M's choice kept with the player's record (progress/progress.h), so the
// game starts as quiet as it was left.
#pragma once

#include "core/game.h"

namespace kolvane {

// At start-up: the record's "muted" setting becomes the game's and the
// sound's. Without a record folder the game starts with sound.
void RestoreSoundSetting(Game& game);

// Once a frame after the keys: when M changed the setting, writes it to the
// record. A record that cannot be written costs only the record.
void KeepSoundSetting(Game& game);

}  // namespace kolvane
