// The hint: the search on small maps where the answer is plain, the lost
// causes, and every shipped level won by following the hints alone, paused
// and while the convoy runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/sound_keys.h"
#include "core/codes.h"
#include "hint/hint_search.h"
#include "level/level_loader.h"
#include "menu/play_on.h"
#include "progress/progress.h"
#include "render/answers.h"
#include "render/overview.h"
#include "shell/game_parts.h"
#include "shell/run_game.h"
#include "tests/support/game_driver.h"

namespace kolvane {
namespace {

using testing::DrivenGame;
using testing::LevelFixture;
using testing::TempDir;

// A position straight from a level fixture, as LoadLevel leaves it.
struct Board {
  Board() {
    level.object[1][1] = kStart;
    level.object[4][1] = kFort;
  }
  HintPosition Load() {
    level.Write(dir.File("hint.map"));
    LoadLevel(g.state(), g.game.pf.files(), dir.File("hint.map"));
    for (const auto& [x, y, arrow] : laid) g.state().map.cell(x, y).arrow = arrow;
    return CurrentPosition(g.state());
  }
  struct Laid {
    int x, y;
    Arrow arrow;
  };
  LevelFixture level;
  std::vector<Laid> laid;
  TempDir dir;
  DrivenGame g;
};

void ExpectMark(const HintMark& mark, HintVerdict verdict, int x = 0, int y = 0,
                Arrow arrow = kNoArrow) {
  EXPECT_EQ(mark.verdict, verdict);
  if (verdict != HintVerdict::kLayArrow) return;
  EXPECT_EQ(mark.x, x);
  EXPECT_EQ(mark.y, y);
  EXPECT_EQ(mark.arrow, arrow);
}

TEST(Hint, NamesTheFirstArrowOfTheRouteThatDoesNotLieYet) {
  {
    Board b;  // nothing laid: the start field first
    ExpectMark(FindHint(b.Load()), HintVerdict::kLayArrow, 1, 1, kArrowRight);
  }
  {
    Board b;  // a wrong arrow on the way is the one to turn
    b.laid = {{1, 1, kArrowRight}, {2, 1, kArrowUp}};
    ExpectMark(FindHint(b.Load()), HintVerdict::kLayArrow, 2, 1, kArrowRight);
  }
  {
    Board b;
    b.laid = {{1, 1, kArrowRight}, {2, 1, kArrowRight}, {3, 1, kArrowRight}};
    ExpectMark(FindHint(b.Load()), HintVerdict::kAllLaid);
  }
  {
    // Six routes of four steps to (3, 3): whichever way the player began is
    // kept, the next arrow is asked for where the convoy goes.
    Board b;
    b.level.object[4][1] = kNoObject;
    b.level.object[3][3] = kFort;
    for (Arrow first : {kArrowDown, kArrowRight}) {
      b.laid = {{1, 1, first}};
      const HintMark mark = FindHint(b.Load());
      EXPECT_EQ(mark.verdict, HintVerdict::kLayArrow);
      EXPECT_EQ(mark.x, first == kArrowRight ? 2 : 1);
      EXPECT_EQ(mark.y, first == kArrowDown ? 2 : 1);
    }
  }
  {
    // Forest costs two seconds a field: around it is faster (6 s against
    // 7 s straight through three fields of forest).
    Board b;
    b.level.object[4][1] = kNoObject;
    b.level.object[5][1] = kFort;
    for (int x = 2; x <= 4; ++x) b.level.terrain[x][1] = kForest;
    const HintMark mark = FindHint(b.Load());
    ExpectMark(mark, HintVerdict::kLayArrow, 1, 1, mark.arrow);
    EXPECT_TRUE(mark.arrow == kArrowUp || mark.arrow == kArrowDown) << "around, above or below";
  }
}

// The convoy part-way through its second: the counters the clock has left
// decide. On forest with one tick already counted, one more moves it.
TEST(Hint, CountsTheTicksTheConvoyHasAlreadyWaited) {
  for (int counted : {0, 1}) {
    Board b;
    b.level.timeLimit = 60;
    b.level.terrain[1][1] = kForest;
    HintPosition p = b.Load();
    p.tickCount = counted;
    // Right along grass: 2 - counted ticks to leave, then 2 more fields. A
    // time of 4 - counted + 1 seconds is just enough, one less is not.
    p.timeLeft = 4 - counted + 1;
    EXPECT_EQ(FindHint(p).verdict, HintVerdict::kLayArrow) << counted;
    p.timeLeft = 4 - counted;
    EXPECT_EQ(FindHint(p).verdict, HintVerdict::kLostCause) << counted;
  }
}

TEST(Hint, SaysSoWhenNoWinIsLeft) {
  const struct {
    const char* name;
    void (*make)(Board&);
    HintVerdict verdict;
  } cases[] = {
      {"the fort behind water",
       [](Board& b) {
         for (int x = 3; x <= 5; ++x)
           for (int y = 0; y <= 2; ++y)
             if (x != 4 || y != 1) b.level.terrain[x][y] = kWater;
       },
       HintVerdict::kLostCause},
      {"too little time", [](Board& b) { b.level.timeLimit = 3; }, HintVerdict::kLostCause},
      {"just enough time", [](Board& b) { b.level.timeLimit = 4; }, HintVerdict::kLayArrow},
      {"every way under three cannons",
       [](Board& b) {
         // The start boxed in by cannons: whichever way, three hit at once.
         b.level.object[0][0] = b.level.object[1][0] = b.level.object[2][0] = kCannon;
       },
       HintVerdict::kLostCause},
      {"no fort", [](Board& b) { b.level.object[4][1] = kNoObject; }, HintVerdict::kLostCause},
  };
  for (const auto& c : cases) {
    Board b;
    c.make(b);
    EXPECT_EQ(FindHint(b.Load()).verdict, c.verdict) << c.name;
  }
  // A game already over, or won, gets no hint at all.
  Board b;
  HintPosition p = b.Load();
  for (auto spoil :
       {+[](HintPosition& q) { q.health = 0; }, +[](HintPosition& q) { q.timeLeft = 0; },
        +[](HintPosition& q) { q.convoyX = 4; }}) {
    HintPosition q = p;
    spoil(q);
    EXPECT_EQ(FindHint(q).verdict, HintVerdict::kNone);
  }
}

// --- In the game: the key, the mark, the text ---

class HintInGame : public ::testing::Test {
 protected:
  // The start three fields above the fort, on open grass: H's first answer
  // is the start field's arrow.
  static LevelFixture ShortRoad() {
    LevelFixture level;
    level.object[3][3] = kStart;
    level.object[3][6] = kFort;
    return level;
  }
  void Start(const LevelFixture& level) {
    level.Write(dir.File("level.map"));
    g.StartOn(dir.File("level.map"));
  }
  void Frames(int n) {
    g.PlayUntil([] { return false; }, n);
  }
  int CountColour(int x0, int y0, int x1, int y1, Colour colour) {
    int count = 0;
    const PixelBuffer& f = g.game.pf.canvas().Frame();
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) count += ColourOf(f.Row(y)[x]) == colour;
    return count;
  }
  // The mark's frame around field (x, y) in the view the game opens with.
  int MarkPixels(int x, int y) {
    return CountColour(x * 50 + 1, y * 50 + 1, x * 50 + 51, y * 50 + 51, kHintColour);
  }
  int TextPixels() {
    return CountColour(kHintTextX, kHintTextY, 560, kHintTextY + 20, kHintColour);
  }
  TempDir dir;
  DrivenGame g;
};

TEST_F(HintInGame, HMarksTheFieldWhileHeldOrForTwoSeconds) {
  LevelFixture level = ShortRoad();
  Start(level);
  EXPECT_EQ(g.state().hintUsed, 0);
  Frames(1);
  EXPECT_EQ(MarkPixels(3, 3), 0);
  // A short press: shown for 2 s, then gone.
  g.host().Press(kKeyH);
  Frames(1);
  g.host().Release(kKeyH);
  EXPECT_EQ(g.state().hint.verdict, HintVerdict::kLayArrow);
  EXPECT_EQ(MarkPixels(3, 3), 4 * 47 * 3 + 4 * 3 * 3 - 4 * 9);  // a 3-pixel frame, 50 wide
  EXPECT_GT(TextPixels(), 50);
  EXPECT_EQ(g.state().hintUsed, 1);
  Frames(kHintFrames - 2);
  EXPECT_GT(MarkPixels(3, 3), 0);
  Frames(2);
  EXPECT_EQ(MarkPixels(3, 3), 0);
  EXPECT_EQ(TextPixels(), 0);
  // Held: shown for as long, and it follows the arrows laid meanwhile.
  g.host().Press(kKeyH);
  Frames(kHintFrames + 30);
  EXPECT_GT(MarkPixels(3, 3), 0);
  g.state().map.cell(3, 3).arrow = kArrowDown;
  Frames(1);
  EXPECT_EQ(MarkPixels(3, 3), 0);
  EXPECT_GT(MarkPixels(3, 4), 0);
  g.host().Release(kKeyH);
  Frames(1);
  EXPECT_EQ(MarkPixels(3, 4), 0);
  // A new level is a game without hints so far.
  LoadLevel(g.state(), g.game.pf.files(), dir.File("level.map"));
  EXPECT_EQ(g.state().hintUsed, 0);
  EXPECT_EQ(g.state().hint.verdict, HintVerdict::kNone);
}

// With the whole map shown, the mark sits on the overview's field at its
// size, not where the field would lie in the normal view.
TEST_F(HintInGame, WhileTabIsHeldTheMarkIsOnTheWholeMapsField) {
  LevelFixture level = ShortRoad();
  Start(level);
  g.host().Press(kKeyTab);
  g.host().Press(kKeyH);
  Frames(1);
  ASSERT_EQ(g.state().hint.verdict, HintVerdict::kLayArrow);
  const int x = kOverviewX + 3 * kOverviewField, y = kOverviewY + 3 * kOverviewField;
  EXPECT_EQ(CountColour(x, y, x + kOverviewField, y + kOverviewField, kHintColour),
            35 * 35 - 29 * 29);  // a 3-pixel frame, 35 wide
  EXPECT_EQ(MarkPixels(3, 3), 0) << "marked where the normal view has the field";
  g.host().Release(kKeyTab);
  Frames(1);
  EXPECT_EQ(MarkPixels(3, 3), 4 * 47 * 3 + 4 * 3 * 3 - 4 * 9);
}

TEST_F(HintInGame, ALostCauseIsSaidAndNoFieldMarked) {
  LevelFixture level = ShortRoad();
  for (int x = 2; x <= 4; ++x) level.terrain[x][5] = kWater;
  level.terrain[2][6] = level.terrain[4][6] = level.terrain[3][7] = kWater;
  Start(level);
  g.host().Press(kKeyH);
  Frames(1);
  EXPECT_EQ(g.state().hint.verdict, HintVerdict::kLostCause);
  EXPECT_STREQ(HintText(g.state().hint.verdict), "Nicht mehr zu schaffen");
  EXPECT_GT(TextPixels(), 50);
  EXPECT_EQ(CountColour(0, 40, 800, 440, kHintColour), 0) << "no field is marked";
}

// The player's record tells a win with hints from one without.
TEST_F(HintInGame, AWinWithAHintIsRecordedAsSuch) {
  for (bool asked : {false, true}) {
    DrivenGame game;
    TempDir record;
    game.game.progressFolder = record.File("kolvane");
    LevelFixture level = ShortRoad();
    level.Write(dir.File("record.map"));
    game.StartOn(dir.File("record.map"));
    if (asked) {
      game.host().Press(kKeyH);
      game.PlayUntil([] { return true; }, 1);
      game.host().Release(kKeyH);
    }
    for (int y : {3, 4, 5}) {
      game.PointAtField(3, y);
      for (int click = 0; click < 3; ++click) game.Click(kLeftButtonDown);  // up, right, down
    }
    game.host().Press(kKeySpace);
    game.PlayUntil([] { return true; }, 1);
    game.host().Release(kKeySpace);
    game.host().onPresent = [&game](ScriptedHost& h, const PixelBuffer&) {
      if (game.state().outcome != kRunning) h.Queue(kCloseRequest);
    };
    game.PlayUntil([] { return false; }, 2000);
    ASSERT_EQ(game.state().outcome, kWon) << asked;
    const Progress kept = ReadProgress(game.game.progressFolder);
    ASSERT_EQ(kept.won.size(), 1u) << asked;
    EXPECT_EQ(kept.won.begin()->second.withHints, asked);
  }
}

// R with the arrows kept carries the hints that laid them; without them
// (Shift+R) or on a new level, the game starts unhinted.
TEST_F(HintInGame, PlayingAgainWithTheArrowsKeepsTheHint) {
  LevelFixture level = ShortRoad();
  Start(level);
  g.host().Press(kKeyH);
  Frames(1);
  g.host().Release(kKeyH);
  ASSERT_EQ(g.state().hintUsed, 1);
  ASSERT_TRUE(PlayAgain(LevelOf(g.game), true));
  EXPECT_EQ(g.state().hintUsed, 1);
  ASSERT_TRUE(PlayAgain(LevelOf(g.game), false));
  EXPECT_EQ(g.state().hintUsed, 0);
}

// --- Every shipped level, hints alone ---

std::vector<std::string> ShippedLevels() {
  std::vector<std::string> paths;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(KOLVANE_SOURCE_DIR) + "/levels"))
    if (entry.path().extension() == ".map") paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

class HintsAlone : public ::testing::TestWithParam<std::string> {
 protected:
  // Plays on until the result banner; the menu after it is closed.
  Outcome PlayToTheEnd(const std::function<void()>& afterEachFrame = [] {}) {
    Outcome outcome = kRunning;
    g.host().onPresent = [&](ScriptedHost& h, const PixelBuffer&) {
      if (outcome == kRunning && g.state().outcome != kRunning) {
        outcome = g.state().outcome;
        h.Queue(kCloseRequest);
      }
      if (outcome == kRunning) afterEachFrame();
    };
    g.PlayUntil([] { return false; }, 20000);
    return outcome;
  }
  void Unpause() {
    g.host().Press(kKeySpace);
    g.PlayUntil([] { return true; }, 1);
    g.host().Release(kKeySpace);
  }
  DrivenGame g;
};

// Paused, the player lays what each hint names until it says all lie right,
// then lets the convoy go.
TEST_P(HintsAlone, PausedTheLaidHintsWin) {
  g.StartOn(GetParam());
  int laid = 0;
  for (;; ++laid) {
    ASSERT_LT(laid, 289) << "the hints never finish";
    const HintMark mark = FindHint(CurrentPosition(g.state()));
    if (mark.verdict != HintVerdict::kLayArrow) {
      ASSERT_EQ(mark.verdict, HintVerdict::kAllLaid);
      break;
    }
    g.state().map.cell(mark.x, mark.y).arrow = mark.arrow;
  }
  EXPECT_GT(laid, 0);
  Unpause();
  EXPECT_EQ(PlayToTheEnd(), kWon);
}

// Running from the first frame with H held: after each frame the player
// lays the arrow the frame's hint showed.
TEST_P(HintsAlone, RunningTheShownHintsWin) {
  g.StartOn(GetParam());
  g.host().Press(kKeyH);
  Unpause();
  int laid = 0;
  const Outcome outcome = PlayToTheEnd([&] {
    const HintMark& mark = g.state().hint;
    if (mark.verdict != HintVerdict::kLayArrow) return;
    g.state().map.cell(mark.x, mark.y).arrow = mark.arrow;
    ++laid;
  });
  EXPECT_EQ(outcome, kWon);
  EXPECT_GT(laid, 0);
  EXPECT_EQ(g.state().hintUsed, 1);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, HintsAlone, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& level) {
                           return std::filesystem::path(level.param).stem().string();
                         });

}  // namespace
}  // namespace kolvane
