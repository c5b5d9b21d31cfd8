// Bad input through the whole game on the scripted host: level files that are
// no level, picked in the dialog; a gfx/ folder that is missing or damaged;
// a system without a single font. In each the game goes on as it should,
// nothing hangs and nothing is written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/codes.h"
#include "level/level_loader.h"
#include "platform/text/font_face.h"
#include "shell/run_game.h"
#include "tests/support/game_driver.h"
#include "tests/support/scripted_game.h"

namespace kolvane {
namespace {

namespace fs = std::filesystem;
using testing::DrivenGame;
using testing::LevelFixture;
using testing::TempDir;
using testing::WriteBytes;

constexpr int kResultWaitMs = 3000;
constexpr long kAMenuFrame = 25;  // after the 20 frames of the loading screen
const Colour kPanelRed = Rgb(118, 10, 10);

// Every file below the folder with its size: what a run may not change.
std::map<std::string, uintmax_t> Listing(const fs::path& folder) {
  std::map<std::string, uintmax_t> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    const bool regular = it->is_regular_file(error);
    files[it->path().string()] = regular ? it->file_size(error) : 0;
  }
  return files;
}

bool ButtonsDrawn(const PixelBuffer& frame) {
  for (const int y : {152, 272, 332, 402})
    if (frame.Row(y)[302] != PixelOf(kPanelRed)) return false;
  return true;
}

// --- Level files that are no level, chosen in the dialog ---

struct BadLevel {
  std::string name;
  // Makes the file (or whatever is there) in the folder; returns its path.
  std::string (*make)(const TempDir& dir);
};
void PrintTo(const BadLevel& level, std::ostream* out) {
  *out << level.name;
}

std::string Empty(const TempDir& d) {
  WriteBytes(d.File("empty.map"), {});
  return d.File("empty.map");
}
std::string OneZeroByte(const TempDir& d) {
  WriteBytes(d.File("one.map"), {0});
  return d.File("one.map");
}
std::string Folder(const TempDir& d) {
  fs::create_directory(d.File("folder.map"));
  return d.File("folder.map");
}
std::string Fifo(const TempDir& d) {
  ::mkfifo(d.File("fifo.map").c_str(), 0600);
  return d.File("fifo.map");
}
std::string DevZero(const TempDir&) {
  return "/dev/zero";
}
std::string DanglingSymlink(const TempDir& d) {
  fs::create_symlink(d.File("gone.map"), d.File("link.map"));
  return d.File("link.map");
}
std::string Missing(const TempDir& d) {
  return d.File("missing.map");
}
std::string NotUtf8Name(const TempDir& d) {
  const std::string path = d.File("\xff\xfe-\xe4.map");
  WriteBytes(path, std::vector<uint8_t>(kLevelFileBytes, 0));
  return path;
}

class BadLevelInTheGame : public ::testing::TestWithParam<BadLevel> {};

TEST_P(BadLevelInTheGame, IsLostAtOnceAndTheMenuComesBack) {
  TempDir dir;
  const std::string path = GetParam().make(dir);
  const auto before = Listing(dir.path());
  DrivenGame g;
  long presentsAfterWait = 0;
  g.host().onPresent = [&](ScriptedHost& h, const PixelBuffer&) {
    if (h.longestSleepMs < kResultWaitMs) return;
    // The title menu after the banner: it draws a frame, then a close ends it.
    if (++presentsAfterWait == 3) h.Queue(kCloseRequest);
  };
  ASSERT_FALSE(g.EndsGame([&] { g.StartOn(path); })) << "the game ended during start-up";
  ASSERT_EQ(g.host().dialogCalls.size(), 1u) << "the dialog was not opened";
  EXPECT_EQ(g.state().levelPath, path);
  const int frames = g.PlayUntil([] { return false; }, 10);

  EXPECT_EQ(frames, 0) << "the first frame should end in the title menu, which ends the game";
  EXPECT_EQ(g.state().outcome, kLost);
  EXPECT_EQ(g.state().timeLeft, 0);
  EXPECT_EQ(g.host().longestSleepMs, kResultWaitMs);
  EXPECT_GE(presentsAfterWait, 3) << "no title menu after the banner";
  EXPECT_TRUE(g.shutDown);
  EXPECT_EQ(Listing(dir.path()), before) << "something was written";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadLevelInTheGame,
    ::testing::Values(BadLevel{"Empty", Empty}, BadLevel{"OneZeroByte", OneZeroByte},
                      BadLevel{"Folder", Folder}, BadLevel{"Fifo", Fifo},
                      BadLevel{"DevZero", DevZero}, BadLevel{"DanglingSymlink", DanglingSymlink},
                      BadLevel{"Missing", Missing}, BadLevel{"NotUtf8Name", NotUtf8Name}),
    [](const auto& param) { return param.param.name; });

// --- A gfx/ folder that is missing or damaged ---

// The whole game from a working folder of its own: start-up, a look at the
// title menu, a level chosen and played for a few frames, a close request.
struct GameFromFolder {
  bool menuSeen = false, buttonsDrawn = false;
  // Whether the title menu showed its background picture, and the playfield
  // the grass picture (in the middle of field (0, 0)); black where they are missing.
  bool backgroundShown = false, grassShown = false;
  int exitCode = -1;
  long presents = 0;
  size_t dialogs = 0;

  void Run(const std::string& level) {
    HeadlessPlatform sp{LoadFontFace};
    ScriptedHost& host = sp.host;
    host.closeAfterPresents = 2000;  // a game that hangs in a loop still ends
    long dialogAt = 0;
    host.onDialog = [&](ScriptedHost& h) { dialogAt = h.presents; };
    host.onPresent = [&](ScriptedHost& h, const PixelBuffer& frame) {
      if (h.presents == kAMenuFrame) {
        menuSeen = true;
        buttonsDrawn = ButtonsDrawn(frame);
        backgroundShown = frame.Row(20)[20] != PixelOf(kBlack);
        h.MoveTo(testing::kNewGameX, testing::kNewGameY);
        h.Queue(kLeftButtonDown);
        h.dialogAnswers.push_back(level);
      }
      if (dialogAt > 0 && h.presents == dialogAt + 5)
        grassShown = frame.Row(26)[26] != PixelOf(kBlack);
      if (dialogAt > 0 && h.presents == dialogAt + 10) h.Queue(kCloseRequest);
    };
    exitCode = RunGame(sp.platform);
    presents = host.presents;
    dialogs = host.dialogCalls.size();
  }
};

// Runs the game with the working folder set to folder, and back.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(old_); }

 private:
  fs::path old_;
};

// A complete 1 x 1 PNG picture.
const std::vector<uint8_t> kTinyPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// What happens to each image file of the game's gfx/ in the working folder,
// and whether the background (JPEG) and the grass (BMP) picture still show.
struct Damage {
  std::string name;
  bool folderMissing;
  bool jpegShown, bmpShown;
  // The damaged bytes of one file, from its good bytes and its extension.
  std::vector<uint8_t> (*apply)(std::vector<uint8_t> bytes, const std::string& extension);
};
void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

std::vector<uint8_t> NoDamage(std::vector<uint8_t> b, const std::string&) {
  return b;
}
std::vector<uint8_t> Emptied(std::vector<uint8_t>, const std::string&) {
  return {};
}
std::vector<uint8_t> CutInHalf(std::vector<uint8_t> b, const std::string&) {
  b.resize(b.size() / 2);
  return b;
}
// Every BMP declares 100,000 x 100,000 pixels and holds no more than before.
std::vector<uint8_t> HugeBmpHeader(std::vector<uint8_t> b, const std::string& extension) {
  if (extension != ".bmp" || b.size() < 26) return b;
  const uint32_t huge = 100000;
  for (const size_t at : {size_t{18}, size_t{22}})
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(huge >> (8 * i));
  return b;
}
// Every BMP becomes 64 bytes of run-length data declaring 8192 x 8192 pixels.
std::vector<uint8_t> RleBombs(std::vector<uint8_t> b, const std::string& extension) {
  if (extension != ".bmp" || b.size() < 54) return b;
  b.resize(54);
  const auto put32 = [&b](size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(2, 64), put32(10, 62), put32(18, 8192), put32(22, 8192);
  b[28] = 8, b[29] = 0;
  put32(30, 1), put32(34, 2), put32(46, 2);
  const uint8_t tail[10] = {0, 0, 255, 0, 255, 0, 0, 0, 0, 1};  // palette, end of picture
  b.insert(b.end(), tail, tail + 10);
  return b;
}
// Every JPEG keeps its first 1,000 bytes and declares 2048 x 1024 pixels.
std::vector<uint8_t> JpegBombs(std::vector<uint8_t> b, const std::string& extension) {
  if (extension != ".jpg") return b;
  for (size_t i = 0; i + 8 < b.size(); ++i) {
    if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
      b[i + 5] = 1024 >> 8, b[i + 6] = 0, b[i + 7] = 2048 >> 8, b[i + 8] = 0;
      break;
    }
  }
  b.resize(std::min<size_t>(b.size(), 1000));
  return b;
}
std::vector<uint8_t> PngUnderEveryName(std::vector<uint8_t>, const std::string&) {
  return kTinyPng;
}

class DamagedGfx : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedGfx, MenuStillHasItsButtonsAndAGameStillRuns) {
  const Damage& damage = GetParam();
  TempDir dir;
  const fs::path gfx = fs::path(KOLVANE_SOURCE_DIR) / "gfx";
  ASSERT_TRUE(fs::is_directory(gfx));
  if (!damage.folderMissing) {
    fs::create_directory(dir.path() / "gfx");
    for (const auto& entry : fs::directory_iterator(gfx)) {
      const std::string extension = entry.path().extension().string();
      WriteBytes((dir.path() / "gfx" / entry.path().filename()).string(),
                 damage.apply(testing::ReadBytes(entry.path().string()), extension));
    }
  }
  LevelFixture level;
  level.object[3][3] = kStart;
  level.object[5][4] = kCannon;
  level.object[9][9] = kFort;
  level.Write(dir.File("level.map"));
  const auto before = Listing(dir.path());

  GameFromFolder game;
  {
    InFolder in(dir.path());
    game.Run(dir.File("level.map"));
  }
  EXPECT_EQ(game.exitCode, 0);
  EXPECT_TRUE(game.menuSeen);
  EXPECT_TRUE(game.buttonsDrawn) << "the title menu lost its buttons";
  EXPECT_EQ(game.backgroundShown, damage.jpegShown);
  EXPECT_EQ(game.grassShown, damage.bmpShown);
  EXPECT_EQ(game.dialogs, 1u);
  EXPECT_LT(game.presents, 2000) << "the game did not end on the close request";
  EXPECT_EQ(Listing(dir.path()), before) << "something was written";
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedGfx,
    ::testing::Values(Damage{"Intact", false, true, true, NoDamage},
                      Damage{"FolderMissing", true, false, false, NoDamage},
                      Damage{"EveryFileEmpty", false, false, false, Emptied},
                      Damage{"EveryFileCutInHalf", false, false, false, CutInHalf},
                      Damage{"HugeBmpHeaders", false, true, false, HugeBmpHeader},
                      Damage{"RleBombs", false, true, false, RleBombs},
                      Damage{"JpegBombs", false, false, true, JpegBombs},
                      Damage{"PngUnderEveryName", false, false, false, PngUnderEveryName}),
    [](const auto& param) { return param.param.name; });

// --- No font at all ---

// In a child process of its own, since fontconfig reads its configuration
// once per process: with an empty configuration no face matches anything.
// The child's stderr goes to a file that it reads back: one line, and only
// one, must say that no font was found. The child ends with exit(), which
// runs no destructors: it removes the folder it made itself.
void RunWithoutFonts(const fs::path& folder) {
  ::setenv("FONTCONFIG_FILE", (folder / "empty-fonts.conf").c_str(), 1);
  const std::string log = (folder / "stderr.txt").string();
  const int saved = ::dup(2);
  std::freopen(log.c_str(), "w", stderr);
  GameFromFolder game;
  game.Run((folder / "level.map").string());
  std::fflush(stderr);
  ::dup2(saved, 2);
  const std::vector<uint8_t> bytes = testing::ReadBytes(log);
  const std::string said(bytes.begin(), bytes.end());
  std::fprintf(stderr, "%s", said.c_str());  // for the parent's look at it
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  const bool ran = game.exitCode == 0 && game.buttonsDrawn && game.dialogs == 1;
  std::exit(ran && testing::Occurrences(said, "kolvane: no font found") == 1 ? 0 : 1);
}

TEST(NoFonts, TextIsLeftOutAndTheGameRunsAsEver) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  const std::string config = dir.File("empty-fonts.conf");
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  LevelFixture level;
  level.object[3][3] = kStart;
  level.Write(dir.File("level.map"));
  EXPECT_EXIT(RunWithoutFonts(dir.path()), ::testing::ExitedWithCode(0), "kolvane: no font found");
}

}  // namespace
}  // namespace kolvane
