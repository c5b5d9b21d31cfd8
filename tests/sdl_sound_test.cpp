// The sound on SDL's own drivers: the disk driver keeps what the device
// played in a file, which is read back as a recording (and kept as a WAV
// file in the build folder, for kolvane-sfxplot to draw); the dummy driver
// and drivers that cannot play show how the game does without a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/codes.h"
#include "platform/audio/sdl_sound.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/wav_file.h"
#include "platform/headless/driven_timer_service.h"
#include "platform/shutdown.h"
#include "shell/run_game.h"
#include "tests/support/game_driver.h"

namespace kolvane {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;

class SdlSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("SDL_DISKAUDIODELAY");
    ::setenv("SDL_DISKAUDIOFILE", raw_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
  }
  std::unique_ptr<SdlSound> Open(const char* driver) {
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    auto sound = std::make_unique<SdlSound>(LoadSoundBankFrom(KOLVANE_SOURCE_DIR));
    sound->Service();
    return sound;
  }
  // What the disk driver wrote: 16-bit mono samples, as the device was opened.
  std::vector<int16_t> Recording() const {
    const std::vector<uint8_t> bytes = testing::ReadBytes(raw_);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
  }

  // How much the disk driver has written so far.
  uintmax_t RecordedBytes() const {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(raw_, error);
    return error ? 0 : size;
  }
  // Polls until done() holds; false only when a device has stopped for good.
  static bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }
  // A few device buffers and envelope windows beyond an effect's end.
  static constexpr size_t kSlackSamples = kSoundRate / 5;

  TempDir dir_;
  std::string raw_ = dir_.File("played.raw");
};

// Loudness in windows of 10 ms: the envelope of a recording.
std::vector<double> Envelope(const std::vector<int16_t>& s) {
  constexpr size_t kWindow = kSoundRate / 100;
  std::vector<double> rms;
  for (size_t at = 0; at + kWindow <= s.size(); at += kWindow) {
    double sum = 0;
    for (size_t i = at; i < at + kWindow; ++i) sum += static_cast<double>(s[i]) * s[i];
    rms.push_back(std::sqrt(sum / kWindow));
  }
  return rms;
}

// Three effects, apart, through the disk driver: the file holds the mixer's
// own samples, three bursts out of silence with the effects' peaks, and
// silence after them.
TEST_F(SdlSoundTest, TheDiskDriverRecordsThreeEffectsAsTheMixerMadeThem) {
  std::unique_ptr<SdlSound> sound = Open("disk");
  ASSERT_TRUE(sound->DeviceOpen());
  const SoundBank bank = LoadSoundBankFrom(KOLVANE_SOURCE_DIR);
  const SoundId played[] = {SoundId::kCannonShot, SoundId::kHit, SoundId::kWin};
  std::this_thread::sleep_for(200ms);  // the recording starts in silence
  size_t longest = 0;
  for (SoundId id : played) longest = std::max(longest, bank.samples[SoundIndex(id)].size());
  long started = 0;
  for (SoundId id : played) {
    sound->Play(id, id == SoundId::kWin ? SoundSender::kMainThread : SoundSender::kClockThread);
    // The device's thread runs behind on a busy machine: each effect is
    // waited for until it has started and then until the file holds more
    // than its whole length (and a buffer's slack) after that, so the bursts
    // lie apart and the last has ended before the file is closed.
    ++started;
    ASSERT_TRUE(WaitUntil([&] { return sound->mixer().Started() == started; }))
        << "effect " << started << " never started";
    const uintmax_t from = RecordedBytes();
    ASSERT_TRUE(WaitUntil([&] { return RecordedBytes() >= from + 2 * (longest + kSlackSamples); }))
        << "the device stopped playing";
  }
  sound.reset();  // closes the device: the file is complete
  const std::vector<int16_t> s = Recording();
  testing::WriteBytes(std::string(KOLVANE_BINARY_DIR) + "/sound_session.wav", EncodeWav(s));

  // The first burst is the shot itself, sample for sample at the mixer's gain.
  const auto onset = std::find_if(s.begin(), s.end(), [](int16_t v) { return v != 0; });
  ASSERT_NE(onset, s.end()) << "the recording is silent";
  const std::vector<int16_t>& shot = bank.samples[SoundIndex(SoundId::kCannonShot)];
  ASSERT_GE(static_cast<size_t>(s.end() - onset), shot.size());
  size_t firstAudible = 0;
  while (shot[firstAudible] == 0) ++firstAudible;
  for (size_t i = 0; i < 2000; ++i)
    ASSERT_EQ(onset[static_cast<long>(i)],
              shot[firstAudible + i] * Mixer::kGainNumerator / Mixer::kGainDenominator)
        << "sample " << i;

  // The envelope: three bursts, each rising out of silence, each as loud as
  // its effect (the peak at the mixer's gain, give or take one step), and
  // silence at the end.
  const std::vector<double> rms = Envelope(s);
  std::vector<size_t> rises;
  for (size_t w = 1; w < rms.size(); ++w)
    if (rms[w - 1] < 1.0 && rms[w] >= 1.0) rises.push_back(w);
  ASSERT_EQ(rises.size(), 3u) << "bursts out of silence";
  for (size_t b = 0; b < 3; ++b) {
    const size_t from = rises[b] * kSoundRate / 100 - kSoundRate / 100;
    const size_t to = b + 1 < 3 ? rises[b + 1] * kSoundRate / 100 - kSoundRate / 100 : s.size();
    int peak = 0, expected = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    for (int16_t v : bank.samples[SoundIndex(played[b])])
      expected = std::max(expected, std::abs(static_cast<int>(v)));
    EXPECT_NEAR(peak, expected * Mixer::kGainNumerator / Mixer::kGainDenominator, 1)
        << kSoundFiles[SoundIndex(played[b])];
    EXPECT_LT(peak, 32767) << "clipped";
    // Each burst starts loud and dies away: its first 50 ms carry more than
    // its last.
    EXPECT_GT(rms[rises[b] + 2], 4 * rms[(to * 100 / kSoundRate) - 3]);
  }
  EXPECT_LT(rms.back(), 1.0) << "the last effect has ended";
}

TEST_F(SdlSoundTest, MutedTheDeviceGetsSilence) {
  std::unique_ptr<SdlSound> sound = Open("disk");
  ASSERT_TRUE(sound->DeviceOpen());
  sound->SetMuted(true);
  for (int i = 0; i < kSoundCount; ++i)
    sound->Play(static_cast<SoundId>(i), SoundSender::kMainThread);
  std::this_thread::sleep_for(300ms);
  sound.reset();
  const std::vector<int16_t> s = Recording();
  EXPECT_GT(s.size(), 2048u) << "the device played for 300 ms";
  EXPECT_EQ(std::count(s.begin(), s.end(), 0), static_cast<long>(s.size()));
}

// The clock's thread and the main thread ask for effects at once while the
// device's thread mixes and M flips: each has its own queue, nobody waits
// (the sanitizer trees run this under TSan).
TEST_F(SdlSoundTest, TwoSendersAndTheCallbackShareNoLock) {
  std::unique_ptr<SdlSound> sound = Open("disk");
  ASSERT_TRUE(sound->DeviceOpen());
  constexpr int kEach = 300;
  std::thread clock([&sound] {
    for (int i = 0; i < kEach; ++i) {
      sound->Play(SoundId::kTimeTick, SoundSender::kClockThread);
      std::this_thread::sleep_for(500us);
    }
  });
  for (int i = 0; i < kEach; ++i) {
    sound->Play(SoundId::kStepGrass, SoundSender::kMainThread);
    if (i % 50 == 0) sound->SetMuted(i % 100 == 0);
    sound->Service();
    std::this_thread::sleep_for(500us);
  }
  clock.join();
  sound->SetMuted(false);
  std::this_thread::sleep_for(100ms);  // a few callbacks take what is left
  const long started = sound->mixer().Started();
  EXPECT_GT(started, 0);
  EXPECT_LE(started, 2 * kEach);
}

// A device that goes away: the disk driver's file refuses its writes
// (/dev/full), which SDL reports as a lost device. The sound notices, plays
// silently, and five seconds later opens the device again, which then plays.
TEST_F(SdlSoundTest, ALostDeviceIsLeftAndAnotherOpensLater) {
  ::setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
  std::unique_ptr<SdlSound> sound = Open("disk");
  ASSERT_TRUE(sound->DeviceOpen());
  const auto serviceFor = [&sound](std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      // The game plays on; its steps while no device plays are not kept.
      if (!sound->DeviceOpen()) sound->Play(SoundId::kStepGrass, SoundSender::kMainThread);
      sound->Service();
      std::this_thread::sleep_for(18ms);
    }
  };
  sound->Play(SoundId::kStepGrass, SoundSender::kMainThread);
  serviceFor(1s);
  EXPECT_FALSE(sound->DeviceOpen()) << "the lost device is still taken for playing";
  ::setenv("SDL_DISKAUDIOFILE", raw_.c_str(), 1);
  serviceFor(5500ms);
  ASSERT_TRUE(sound->DeviceOpen()) << "no new device after the retry period";
  sound->Play(SoundId::kWin, SoundSender::kMainThread);
  std::this_thread::sleep_for(300ms);
  sound.reset();
  // The new device plays the win first: the steps asked for without a
  // device are not heard late.
  const std::vector<int16_t> s = Recording();
  const auto onset = std::find_if(s.begin(), s.end(), [](int16_t v) { return v != 0; });
  ASSERT_NE(onset, s.end()) << "the new device is silent";
  const SoundBank bank = LoadSoundBankFrom(KOLVANE_SOURCE_DIR);
  const std::vector<int16_t>& win = bank.samples[SoundIndex(SoundId::kWin)];
  size_t first = 0;
  while (win[first] == 0) ++first;
  for (size_t i = 0; i < 500; ++i)
    ASSERT_EQ(onset[static_cast<long>(i)],
              win[first + i] * Mixer::kGainNumerator / Mixer::kGainDenominator)
        << "sample " << i;
}

// A whole won game on the scripted host, heard through the given sound; the
// frames it took and how it ended.
struct Played {
  Outcome outcome = kRunning;
  long frames = 0;
};
Played PlayWonGame(SoundOut* sound, const std::string& level) {
  DrivenTimerService timers;
  ScriptedHost host;
  host.timers = &timers;
  host.closeAfterPresents = 5000;
  Platform platform(host, timers, kNoFonts, sound);
  Game game(platform);
  host.MoveTo(testing::kNewGameX, testing::kNewGameY);
  host.Queue(kLeftButtonDown);
  host.dialogAnswers.push_back(level);
  Played played;
  host.onPresent = [&](ScriptedHost& h, const PixelBuffer&) {
    if (game.state.outcome == kRunning || played.outcome != kRunning) return;
    played = {game.state.outcome, h.presents};
    h.Queue(kCloseRequest);
  };
  try {
    StartUp(game);
    host.MoveTo(1 * 50 + 1 + 25, 1 * 50 + 1 + 25);  // over field (1, 1)
    PlayFrame(game);
    for (int click = 0; click < 2; ++click) {  // up, then right
      host.Queue(kLeftButtonDown);
      PlayFrame(game);
    }
    host.Press(kKeySpace);
    PlayFrame(game);
    host.Release(kKeySpace);
    for (;;) PlayFrame(game);
  } catch (const GameExit&) {
  }
  return played;
}

// No driver, no server, a driver that works without a device: the game is
// the same game, and says at most one line about its sound.
TEST_F(SdlSoundTest, WithoutADeviceTheGamePlaysAsBeforeAndSaysSoOnce) {
  testing::LevelFixture level;
  level.object[1][1] = kStart;
  level.object[2][1] = kFort;
  level.Write(dir_.File("one.map"));
  const Played silent = PlayWonGame(nullptr, dir_.File("one.map"));
  ASSERT_EQ(silent.outcome, kWon);

  // The PulseAudio client keeps its runtime link under HOME: a home of the
  // test's own, so the developer's stays as it was.
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  ::setenv("HOME", dir_.path().c_str(), 1);
  ::setenv("PULSE_SERVER", "unix:/nonexistent/kolvane-test", 1);
  const struct {
    const char* driver;
    int lines;
  } cases[] = {{"nonsense", 1}, {"pulseaudio", 1}, {"dummy", 0}};
  for (const auto& c : cases) {
    ::setenv("SDL_AUDIODRIVER", c.driver, 1);
    ::testing::internal::CaptureStderr();
    SdlSound sound(LoadSoundBankFrom(KOLVANE_SOURCE_DIR));
    const Played heard = PlayWonGame(&sound, dir_.File("one.map"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(heard.outcome, silent.outcome) << c.driver;
    EXPECT_EQ(heard.frames, silent.frames) << c.driver;
    EXPECT_EQ(testing::Occurrences(said, "kolvane: no sound: "), c.lines)
        << c.driver << ": " << said;
    EXPECT_EQ(testing::Occurrences(said, "\n"), c.lines) << c.driver << ": " << said;
    EXPECT_EQ(sound.DeviceOpen(), c.lines == 0) << c.driver;
  }
  ::unsetenv("PULSE_SERVER");
  ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace kolvane
