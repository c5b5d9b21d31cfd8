// Playing on from a level on the scripted host: R again with the arrows laid
// and Shift+R without, in play and in the title menu; N to the next level of
// the folder; the win kept in the player's record; Tab's whole map and Pos1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "assets/catalogue.h"
#include "core/codes.h"
#include "menu/play_on.h"
#include "menu/title_menu.h"
#include "progress/progress.h"
#include "render/overview.h"
#include "shell/game_parts.h"
#include "shell/run_game.h"
#include "sim/convoy_clock.h"
#include "tests/support/game_driver.h"

namespace kolvane {
namespace {

namespace fs = std::filesystem;
using testing::DrivenGame;
using testing::LevelFixture;
using testing::Occurrences;
using testing::TempDir;

constexpr Colour kBannerGrey = Rgb(160, 160, 160);

bool ShowsResultBanner(const PixelBuffer& f) {
  return ColourOf(f.Row(100)[100]) == kBannerGrey && ColourOf(f.Row(499)[699]) == kBannerGrey;
}

// The start at (1, 1), the fort two fields to the right.
LevelFixture ShortLevel(int timeLimit) {
  LevelFixture level;
  level.timeLimit = timeLimit;
  level.object[1][1] = kStart;
  level.object[3][1] = kFort;
  return level;
}

// Menu frames presented by MenuWithKey: a key that loads a level leaves the
// menu in the frame that sees it released, before presenting it; otherwise
// E, pressed after the second frame, leaves it after the third.
constexpr long kLeftByTheKey = 1;
constexpr long kLeftByE = 3;

class PlayOn : public ::testing::Test {
 protected:
  void Start(const LevelFixture& level, const std::string& name = "level1.map") {
    level.Write(dir.File(name));
    g.StartOn(dir.File(name));
  }
  // Down in one frame, up in the next: the key acts on its release.
  void Tap(int key, bool shift = false) {
    if (shift) g.host().Press(kKeyLeftShift);
    g.host().Press(key);
    g.PlayUntil([] { return true; }, 1);
    g.host().Release(key);
    g.PlayUntil([] { return true; }, 1);
    g.host().Release(kKeyLeftShift);
  }
  void LayArrow(int x, int y, int clicks) {
    g.PointAtField(x, y);
    for (int i = 0; i < clicks; ++i) g.Click(kLeftButtonDown);
  }
  std::vector<Arrow> Arrows() {
    std::vector<Arrow> arrows;
    for (const MapCell& cell : g.state().map.cells) arrows.push_back(cell.arrow);
    return arrows;
  }
  int ArrowCount() {
    int count = 0;
    for (const MapCell& cell : g.state().map.cells) count += cell.arrow != kNoArrow;
    return count;
  }
  // Runs the title menu, tapping key (with Shift, if asked) in its first two
  // frames; E leaves it when the key loaded nothing. Returns the menu frames.
  long MenuWithKey(int key, bool shift = false) {
    const long before = g.host().presents;
    g.host().onPresent = [&, before, key, shift](ScriptedHost& h, const PixelBuffer&) {
      const long frame = h.presents - before;
      if (frame == 1) h.Release(key);
      if (frame == 2) h.Press(kKeyE);
    };
    if (shift) g.host().Press(kKeyLeftShift);
    g.host().Press(key);
    g.EndsGame([&] { RunTitleMenu(TitleMenuOf(g.game)); });
    g.host().onPresent = nullptr;
    g.host().Release(kKeyE);
    g.host().Release(kKeyLeftShift);
    g.host().Release(key);
    return g.host().presents - before;
  }
  TempDir dir;
  DrivenGame g;
};

std::string BytesOf(const LevelFixture& level) {
  const std::vector<uint8_t> bytes = level.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(PlayOn, RInPlayStartsAgainWithTheArrowsAndShiftRWithout) {
  Start(ShortLevel(30));
  LayArrow(1, 1, 2);  // right
  LayArrow(2, 1, 3);  // down: a wrong turn
  LayArrow(5, 5, 1);
  const std::vector<Arrow> laid = Arrows();
  Tap(kKeySpace);
  g.PlayUntil([&] { return g.state().convoyX == 2; }, 200);
  ASSERT_EQ(g.state().convoyX, 2);
  ASSERT_LT(g.state().timeLeft, 30);

  Tap(kKeyR);  // unpaused: again, paused, with the arrows
  EXPECT_EQ(Arrows(), laid);
  EXPECT_EQ(g.state().paused, 1);
  EXPECT_EQ(g.state().clockRunning, 0);
  EXPECT_EQ(g.state().timeLeft, 30);
  EXPECT_EQ(g.state().convoyX, 1);
  EXPECT_EQ(g.state().health, 3);

  LayArrow(2, 1, 3);  // down -> left -> up -> right, fixed while paused
  Tap(kKeyR);         // paused: again, with the arrows as they lie now
  EXPECT_EQ(g.state().map.cell(2, 1).arrow, kArrowRight);
  EXPECT_EQ(ArrowCount(), 3);

  Tap(kKeyR, /*shift=*/true);
  EXPECT_EQ(ArrowCount(), 0);
  EXPECT_EQ(g.state().paused, 1);
}

// Shift counts for Shift+R when it was down in any frame R was: a player
// may let go of Shift a moment before R.
TEST_F(PlayOn, ShiftCountsWhenItWasDownWhileRWas) {
  struct Step {
    bool shift, r;
  };
  struct Case {
    const char* what;
    std::vector<Step> frames;  // the keys down in each frame; R is up after the last
    bool arrowsKept;
  };
  const std::vector<Case> cases = {
      {"R alone", {{false, true}}, true},
      {"Shift held throughout", {{true, false}, {true, true}, {true, true}}, false},
      {"Shift let go before R", {{true, true}, {false, true}}, false},
      {"Shift only before R went down", {{true, false}, {false, true}}, true},
      {"Shift only after R came up", {{false, true}, {false, false}, {true, false}}, true},
  };
  Start(ShortLevel(30));
  for (const Case& c : cases) {
    LayArrow(5, 5, 1);
    for (const Step& step : c.frames) {
      if (step.shift) {
        g.host().Press(kKeyLeftShift);
      } else {
        g.host().Release(kKeyLeftShift);
      }
      if (step.r) {
        g.host().Press(kKeyR);
      } else {
        g.host().Release(kKeyR);
      }
      g.PlayUntil([] { return true; }, 1);
    }
    g.host().Release(kKeyR);
    g.PlayUntil([] { return true; }, 1);
    g.host().Release(kKeyLeftShift);
    g.PlayUntil([] { return true; }, 1);
    EXPECT_EQ(ArrowCount(), c.arrowsKept ? 1 : 0) << c.what;
    for (MapCell& cell : g.state().map.cells) cell.arrow = kNoArrow;
  }
}

// After the banner the menu takes R: the arrows that lay when the game was
// lost come back, and the menu is left into play at once.
TEST_F(PlayOn, RInTheMenuAfterALostGameReturnsIntoPlayWithTheArrows) {
  Start(ShortLevel(1));
  LayArrow(1, 1, 2);
  LayArrow(2, 1, 2);
  const std::vector<Arrow> laid = Arrows();
  Tap(kKeySpace);
  int banners = 0;
  long bannerAt = 0;
  g.host().onPresent = [&](ScriptedHost& h, const PixelBuffer& f) {
    if (ShowsResultBanner(f) && banners++ == 0) bannerAt = h.presents;
    if (banners == 0) return;
    if (h.presents == bannerAt + 2) h.Press(kKeyR);  // in the menu's first frames
    if (h.presents == bannerAt + 3) h.Release(kKeyR);
  };
  g.PlayUntil([&] { return banners > 0 && g.state().timeLeft == 1; }, 2000);
  EXPECT_EQ(banners, 1);
  EXPECT_EQ(g.state().outcome, kLost);  // the frame that showed the banner
  EXPECT_EQ(Arrows(), laid);
  EXPECT_EQ(g.state().paused, 1);
  EXPECT_EQ(g.state().convoyX, 1);
  g.host().onPresent = nullptr;
  g.PlayUntil([] { return false; }, 5);  // paused in play, not lost again
  EXPECT_EQ(g.state().outcome, kRunning);
  EXPECT_EQ(g.state().timeLeft, 1);
}

TEST_F(PlayOn, ShiftRInTheMenuStartsWithoutArrows) {
  Start(ShortLevel(30));
  LayArrow(1, 1, 1);
  EXPECT_EQ(MenuWithKey(kKeyR, /*shift=*/true), kLeftByTheKey);
  EXPECT_EQ(ArrowCount(), 0);
}

TEST_F(PlayOn, RAfterTheLevelChangedOnDiskKeepsOnlyArrowsTheNewMapTakes) {
  Start(ShortLevel(30));
  LayArrow(1, 1, 1);
  LayArrow(2, 1, 1);
  LevelFixture changed = ShortLevel(25);
  changed.terrain[2][1] = kWater;
  changed.Write(dir.File("level1.map"));
  Tap(kKeyR);
  EXPECT_EQ(g.state().timeLeft, 25);
  EXPECT_EQ(g.state().map.cell(1, 1).arrow, kArrowUp);
  EXPECT_EQ(g.state().map.cell(2, 1).arrow, kNoArrow);
}

TEST_F(PlayOn, RAfterTheLevelWasDeletedLoadsItAsAnyUnreadableLevel) {
  Start(ShortLevel(30));
  fs::remove(dir.File("level1.map"));
  Outcome banner = kRunning;
  g.host().onPresent = [&](ScriptedHost& h, const PixelBuffer& f) {
    if (!ShowsResultBanner(f)) return;
    banner = g.state().outcome;
    h.Queue(kCloseRequest);
  };
  ::testing::internal::CaptureStderr();
  Tap(kKeyR);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("kolvane: cannot read the level ", 0), 0u) << said;
  EXPECT_EQ(Occurrences(said, "\n"), 1) << said;
  EXPECT_EQ(g.state().timeLeft, 0);  // read as zeros, and so lost at once
  EXPECT_EQ(banner, kLost);
  EXPECT_TRUE(g.shutDown);
}

TEST_F(PlayOn, RAndNInTheMenuDoNothingBeforeALevelWasPlayed) {
  for (int key : {kKeyR, kKeyN}) {
    EXPECT_EQ(MenuWithKey(key), kLeftByE) << key;
    EXPECT_TRUE(g.state().levelPath.empty());
  }
}

TEST_F(PlayOn, NInTheMenuStartsTheNextLevelInNaturalOrder) {
  const std::vector<std::string> names = {"level1.map", "level2.map", "level9.map", "level10.map",
                                          "Level11.MAP"};
  for (size_t i = 0; i < names.size(); ++i)
    ShortLevel(10 + static_cast<int>(i)).Write(dir.File(names[i]));
  ShortLevel(50).Write(dir.File("notes.txt"));  // not a .map: never next
  g.StartOn(dir.File(names[0]));
  for (size_t i = 1; i < names.size(); ++i) {
    LayArrow(1, 1, 1);
    EXPECT_EQ(MenuWithKey(kKeyN), kLeftByTheKey) << names[i];
    EXPECT_EQ(g.state().levelPath, dir.File(names[i]));
    EXPECT_EQ(g.state().timeLeft, 10 + static_cast<int>(i)) << names[i];
    EXPECT_EQ(ArrowCount(), 0) << "a new level starts without arrows";
  }
  EXPECT_EQ(MenuWithKey(kKeyN), kLeftByE) << "after the last level N does nothing";
  EXPECT_EQ(g.state().levelPath, dir.File("Level11.MAP"));
}

TEST_F(PlayOn, NInPlayDoesNothing) {
  ShortLevel(10).Write(dir.File("level2.map"));
  Start(ShortLevel(30));
  Tap(kKeyN);
  EXPECT_EQ(g.state().levelPath, dir.File("level1.map"));
  EXPECT_EQ(g.state().timeLeft, 30);
}

// Wins the short level: two right arrows, unpaused, the banner answered
// with a close request.
void WinShortLevel(DrivenGame& g) {
  for (int x : {1, 2}) {
    g.PointAtField(x, 1);
    g.Click(kLeftButtonDown);
    g.Click(kLeftButtonDown);
  }
  g.host().Press(kKeySpace);
  g.PlayUntil([] { return true; }, 1);
  g.host().Release(kKeySpace);
  g.host().onPresent = [](ScriptedHost& h, const PixelBuffer& f) {
    if (ShowsResultBanner(f)) h.Queue(kCloseRequest);
  };
  g.PlayUntil([] { return false; }, 1000);
}

TEST_F(PlayOn, AWinIsKeptUnderTheLevelsContent) {
  g.game.progressFolder = dir.File("data/kolvane");
  Start(ShortLevel(30));
  WinShortLevel(g);
  ASSERT_TRUE(g.shutDown);
  const Progress record = ReadProgress(g.game.progressFolder);
  ASSERT_EQ(record.won.size(), 1u);
  const std::string key = LevelKey(BytesOf(ShortLevel(30)));
  ASSERT_EQ(record.won.count(key), 1u);
  EXPECT_EQ(record.won.at(key), (LevelResult{2, 3, false}));  // two steps, a second each
}

TEST_F(PlayOn, ALostGameKeepsNothing) {
  g.game.progressFolder = dir.File("data/kolvane");
  Start(ShortLevel(1));
  Tap(kKeySpace);
  g.host().onPresent = [](ScriptedHost& h, const PixelBuffer& f) {
    if (ShowsResultBanner(f)) h.Queue(kCloseRequest);
  };
  g.PlayUntil([] { return false; }, 1000);
  EXPECT_FALSE(fs::exists(g.game.progressFolder));
}

TEST_F(PlayOn, ARecordThatCannotBeWrittenCostsOnlyTheRecord) {
  ShortLevel(1).Write(dir.File("in-the-way"));
  g.game.progressFolder = dir.File("in-the-way/kolvane");  // a file where a folder must go
  Start(ShortLevel(30));
  ::testing::internal::CaptureStderr();
  WinShortLevel(g);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(g.shutDown);  // the banner came, the menu took the close request
  EXPECT_EQ(said.rfind("kolvane: the win is not kept: ", 0), 0u) << said;
  EXPECT_EQ(Occurrences(said, "\n"), 1) << said;
}

TEST_F(PlayOn, TheDialogOffersTheFirstLevelNotYetWon) {
  const std::string levels = dir.File("levels");
  fs::create_directories(levels);
  for (int i = 1; i <= 3; ++i)
    ShortLevel(10 + i).Write(levels + "/level" + std::to_string(i) + ".map");
  g.game.progressFolder = dir.File("data");
  EXPECT_EQ(FirstLevelToOffer(g.game.progressFolder, levels), "level1.map");
  ASSERT_TRUE(RecordWin(g.game.progressFolder, LevelKey(BytesOf(ShortLevel(11))), {5, 3, false}));
  EXPECT_EQ(FirstLevelToOffer(g.game.progressFolder, levels), "level2.map");
  EXPECT_EQ(FirstLevelToOffer(g.game.progressFolder, dir.File("no levels")), "level1.map");
}

TEST_F(PlayOn, NeuesSpielOpensTheDialogOnTheFirstShippedLevelNotYetWon) {
  g.game.progressFolder = dir.File("data");
  std::string key;
  ASSERT_TRUE(LevelKeyOfFile("levels/level1.map", key));
  ASSERT_TRUE(RecordWin(g.game.progressFolder, key, {8, 3, false}));
  BuildMenuAssets(g.game.pf.canvas(), g.game.pf.frameLoop(),
                  g.game.pf.fonts());  // the buttons the click hits
  g.host().MoveTo(testing::kNewGameX, testing::kNewGameY);
  g.host().Queue(kLeftButtonDown);
  g.host().onPresent = [](ScriptedHost& h, const PixelBuffer&) { h.Press(kKeyE); };
  g.EndsGame([&] { RunTitleMenu(TitleMenuOf(g.game)); });
  ASSERT_EQ(g.host().dialogCalls.size(), 1u);
  EXPECT_EQ(g.host().dialogCalls[0].initialName, "level2.map");
}

// ---------------------------------------------------------------------------
// Tab: the whole map; Pos1: the convoy in the middle.

constexpr Colour kGrassColour = Rgb(40, 120, 40);
constexpr Colour kWaterColour = Rgb(20, 40, 200);
constexpr Colour kFortColour = Rgb(200, 180, 20);
constexpr Colour kArrowColour = Rgb(250, 250, 250);
constexpr Colour kConvoyColour = Rgb(120, 80, 20);

void SolidSprite(Canvas& c, SpriteId sprite, Colour colour, SpriteMode mode = kTextureSprite) {
  c.MakeSprite(sprite, 50, 50, mode);
  c.BeginDrawing(c.SpriteTarget(sprite));
  c.FillBox(0, 0, 50, 50, colour);
  c.EndDrawing();
}

class Overview : public PlayOn {
 protected:
  // Water in the top right corner, the fort in the bottom right one, the
  // convoy in the bottom left one: all three off the view the game opens with.
  void SetUp() override {
    LevelFixture level = ShortLevel(30);
    level.object[1][1] = level.object[3][1] = kNoObject;
    level.terrain[16][0] = kWater;
    level.object[16][16] = kFort;
    level.object[0][16] = kStart;
    Start(level);
    // Plain pictures, so that every pixel of the overview can be foretold.
    Canvas& c = g.game.pf.canvas();
    SolidSprite(c, kGrassSprite, kGrassColour);
    SolidSprite(c, kWaterSprite, kWaterColour);
    SolidSprite(c, kFortSprite, kFortColour);
    for (const PictureSprite& arrow : kArrowPictures) SolidSprite(c, arrow.sprite, kArrowColour);
    SolidSprite(c, kConvoySprite, kMagenta, kPlainSprite);
    c.BeginDrawing(c.SpriteTarget(kConvoySprite));
    c.FillBox(10, 10, 30, 30, kConvoyColour);
    c.EndDrawing();
    c.SetSpriteKey(kConvoySprite, kMagenta);
    BuildOverview(c);
  }
  // The middle of field (x, y) in the overview.
  static int MidX(int x) { return kOverviewX + x * kOverviewField + kOverviewField / 2; }
  static int MidY(int y) { return kOverviewY + y * kOverviewField + kOverviewField / 2; }
  Colour At(int x, int y) { return g.game.pf.canvas().PixelAt(x, y); }
  void Frame() {
    g.PlayUntil([] { return true; }, 1);
  }
};

TEST_F(Overview, TabHeldShowsTheWholeMapAndReleasingItTheView) {
  g.host().Press(kKeyTab);
  Frame();
  EXPECT_EQ(At(MidX(16), MidY(0)), kWaterColour);
  EXPECT_EQ(At(MidX(16), MidY(16)), kFortColour);
  EXPECT_EQ(At(MidX(0), MidY(16)), kConvoyColour);
  EXPECT_EQ(At(MidX(8), MidY(8)), kGrassColour);
  EXPECT_EQ(At(150, 300), kBlack) << "the overview leaves the left edge to its caption";
  g.host().Release(kKeyTab);
  Frame();
  EXPECT_NE(At(150, 300), kBlack);   // field (3, 6) of the view
  EXPECT_EQ(g.state().scrollX, -1);  // the view as it was
  EXPECT_EQ(g.state().scrollY, -1);
}

TEST_F(Overview, AClickInTheOverviewLaysTheArrowOnTheFieldUnderThePointer) {
  g.host().Press(kKeyTab);
  struct Case {
    int x, y;  // pointer
    bool lands;
    int fieldX, fieldY;
  };
  const std::vector<Case> cases = {
      {MidX(8), MidY(8), true, 8, 8},
      {kOverviewX, kOverviewY, true, 0, 0},
      {kOverviewX + kOverviewPixels - 1, kOverviewY + kOverviewField, true, 16, 1},
      {kOverviewX, kOverviewY + kOverviewPixels - 1, true, 0, 16},
      {kOverviewX + kOverviewPixels - 1, kOverviewY + kOverviewPixels - 1, false, 0, 0},  // fort
      {kOverviewX - 1, MidY(3), false, 0, 0},
      {MidX(3), kOverviewY + kOverviewPixels, false, 0, 0},
  };
  for (const Case& c : cases) {
    for (MapCell& cell : g.state().map.cells) cell.arrow = kNoArrow;
    g.host().MoveTo(c.x, c.y);
    Frame();
    g.Click(kLeftButtonDown);
    EXPECT_EQ(ArrowCount(), c.lands ? 1 : 0) << c.x << "," << c.y;
    if (c.lands) {
      EXPECT_EQ(g.state().map.cell(c.fieldX, c.fieldY).arrow, kArrowUp) << c.x << "," << c.y;
    }
  }
  for (MapCell& cell : g.state().map.cells) cell.arrow = kNoArrow;
  g.host().MoveTo(MidX(8), MidY(8));
  Frame();
  g.Click(kLeftButtonDown);
  EXPECT_NE(At(MidX(8), MidY(8)), kGrassColour) << "the arrow is drawn in the overview";
}

TEST_F(Overview, TheClockRunsOnWhileTheWholeMapIsShown) {
  Tap(kKeySpace);
  g.host().Press(kKeyTab);
  g.PlayUntil([] { return false; }, 130);  // over two seconds
  EXPECT_EQ(g.state().clockRunning, 1);
  EXPECT_EQ(g.sp.timers.Starts(kClockTimer), 1);
  EXPECT_LE(g.state().timeLeft, 28);
  g.host().Release(kKeyTab);
  Frame();
  EXPECT_EQ(g.sp.timers.Starts(kClockTimer), 1) << "releasing Tab touched the clock";
  EXPECT_EQ(g.state().clockRunning, 1);
}

TEST_F(Overview, TabHeldAsTheMenuOpensShowsTheMenuThenTheOverviewAgain) {
  g.host().Press(kKeyTab);
  g.host().Press(kKeyEsc);
  Frame();
  g.host().Release(kKeyEsc);
  bool menuSeen = false;
  g.host().onPresent = [&](ScriptedHost& h, const PixelBuffer& f) {
    // The menu's "Neues Spiel" button frame.
    if (ColourOf(f.Row(152)[302]) == Rgb(118, 10, 10)) menuSeen = true;
    h.Press(kKeyE);
  };
  Frame();  // HandleKeys runs the menu, E leaves it
  g.host().onPresent = nullptr;
  g.host().Release(kKeyE);
  EXPECT_TRUE(menuSeen);
  Frame();
  EXPECT_EQ(At(MidX(16), MidY(16)), kFortColour) << "Tab is still held: the overview";
}

TEST_F(PlayOn, Pos1CentresTheViewOnTheConvoy) {
  struct Case {
    int x, y;  // the convoy's field
    int32_t scrollX, scrollY;
  };
  const std::vector<Case> cases = {
      {1, 1, 75 - 400, 75 - 300}, {16, 16, 825 - 400, 825 - 300}, {8, 8, 425 - 400, 425 - 300}};
  Start(ShortLevel(30));
  for (const Case& c : cases) {
    g.state().convoyX = c.x;
    g.state().convoyY = c.y;
    g.state().scrollX = 100000;
    Tap(kKeyHome);
    EXPECT_EQ(g.state().scrollX, c.scrollX) << c.x << "," << c.y;
    EXPECT_EQ(g.state().scrollY, c.scrollY) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace kolvane
