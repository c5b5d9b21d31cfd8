#include "platform/audio/sdl_sound.h"

#include <SDL2/SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_driver_choice.h"
#include "platform/audio/sound_bank.h"

namespace kolvane {

namespace {

// 512 samples at 22,050 Hz is 23 ms a buffer: an effect asked for starts
// within one buffer, inside the 30 ms a player takes for "at once", and the
// audio thread wakes 43 times a second. Half the buffer would halve the wait
// but double the wake-ups, which cost more than the mixing (make bench:
// audio_latency_ms_*, idle_cpu_points_sound).
constexpr int kBufferSamples = 512;
// How often a lost or missing device is looked for again. Opening one costs
// a few milliseconds of a frame, so not often.
constexpr auto kRetryPeriod = std::chrono::seconds(5);
// How often a running device is asked whether it still plays.
constexpr auto kCheckPeriod = std::chrono::milliseconds(500);

void Callback(void* mixer, Uint8* stream, int bytes) {
  static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream),
                                  bytes / static_cast<int>(sizeof(int16_t)));
}

// Unless the player named a driver, SDL tries only those whose server or
// device is there. False when there is none.
bool ChooseDrivers() {
  const char* named = std::getenv("SDL_AUDIODRIVER");
  if (named != nullptr && named[0] != '\0') return true;
  const int drivers = SDL_GetNumAudioDrivers();
  std::vector<std::string> available;
  available.reserve(static_cast<size_t>(std::max(drivers, 0)));
  for (int i = 0; i < drivers; ++i) available.emplace_back(SDL_GetAudioDriver(i));
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* pulseServer = std::getenv("PULSE_SERVER");
  const std::string list =
      ChooseAudioDrivers(available, runtime != nullptr ? runtime : "",
                         pulseServer != nullptr && pulseServer[0] != '\0',
                         [](const std::string& path) { return access(path.c_str(), F_OK) == 0; });
  if (list.empty()) return false;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, list.c_str());
  return true;
}

}  // namespace

SdlSound::SdlSound(SoundBank bank) : bank_(std::move(bank)), mixer_(bank_) {}

SdlSound::~SdlSound() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::Service() {
  if (!tried_) {
    tried_ = true;
    if (!ChooseDrivers()) return SayOnce("no sound server and no sound card");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SayOnce(SDL_GetError());
    started_ = true;
    Open();
    return;
  }
  if (!started_) return;
  const Clock::time_point now = Clock::now();
  if (device_ != 0) {
    if (now - lastCheck_ < kCheckPeriod) return;
    lastCheck_ = now;
    // A device that went away (a headset unplugged) stops; the game plays
    // on without it until another one opens.
    if (SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    lastTry_ = now;
    return;
  }
  if (now - lastTry_ >= kRetryPeriod) Open();
}

void SdlSound::Open() {
  lastTry_ = lastCheck_ = Clock::now();
  SDL_AudioSpec want{};
  want.freq = kSoundRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = Callback;
  want.userdata = &mixer_;
  // No callback runs now; what was asked for without a device is old news.
  mixer_.Forget();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device takes, so the
  // mixer always works in the effects' own format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return SayOnce(SDL_GetError());
  SDL_PauseAudioDevice(device_, 0);
}

void SdlSound::SayOnce(const char* why) {
  if (said_) return;
  said_ = true;
  std::fprintf(stderr, "kolvane: no sound: %s\n", why);
}

std::unique_ptr<SoundOut> MakeSdlSound() {
  return std::make_unique<SdlSound>(LoadSoundBank());
}

}  // namespace kolvane
