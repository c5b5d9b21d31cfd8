/*
 * Turns what the clock, a step, an arrow click and the outcome report into sounds on the platform,
 * keeping no state; the tick's sounds go through PlaySoundFromClock because they start on the
 * clock's thread.
 */
#include "shell/sound_cues.h"

namespace kolvane {

void PlayTickSounds(Platform& pf, const TickNews& news) {
  // Three separate tests, so one tick can ask for the shot, the hit and the time sound together.
  if (news.shot) pf.PlaySoundFromClock(SoundId::kCannonShot);
  if (news.hit) pf.PlaySoundFromClock(SoundId::kHit);
  if (news.lastSeconds) pf.PlaySoundFromClock(SoundId::kTimeTick);
}

void PlayStepSound(Platform& pf, StepNews news) {
  switch (news) {
    case StepNews::kSteppedOnGrass:
      return pf.PlaySound(SoundId::kStepGrass);
    case StepNews::kSteppedIntoForest:
      return pf.PlaySound(SoundId::kStepForest);
    case StepNews::kBlocked:
      return pf.PlaySound(SoundId::kBlocked);
    case StepNews::kNothing:
      return;
  }
}

void PlayArrowSound(Platform& pf, ArrowChange change) {
  switch (change) {
    case ArrowChange::kLaid:
      return pf.PlaySound(SoundId::kArrowLaid);
    case ArrowChange::kTurned:
      return pf.PlaySound(SoundId::kArrowTurned);
    case ArrowChange::kRemoved:
      return pf.PlaySound(SoundId::kArrowRemoved);
    case ArrowChange::kNone:
      return;
  }
}

void PlayOutcomeSound(Platform& pf, Outcome outcome) {
  // An outcome other than kWon or kLost stays silent.
  if (outcome == kWon) pf.PlaySound(SoundId::kWin);
  if (outcome == kLost) pf.PlaySound(SoundId::kLoss);
}

}  // namespace kolvane
