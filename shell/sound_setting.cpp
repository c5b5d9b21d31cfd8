/*
 * Carries the mute choice between the player's record and the running game; mutedInRecord holds
 * the value last dealt with, so a frame without a change reads no file.
 */
#include "shell/sound_setting.h"

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "progress/progress.h"

namespace kolvane {

void RestoreSoundSetting(Game& game) {
  GameState& s = game.state;
  if (!game.progressFolder.empty()) s.muted = ReadProgress(game.progressFolder).muted ? 1 : 0;
  s.mutedInRecord = s.muted;
  game.pf.SetSoundMuted(s.muted == 1);
}

void KeepSoundSetting(Game& game) {
  GameState& s = game.state;
  if (s.muted == s.mutedInRecord) return;
  // Set before the write, so a failing write is reported once per change and not again every
  // frame.
  s.mutedInRecord = s.muted;
  if (game.progressFolder.empty()) return;
  // Read again: the record may have gained a win since start-up.
  Progress record = ReadProgress(game.progressFolder);
  record.muted = s.muted == 1;
  std::string error;
  if (!WriteProgress(game.progressFolder, record, error))
    std::fprintf(stderr, "kolvane: cannot keep the sound setting: %s\n", error.c_str());
}

}  // namespace kolvane
