// The game's sound without a device: the mixer's sums, the effect files and
// their bad forms, and the effects a scripted game asks for, frame by frame.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/sound_keys.h"
#include "core/codes.h"
#include "platform/audio/audio_driver_choice.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/wav_file.h"
#include "progress/progress.h"
#include "shell/run_game.h"
#include "shell/sound_setting.h"
#include "tests/support/game_driver.h"

namespace kolvane {
namespace {

using testing::DrivenGame;
using testing::LevelFixture;
using testing::TempDir;
using Heard = RecordingSound::Heard;

// A bank whose effects are constant levels, so every mixed sample is known.
SoundBank LevelBank() {
  SoundBank bank;
  for (int i = 0; i < kSoundCount; ++i)
    bank.samples[static_cast<size_t>(i)].assign(100 + 10 * static_cast<size_t>(i),
                                                static_cast<int16_t>(1000 * (i + 1)));
  return bank;
}

std::vector<int16_t> MixFrames(Mixer& mixer, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames), 123);
  mixer.Mix(out.data(), frames);
  return out;
}

int Scaled(int sum) {
  return std::clamp(sum * Mixer::kGainNumerator / Mixer::kGainDenominator, -32768, 32767);
}

TEST(Mixer, OverlappingEffectsAddUpAndEndOnTheirOwn) {
  const SoundBank bank = LevelBank();
  Mixer mixer(bank);
  EXPECT_EQ(MixFrames(mixer, 64), std::vector<int16_t>(64, 0)) << "silence before any effect";
  mixer.Queue(SoundId::kArrowLaid, SoundSender::kMainThread);     // 1000 for 100 samples
  mixer.Queue(SoundId::kArrowTurned, SoundSender::kClockThread);  // 2000 for 110
  const std::vector<int16_t> out = MixFrames(mixer, 600);         // longer than one inner block
  EXPECT_EQ(out[0], Scaled(3000));
  EXPECT_EQ(out[99], Scaled(3000));
  EXPECT_EQ(out[100], Scaled(2000));
  EXPECT_EQ(out[109], Scaled(2000));
  EXPECT_EQ(out[110], 0);
  EXPECT_EQ(out[599], 0);
  EXPECT_EQ(mixer.Started(), 2);
}

TEST(Mixer, ANinthEffectTakesThePlaceNearestItsEndAndLoudSumsClamp) {
  // Effect i plays the level i + 1 for 1000 - 10 i samples: the later, the
  // shorter, and the sum names the voices that sound.
  SoundBank bank;
  for (size_t i = 0; i < bank.samples.size(); ++i)
    bank.samples[i].assign(1000 - 10 * i, static_cast<int16_t>(i + 1));
  Mixer mixer(bank);
  for (int i = 0; i < 9; ++i) mixer.Queue(static_cast<SoundId>(i), SoundSender::kMainThread);
  // Eight voices for effects 0..7 (levels 1..8, sum 36); effect 8 replaces
  // effect 7, the one with the least left.
  EXPECT_EQ(MixFrames(mixer, 1)[0], Scaled(36 - 8 + 9));
  EXPECT_EQ(mixer.Started(), 9);

  SoundBank loud;
  loud.samples[0].assign(10, 30000);
  loud.samples[1].assign(10, -30000);
  Mixer clamps(loud);
  for (int i = 0; i < 2; ++i) clamps.Queue(SoundId::kArrowLaid, SoundSender::kMainThread);
  EXPECT_EQ(MixFrames(clamps, 1)[0], 32767);
  for (int i = 0; i < 3; ++i) clamps.Queue(SoundId::kArrowTurned, SoundSender::kClockThread);
  MixFrames(clamps, 9);  // the first two end
  EXPECT_EQ(MixFrames(clamps, 1)[0], -32768);
}

TEST(Mixer, MutedDropsWhatIsAskedAndStopsWhatPlays) {
  const SoundBank bank = LevelBank();
  Mixer mixer(bank);
  mixer.Queue(SoundId::kWin, SoundSender::kMainThread);
  EXPECT_NE(MixFrames(mixer, 10)[0], 0);
  mixer.SetMuted(true);
  mixer.Queue(SoundId::kLoss, SoundSender::kClockThread);
  EXPECT_EQ(MixFrames(mixer, 200), std::vector<int16_t>(200, 0));
  mixer.SetMuted(false);
  EXPECT_EQ(MixFrames(mixer, 50), std::vector<int16_t>(50, 0)) << "nothing resumes";
  mixer.Queue(SoundId::kLoss, SoundSender::kClockThread);
  EXPECT_EQ(MixFrames(mixer, 1)[0], Scaled(1000 * (SoundIndex(SoundId::kLoss) + 1)));
}

TEST(Mixer, AFullQueueDropsInsteadOfWaiting) {
  const SoundBank bank = LevelBank();
  Mixer mixer(bank);
  // No callback runs meanwhile (a stopped device): the queue keeps 64.
  for (int i = 0; i < 1000; ++i) mixer.Queue(SoundId::kHit, SoundSender::kClockThread);
  MixFrames(mixer, 1);
  EXPECT_EQ(mixer.Started(), 64);
}

TEST(CueRing, KeepsOrderAcrossTheWrap) {
  CueRing<int, 4> ring;
  int value = 0;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ring.Push(round * 10 + i));
    EXPECT_FALSE(ring.Push(99));
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(ring.Pop(value));
      EXPECT_EQ(value, round * 10 + i);
    }
    EXPECT_FALSE(ring.Pop(value));
  }
}

// The bytes of a WAV header with the given format fields and data size.
std::vector<uint8_t> WavWith(int format, int channels, int rate, int bits,
                             const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes = EncodeWav(samples, rate);
  bytes[20] = static_cast<uint8_t>(format);
  bytes[22] = static_cast<uint8_t>(channels);
  bytes[34] = static_cast<uint8_t>(bits);
  return bytes;
}

TEST(WavFile, ReadsWhatItWritesAndSkipsOtherChunks) {
  const std::vector<int16_t> samples{0, 1, -1, 32767, -32768, 1234};
  std::vector<int16_t> back;
  std::string why;
  ASSERT_TRUE(DecodeWav(EncodeWav(samples), back, why)) << why;
  EXPECT_EQ(back, samples);
  // A LIST chunk of odd length (padded) before the samples, as editors write.
  std::vector<uint8_t> bytes = EncodeWav(samples);
  const std::vector<uint8_t> list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  bytes.insert(bytes.begin() + 36, list.begin(), list.end());
  ASSERT_TRUE(DecodeWav(bytes, back, why)) << why;
  EXPECT_EQ(back, samples);
}

TEST(WavFile, RefusesWhatTheGameDoesNotPlay) {
  const std::vector<int16_t> some(100, 5);
  std::vector<uint8_t> truncated = EncodeWav(some);
  truncated.resize(truncated.size() - 1);
  std::vector<uint8_t> noData = EncodeWav({});
  noData.resize(36);
  std::vector<uint8_t> notRiff = EncodeWav(some);
  notRiff[0] = 'X';
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* why;
  } cases[] = {
      {"empty", {}, "truncated"},
      {"cut in the samples", truncated, "truncated"},
      {"no data chunk", noData, "no samples"},
      {"not RIFF", notRiff, "not a WAV file"},
      {"stereo", WavWith(1, 2, 22050, 16, some), "not 16-bit mono PCM at 22050 Hz"},
      {"8-bit", WavWith(1, 1, 22050, 8, some), "not 16-bit mono PCM at 22050 Hz"},
      {"44.1 kHz", WavWith(1, 1, 44100, 16, some), "not 16-bit mono PCM at 22050 Hz"},
      {"float", WavWith(3, 1, 22050, 16, some), "not 16-bit mono PCM at 22050 Hz"},
      {"six seconds", EncodeWav(std::vector<int16_t>(6 * 22050)), "too long"},
  };
  for (const auto& c : cases) {
    std::vector<int16_t> samples{1};
    std::string why;
    EXPECT_FALSE(DecodeWav(c.bytes, samples, why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
    EXPECT_TRUE(samples.empty()) << c.name;
  }
}

// A folder with every committed effect, then some of them spoilt: each bad
// one is silent with one line; the rest load.
TEST(SoundBank, ABadFileSilencesItsEffectAloneWithOneLine) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "sfx");
  for (const char* name : kSoundFiles)
    std::filesystem::copy_file(std::string(KOLVANE_SOURCE_DIR) + "/" + name, dir.File(name));
  const auto path = [&dir](SoundId id) { return dir.File(kSoundFiles[SoundIndex(id)]); };
  std::filesystem::remove(path(SoundId::kHit));                                   // missing
  std::filesystem::resize_file(path(SoundId::kWin), 60);                          // truncated
  testing::WriteBytes(path(SoundId::kLoss), WavWith(1, 2, 22050, 16, {1, 2}));    // stereo
  std::filesystem::resize_file(path(SoundId::kBlocked), kMaxSoundFileBytes + 1);  // huge
  std::filesystem::remove(path(SoundId::kTimeTick));
  ASSERT_EQ(mkfifo(path(SoundId::kTimeTick).c_str(), 0600), 0);  // would block a reader
  const SoundId bad[] = {SoundId::kHit, SoundId::kWin, SoundId::kLoss, SoundId::kBlocked,
                         SoundId::kTimeTick};

  ::testing::internal::CaptureStderr();
  const SoundBank bank = LoadSoundBankFrom(dir.path().string());
  const std::string said = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(testing::Occurrences(said, "kolvane: "), 5) << said;
  for (int i = 0; i < kSoundCount; ++i) {
    const auto id = static_cast<SoundId>(i);
    const bool spoilt = std::find(std::begin(bad), std::end(bad), id) != std::end(bad);
    EXPECT_EQ(bank.samples[static_cast<size_t>(i)].empty(), spoilt) << kSoundFiles[i];
    if (spoilt) {
      EXPECT_EQ(testing::Occurrences(said, path(id)), 1) << said;
    }
  }
  for (const char* why : {"truncated", "not 16-bit mono", "larger than 256 KiB",
                          "not a regular file", "No such file"})
    EXPECT_EQ(testing::Occurrences(said, why), 1) << why << " in " << said;
}

// Every committed effect loads, is short and stays well below full scale.
TEST(SoundBank, TheCommittedEffectsAreShortAndNotHarsh) {
  ::testing::internal::CaptureStderr();
  const SoundBank bank = LoadSoundBankFrom(KOLVANE_SOURCE_DIR);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  for (size_t i = 0; i < bank.samples.size(); ++i) {
    const std::vector<int16_t>& s = bank.samples[i];
    ASSERT_FALSE(s.empty()) << kSoundFiles[i];
    EXPECT_LE(s.size(), static_cast<size_t>(kSoundRate)) << kSoundFiles[i] << ": over 1 s";
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 4000) << kSoundFiles[i];
    EXPECT_LT(peak, 20000) << kSoundFiles[i];
    EXPECT_EQ(s.back(), 0) << kSoundFiles[i] << " ends with a click";
  }
}

// Only drivers whose server or device is there are tried, in SDL's order;
// the test drivers never.
TEST(AudioDrivers, OnlyThoseWithAServerOrADeviceAreTried) {
  const std::vector<std::string> sdl{"pulseaudio", "alsa", "sndio", "pipewire",
                                     "dsp",        "disk", "dummy"};
  const std::string run = "/run/user/1";
  const struct {
    std::vector<std::string> present;
    std::string runtime;
    bool pulseNamed;
    std::string list;
  } cases[] = {
      {{}, run, false, ""},  // a bare container: nothing to try
      {{}, run, true, "pulseaudio"},
      {{run + "/pulse/native"}, run, false, "pulseaudio"},
      {{"/dev/snd"}, run, false, "alsa"},
      {{"/dev/snd", run + "/pulse/native", run + "/pipewire-0"},
       run,
       false,
       "pulseaudio,alsa,pipewire"},
      {{run + "/pipewire-0", run + "/pulse/native"}, "", false, ""},  // no runtime folder known
      {{"/dev/dsp"}, run, false, "dsp"},
  };
  for (const auto& c : cases) {
    const auto exists = [&c](const std::string& path) {
      return std::find(c.present.begin(), c.present.end(), path) != c.present.end();
    };
    EXPECT_EQ(ChooseAudioDrivers(sdl, c.runtime, c.pulseNamed, exists), c.list);
  }
}

// --- What a scripted game asks to hear ---

class GameSounds : public ::testing::Test {
 protected:
  // Start (2, 1); fort (2, 4); forest at (2, 3); one cannon at (3, 2), whose
  // fire reaches the three fields of the way above the fort.
  void StartLevel(int timeLimit) {
    LevelFixture level;
    level.timeLimit = timeLimit;
    level.object[2][1] = kStart;
    level.terrain[2][3] = kForest;
    level.object[3][2] = kCannon;
    level.object[2][4] = kFort;
    level.Write(dir.File("sounds.map"));
    g.StartOn(dir.File("sounds.map"));
  }
  void Clicks(int x, int y, WindowEvent event, int count) {
    g.PointAtField(x, y);
    for (int i = 0; i < count; ++i) g.Click(event);
  }
  void Tap(int key) {
    g.host().Press(key);
    g.PlayUntil([] { return true; }, 1);
    g.host().Release(key);
    g.PlayUntil([] { return true; }, 1);
  }
  // Plays to the result banner, noting after each frame where the convoy
  // stands; the menu after the banner is closed.
  void PlayToTheEnd() {
    g.host().onPresent = [this](ScriptedHost& h, const PixelBuffer&) {
      positions.push_back({h.presents, g.state().convoyY});
      if (g.state().outcome != kRunning && !closed) h.Queue(kCloseRequest), closed = true;
    };
    g.PlayUntil([] { return false; }, 2000);
  }
  // The frame (presents before it) in which the convoy first stood on row y.
  long FrameReaching(int y) const {
    for (const auto& [presents, row] : positions)
      if (row == y) return presents - 1;
    return -1;
  }
  std::vector<SoundId> Ids(const std::vector<Heard>& heard) const {
    std::vector<SoundId> ids;
    for (const Heard& h : heard) ids.push_back(h.id);
    return ids;
  }

  TempDir dir;
  DrivenGame g;
  std::vector<std::pair<long, int>> positions;
  bool closed = false;
};

TEST_F(GameSounds, AWonGameIsHeardInOrderAtItsFrames) {
  StartLevel(60);
  Clicks(6, 6, kLeftButtonDown, 1);
  Clicks(6, 6, kRightButtonDown, 2);                         // the second finds no arrow: silent
  for (int y : {1, 2, 3}) Clicks(2, y, kLeftButtonDown, 3);  // up, right, down
  Tap(kKeySpace);
  Tap(kKeySpace);
  Tap(kKeySpace);
  const size_t before = g.sp.sound.heard().size();
  PlayToTheEnd();
  ASSERT_EQ(g.state().outcome, kWon);

  using enum SoundId;
  const std::vector<SoundId> expected{
      kMenuClick,  kArrowLaid,   kArrowRemoved,  // start-up, the stray arrow
      kArrowLaid,  kArrowTurned, kArrowTurned,   // (2, 1)
      kArrowLaid,  kArrowTurned, kArrowTurned,   // (2, 2)
      kArrowLaid,  kArrowTurned, kArrowTurned,   // (2, 3)
      kPauseOff,   kPauseOn,     kPauseOff,      // Space three times
      kCannonShot, kHit,         kStepGrass,     // first second, on grass
      kCannonShot, kHit,         kStepForest,    // second, on grass
      kCannonShot,                               // in the forest: no hit
      kStepGrass,  kWin};                        // onto the fort
  const std::vector<Heard> heard = g.sp.sound.heard();
  ASSERT_EQ(Ids(heard), expected);
  // The clock's effects come from its own sender, the rest from the main one.
  for (const Heard& h : heard) {
    const bool clocks = h.id == kCannonShot || h.id == kHit;
    EXPECT_EQ(h.from, clocks ? SoundSender::kClockThread : SoundSender::kMainThread);
  }
  // Each step is heard in the frame that takes it, the win in the same frame
  // as the last step, and the fire in a frame before its step.
  const auto frameOf = [&](size_t index) { return heard[index].frame; };
  ASSERT_GT(heard.size(), before);
  EXPECT_EQ(frameOf(17), FrameReaching(2));
  EXPECT_EQ(frameOf(20), FrameReaching(3));
  EXPECT_EQ(frameOf(22), FrameReaching(4));
  EXPECT_EQ(frameOf(23), frameOf(22));
  for (size_t shot : {15u, 18u}) EXPECT_LE(frameOf(shot), frameOf(shot + 2));
  // One second of the driven clock lies between the fire of one field and
  // the next (17 + 2 ms a frame: 52 or 53 frames).
  for (size_t later : {18u, 21u}) {
    const long apart = frameOf(later) - frameOf(later - 3);
    EXPECT_GE(apart, 52);
    EXPECT_LE(apart, 53);
  }
}

TEST_F(GameSounds, TheLastSecondsTickAndTheLossEndsThem) {
  StartLevel(4);  // no arrows: the convoy waits at the start, out of the fire
  g.state().map.cell(3, 2).object = kNoObject;
  g.state().map.cell(2, 1).threat = 0;
  Tap(kKeySpace);
  PlayToTheEnd();
  ASSERT_EQ(g.state().outcome, kLost);
  using enum SoundId;
  // 4 s: the ticks to 3, 2 and 1 s are counted aloud, the one to 0 loses.
  // The clock runs on under the banner (time below 0): that game is over and
  // makes no more sound.
  EXPECT_EQ(Ids(g.sp.sound.heard()),
            (std::vector<SoundId>{kMenuClick, kPauseOff, kTimeTick, kTimeTick, kTimeTick, kLoss}));
}

TEST_F(GameSounds, AStepIntoWaterIsHeardAsBlockedEverySecond) {
  StartLevel(3);
  g.state().map.cell(3, 2).object = kNoObject;  // no fire: only the clock and the water
  g.state().map.cell(2, 1).threat = 0;
  g.state().map.cell(2, 2).terrain = kWater;
  Clicks(2, 1, kLeftButtonDown, 3);  // down, into the water
  Tap(kKeySpace);
  PlayToTheEnd();
  ASSERT_EQ(g.state().outcome, kLost);
  using enum SoundId;
  // Each second: the tick (2 s, then 1 s left) and the refused step it made
  // due, heard in the very next frame: the tick falls in the sleep after a
  // present, so both come after the same number of presents. The last tick
  // loses, and the step it made due is not heard.
  const std::vector<Heard> heard = g.sp.sound.heard();
  EXPECT_EQ(Ids(heard),
            (std::vector<SoundId>{kMenuClick, kArrowLaid, kArrowTurned, kArrowTurned, kPauseOff,
                                  kTimeTick, kBlocked, kTimeTick, kBlocked, kLoss}));
  ASSERT_EQ(heard.size(), 10u);
  for (size_t blocked : {6u, 8u}) EXPECT_EQ(heard[blocked].frame, heard[blocked - 1].frame);
}

TEST_F(GameSounds, MSilencesTheGameAndSaysSoBriefly) {
  StartLevel(60);
  auto noticePixels = [this] {
    int count = 0;
    const PixelBuffer& frame = g.game.pf.canvas().Frame();
    for (int y = 12; y < 32; ++y)
      for (int x = 650; x < 790; ++x) count += ColourOf(frame.Row(y)[x]) == Rgb(230, 230, 230);
    return count;
  };
  Tap(kKeyM);
  EXPECT_EQ(g.state().muted, 1);
  EXPECT_TRUE(g.sp.sound.muted());
  EXPECT_GT(noticePixels(), 30) << "\"Ton aus (M)\" is shown";
  const size_t heardBefore = g.sp.sound.heard().size();
  Clicks(2, 1, kLeftButtonDown, 2);
  EXPECT_EQ(g.sp.sound.heard().size(), heardBefore);
  g.PlayUntil([] { return false; }, kNoticeFrames);
  EXPECT_EQ(noticePixels(), 0) << "the notice goes after 2 s";
  Tap(kKeyM);
  EXPECT_EQ(g.state().muted, 0);
  EXPECT_FALSE(g.sp.sound.muted());
  Clicks(2, 1, kRightButtonDown, 1);
  EXPECT_EQ(g.sp.sound.heard().back().id, SoundId::kArrowRemoved);
}

// M's choice goes into the player's record at once and comes back with the
// next game; without a record folder it lasts the game only.
TEST_F(GameSounds, MIsKeptWithThePlayersRecord) {
  const std::string folder = dir.File("data/kolvane");
  g.game.progressFolder = folder;
  RestoreSoundSetting(g.game);
  StartLevel(60);
  EXPECT_FALSE(ReadProgress(folder).muted);
  Tap(kKeyM);
  EXPECT_TRUE(ReadProgress(folder).muted);

  DrivenGame next;
  next.game.progressFolder = folder;
  RestoreSoundSetting(next.game);
  EXPECT_EQ(next.state().muted, 1);
  EXPECT_TRUE(next.sp.sound.muted());

  Tap(kKeyM);
  EXPECT_FALSE(ReadProgress(folder).muted);
  DrivenGame third;
  third.game.progressFolder = folder;
  RestoreSoundSetting(third.game);
  EXPECT_EQ(third.state().muted, 0);
  EXPECT_FALSE(third.sp.sound.muted());
}

}  // namespace
}  // namespace kolvane
