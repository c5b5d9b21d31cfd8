// The soak run: the game on the scripted host with a driven clock plays
// 200,000 frames of random input from a seeded generator, and after every
// frame the promises that must hold all the time are checked. At the end the
// resident memory must be where it was after the first 10,000 frames.
//
// A game that ends ("Beenden", a close request) is followed by a new one and
// the frames go on counting, so Shutdown and start-up are part of the soak.
// The games run through StartUp and PlayFrame, the same loop RunGame runs, so
// that the checks can read the game's state.
//
//   kolvane_soak [frames [seed]]     run from the repository root
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "core/codes.h"
#include "platform/shutdown.h"
#include "platform/text/font_face.h"
#include "shell/run_game.h"
#include "tests/support/scripted_game.h"

namespace kolvane::soak {
namespace {

using testing::LevelFixture;
using testing::TempDir;
using testing::WriteBytes;

constexpr long kDefaultFrames = 200000;
constexpr unsigned kDefaultSeed = 20240617;
constexpr long kMemoryBaselineFrame = 10000;
constexpr long kMemoryToleranceBytes = 1 << 20;
// The "Neues Spiel" button, clicked now and then on purpose so that levels
// are loaded more often than random clicks alone would load them.
constexpr int kNewGameX = 400, kNewGameY = 175;

const int kKeys[] = {kKeyEsc,  kKeyE, kKeyC, kKeySpace, kKeyUp,        kKeyLeft, kKeyRight,
                     kKeyDown, kKeyR, kKeyN, kKeyTab,   kKeyLeftShift, kKeyHome};

// Resident memory once the allocator has handed its free pages back. Each
// game of the soak frees megabytes of pictures and frames; how many of those
// pages malloc keeps for later depends on the order threads freed them in,
// and without the trim that alone moved the figure by up to 2 MB between two
// runs of the same seed.
long ResidentBytes() {
  ::malloc_trim(0);
  long pages = 0, resident = 0;
  std::ifstream statm("/proc/self/statm");
  statm >> pages >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

[[noreturn]] void Fail(long frame, const std::string& what) {
  std::fprintf(stderr, "soak: frame %ld: %s\n", frame, what.c_str());
  std::exit(1);
}

// The level files the dialog may answer with: good ones, the game's own, and
// files that are no level at all.
struct Answers {
  TempDir dir;
  std::vector<std::string> good, bad;

  explicit Answers(std::mt19937& random) {
    AddFixtures();
    AddBadFiles(random);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("levels", ignored))
      if (entry.path().extension() == ".map") good.push_back(entry.path().string());
  }

  void AddFixtures() {
    LevelFixture nextToFort;  // one arrow right wins it
    nextToFort.object[3][3] = kStart, nextToFort.object[4][3] = kFort;
    nextToFort.Write(dir.File("fort.map"));
    LevelFixture underFire;  // cannons all round, a forest to hide in
    underFire.timeLimit = 30;
    underFire.object[8][8] = kStart;
    underFire.object[7][7] = underFire.object[9][9] = underFire.object[7][9] = kCannon;
    underFire.terrain[8][9] = kForest, underFire.terrain[9][8] = kWater;
    underFire.object[16][16] = kFort;
    underFire.Write(dir.File("fire.map"));
    LevelFixture quick;  // lost after two ticks
    quick.timeLimit = 2;
    quick.object[0][0] = kStart;
    quick.Write(dir.File("quick.map"));
    good = {dir.File("fort.map"), dir.File("fire.map"), dir.File("quick.map")};
  }

  void AddBadFiles(std::mt19937& random) {
    auto noise = [&random](size_t size) {
      std::vector<uint8_t> bytes(size);
      for (auto& b : bytes) b = static_cast<uint8_t>(random());
      return bytes;
    };
    WriteBytes(dir.File("short.map"), noise(37));
    WriteBytes(dir.File("long.map"), noise(100000));
    WriteBytes(dir.File("noise.map"), noise(2316));
    WriteBytes(dir.File("empty.map"), {});
    std::filesystem::create_directory(dir.File("folder.map"));
    bad = {dir.File("short.map"), dir.File("long.map"),   dir.File("noise.map"),
           dir.File("empty.map"), dir.File("folder.map"), dir.File("missing.map")};
  }
};

struct Soak {
  long targetFrames;
  std::mt19937 random;
  Answers answers;
  long frames = 0;
  long baselineRss = 0, endRss = 0;  // both taken in the middle of a game
  long games = 0, wins = 0, losses = 0, dialogs = 0;
  int inactiveFor = 0;

  Soak(long target, unsigned seed) : targetFrames(target), random(seed), answers(random) {}

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  template <typename T>
  const T& Pick(const std::vector<T>& from) {
    return from[static_cast<size_t>(Between(0, static_cast<int>(from.size()) - 1))];
  }

  std::string Answer() {
    ++dialogs;
    const int roll = Between(0, 99);
    if (roll < 60) return Pick(answers.good);
    if (roll < 85) return Pick(answers.bad);
    return "";  // cancelled
  }

  // A click on the convoy's own field, so that arrows get laid where they
  // lead somewhere and some games are won.
  void ClickConvoyField(ScriptedHost& host, GameState& s) {
    int x = 0, y = 0;
    {
      std::lock_guard<std::mutex> lock(s.clockLock);
      x = s.convoyX * kFieldPixels - s.scrollX + kFieldPixels / 2;
      y = s.convoyY * kFieldPixels - s.scrollY + kFieldPixels / 2;
    }
    host.MoveTo(x, y);
    host.Queue(kLeftButtonDown);
  }

  void Script(ScriptedHost& host, GameState& s) {
    if (Chance(0.03)) ClickConvoyField(host, s);
    if (Chance(0.05)) {
      const int key = kKeys[Between(0, static_cast<int>(std::size(kKeys)) - 1)];
      host.keys[static_cast<size_t>(key)] = !host.keys[static_cast<size_t>(key)];
    }
    if (Chance(0.3)) host.MoveTo(Between(-30, 830), Between(-30, 630));
    if (Chance(0.2)) host.MoveTo(-1, -1);
    if (Chance(0.04)) host.Queue(Chance(0.7) ? kLeftButtonDown : kRightButtonDown);
    if (Chance(0.01)) {
      host.MoveTo(kNewGameX, kNewGameY);
      host.Queue(kLeftButtonDown);
    }
    if (Chance(0.003)) host.Queue(WindowEvent{Between(1, 600)});  // events the game has no use for
    if (Chance(1.0 / 40000)) host.Queue(kCloseRequest);
    if (inactiveFor > 0 && --inactiveFor == 0) host.active = true;
    if (inactiveFor == 0 && Chance(0.002)) {
      host.active = false;
      inactiveFor = Between(1, 120);
    }
  }

  void Check(GameState& s, const Canvas& canvas, long sprites, long quads) {
    if (!s.clockLock.try_lock()) Fail(frames, "clockLock held across a present");
    const bool inside = MapGrid::Contains(s.convoyX, s.convoyY);
    s.clockLock.unlock();
    if (!inside) Fail(frames, "convoy outside the map");
    for (const MapCell& cell : s.map.cells)
      if (cell.arrow < kNoArrow || cell.arrow > kArrowLeft) Fail(frames, "arrow code out of range");
    if (sprites >= 0 && (canvas.SpritesCreated() != sprites || canvas.QuadsCreated() != quads))
      Fail(frames, "a sprite or quad was made after start-up");
  }

  void OnFrame(ScriptedHost& host, Game& game, long sprites, long quads, Outcome& lastOutcome) {
    ++frames;
    Check(game.state, game.pf.canvas(), sprites, quads);
    if (game.state.outcome != lastOutcome && game.state.outcome == kWon) ++wins;
    if (game.state.outcome != lastOutcome && game.state.outcome == kLost) ++losses;
    lastOutcome = game.state.outcome;
    if (frames == kMemoryBaselineFrame) baselineRss = ResidentBytes();
    if (frames >= targetFrames) {
      if (endRss == 0) endRss = ResidentBytes();
      host.closeAfterPresents = host.presents;  // every poll from now on asks to close
      return;
    }
    Script(host, game.state);
  }

  void PlayOneGame() {
    ++games;
    auto sp = std::make_unique<HeadlessPlatform>(LoadFontFace);
    auto game = std::make_unique<Game>(sp->platform);
    long sprites = -1, quads = -1;  // unknown until start-up is over
    Outcome lastOutcome = kRunning;
    inactiveFor = 0;
    sp->host.onPresent = [&](ScriptedHost& host, const PixelBuffer&) {
      OnFrame(host, *game, sprites, quads, lastOutcome);
    };
    sp->host.onDialog = [&](ScriptedHost& host) { host.dialogAnswers.push_back(Answer()); };
    try {
      if (!StartUp(*game)) Fail(frames, "the scripted window did not open");
      sprites = game->pf.canvas().SpritesCreated();
      quads = game->pf.canvas().QuadsCreated();
      for (;;) PlayFrame(*game);
    } catch (const GameExit& exit) {
      if (exit.exitCode != 0) Fail(frames, "exit code " + std::to_string(exit.exitCode));
    }
  }

  int Run() {
    while (frames < targetFrames) PlayOneGame();
    std::printf("soak: %ld frames, %ld games, %ld won, %ld lost, %ld dialogs\n", frames, games,
                wins, losses, dialogs);
    std::printf("soak: resident memory after %ld frames: %ld bytes; at the end: %ld bytes (%+ld)\n",
                kMemoryBaselineFrame, baselineRss, endRss, endRss - baselineRss);
    if (baselineRss > 0 && endRss - baselineRss > kMemoryToleranceBytes) {
      std::fprintf(stderr, "soak: resident memory grew by more than 1 MB\n");
      return 1;
    }
    return 0;
  }
};

}  // namespace
}  // namespace kolvane::soak

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::atol(argv[1]) : kolvane::soak::kDefaultFrames;
  const unsigned seed =
      argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : kolvane::soak::kDefaultSeed;
  std::printf("soak: %ld frames, seed %u\n", frames, seed);
  kolvane::soak::Soak soak(frames, seed);
  return soak.Run();
}
