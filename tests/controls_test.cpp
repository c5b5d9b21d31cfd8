// The player's keys and clicks on the playfield, driven through the real
// procedures with a scripted keyboard and pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/controls.h"
#include "core/codes.h"
#include "shell/game_parts.h"
#include "tests/support/game_driver.h"

namespace kolvane {
namespace {

using testing::DrivenGame;

// One processed frame's worth of key handling, as the play loop hands it out.
void KeyFrame(DrivenGame& g) {
  Platform& pf = g.game.pf;
  pf.ExamineKeys();
  PlayKeysOnGame actions(g.game);
  HandleKeys(g.state(), pf.input(), pf.sound(), actions);
}

TEST(HandleKeys, ScrollsFivePixelsPerFrameWhileHeld) {
  DrivenGame g;
  g.host().Press(kKeyRight);
  g.host().Press(kKeyDown);
  for (int i = 0; i < 3; ++i) KeyFrame(g);
  // A new game starts scrolled to -1 on both axes, and three frames of five pixels add 15.
  EXPECT_EQ(g.state().scrollX, -1 + 15);
  EXPECT_EQ(g.state().scrollY, -1 + 15);
  // Right is still held, so x gains and loses 5 and stays at 14, while down carries y on from 14
  // to 19.
  g.host().Press(kKeyLeft);  // opposite keys cancel out
  KeyFrame(g);
  EXPECT_EQ(g.state().scrollX, 14);
  EXPECT_EQ(g.state().scrollY, 19);
}

TEST(HandleKeys, SpaceAndCToggleOnceOnRelease) {
  DrivenGame g;
  g.host().Press(kKeySpace);
  g.host().Press(kKeyC);
  // Holding the keys for several frames must change nothing: the game is still paused, as it
  // started.
  for (int i = 0; i < 5; ++i) KeyFrame(g);
  EXPECT_EQ(g.state().paused, 1);
  EXPECT_EQ(g.state().showRange, 0);
  g.host().Release(kKeySpace);
  g.host().Release(kKeyC);
  KeyFrame(g);
  EXPECT_EQ(g.state().paused, 0);
  EXPECT_EQ(g.state().showRange, 1);
  // A further frame with the keys up must not toggle again.
  KeyFrame(g);
  EXPECT_EQ(g.state().paused, 0);
  EXPECT_EQ(g.state().showRange, 1);
}

TEST(HandleKeys, ScrollingHasNoBoundAndNeverOverflows) {
  DrivenGame g;
  // Both values are closer to their limit than one step of 5, so the sum has to stop at the limit.
  g.state().scrollX = INT32_MAX - 3;
  g.state().scrollY = INT32_MIN + 2;
  g.host().Press(kKeyRight);
  g.host().Press(kKeyUp);
  KeyFrame(g);
  EXPECT_EQ(g.state().scrollX, INT32_MAX);
  EXPECT_EQ(g.state().scrollY, INT32_MIN);
}

// What the keys asked of the play loop, in order. The menu it stands in for
// takes a keyboard snapshot of its own, with Tab down by then.
struct RecordedKeyActions final : PlayKeyActions {
  explicit RecordedKeyActions(DrivenGame& game) : g(game) {}
  void PlayAgain(bool keepArrows) override {
    asked.push_back(keepArrows ? "again" : "again without arrows");
  }
  void RunTitleMenu() override {
    asked.push_back("menu");
    g.host().Press(kKeyTab);
    g.game.pf.ExamineKeys();
  }
  DrivenGame& g;
  std::vector<std::string> asked;
};

// R and Esc act on release, R before Esc in one frame, and Tab is read after
// the menu, as the frame goes on with the keys the menu left.
TEST(HandleKeys, RAndEscAskThePlayLoopInTheFramesOrder) {
  struct Case {
    std::vector<int> keys;  // down in one frame, up in the next
    std::vector<std::string> asked;
  };
  const std::vector<Case> cases = {
      {{kKeyR}, {"again"}},  {{kKeyR, kKeyLeftShift}, {"again without arrows"}},
      {{kKeyEsc}, {"menu"}}, {{kKeyEsc, kKeyR}, {"again", "menu"}},
      {{kKeyN}, {}},  // N goes on only from the title menu
  };
  for (const Case& c : cases) {
    DrivenGame g;
    RecordedKeyActions actions(g);
    Platform& pf = g.game.pf;
    for (int key : c.keys) g.host().Press(key);
    pf.ExamineKeys();
    HandleKeys(g.state(), pf.input(), pf.sound(), actions);
    EXPECT_TRUE(actions.asked.empty()) << "a key asked while still down";
    for (int key : c.keys) g.host().Release(key);
    pf.ExamineKeys();
    HandleKeys(g.state(), pf.input(), pf.sound(), actions);
    EXPECT_EQ(actions.asked, c.asked) << "first key " << c.keys[0];
    const bool menuRan = !c.asked.empty() && c.asked.back() == "menu";
    EXPECT_EQ(g.state().overview, menuRan ? 1 : 0) << "first key " << c.keys[0];
  }
}

// Clicks at a map pixel as DrawCursor left it in the previous frame.
void ClickAt(DrivenGame& g, int mapX, int mapY, WindowEvent event) {
  g.state().cursorMapX = mapX;
  g.state().cursorMapY = mapY;
  g.state().playEvent = event;
  HandleMapClick(g.state());
}

TEST(HandleMapClick, LeftClicksTurnTheArrowClockwiseAndRightClickClears) {
  DrivenGame g;
  const std::vector<Arrow> turns = {kArrowUp, kArrowRight, kArrowDown, kArrowLeft, kArrowUp};
  for (Arrow expected : turns) {
    ClickAt(g, 175, 225, kLeftButtonDown);
    EXPECT_EQ(g.state().map.cell(3, 4).arrow, expected);
  }
  ClickAt(g, 175, 225, kRightButtonDown);
  EXPECT_EQ(g.state().map.cell(3, 4).arrow, kNoArrow);
  ClickAt(g, 175, 225, kRightButtonDown);  // nothing to remove: nothing changes
  EXPECT_EQ(g.state().map.cell(3, 4).arrow, kNoArrow);
  ClickAt(g, 175, 225, kNoEvent);
  ClickAt(g, 175, 225, WindowEvent{1024});
  EXPECT_EQ(g.state().map.cell(3, 4).arrow, kNoArrow);
}

TEST(HandleMapClick, WaterCannonAndFortTakeNoArrowButStartAndForestDo) {
  struct Field {
    Terrain terrain;
    Object object;
    bool takesArrow;
  };
  const std::vector<Field> fields = {{kWater, kNoObject, false}, {kGrass, kCannon, false},
                                     {kForest, kFort, false},    {kGrass, kStart, true},
                                     {kForest, kNoObject, true}, {kGrass, Object{3}, true}};
  DrivenGame g;
  for (size_t i = 0; i < fields.size(); ++i) {
    MapCell& cell = g.state().map.cell(static_cast<int>(i), 0);
    cell.terrain = fields[i].terrain;
    cell.object = fields[i].object;
    // Case i has its own field in row 0, clicked 10 pixels in from its left edge: i = 3 gives x =
    // 160, column 3. One game can therefore serve all the cases.
    ClickAt(g, static_cast<int>(i) * 50 + 10, 10, kLeftButtonDown);
    EXPECT_EQ(cell.arrow, fields[i].takesArrow ? kArrowUp : kNoArrow) << "field " << i;
  }
  // A right click clears an arrow whatever lies on the field.
  g.state().map.cell(0, 0).arrow = kArrowDown;
  ClickAt(g, 10, 10, kRightButtonDown);
  EXPECT_EQ(g.state().map.cell(0, 0).arrow, kNoArrow);
}

TEST(HandleMapClick, TheWholeMapTakesArrowsAndNothingOutsideIt) {
  struct Click {
    int mapX, mapY;
    int column, row;  // -1: outside the map
  };
  // The map is 17 fields of 50 pixels, so 849 is the last pixel inside. -1 needs care: integer
  // division rounds it to column 0, so the range has to be checked before dividing.
  const std::vector<Click> clicks = {{0, 0, 0, 0},     {849, 849, 16, 16}, {800, 10, 16, 0},
                                     {10, 800, 0, 16}, {850, 10, -1, -1},  {10, 850, -1, -1},
                                     {-1, 10, -1, -1}, {10, -1, -1, -1},   {INT32_MAX, 5, -1, -1}};
  for (const Click& c : clicks) {
    // A new game for each click, so the count below belongs to this click alone.
    DrivenGame g;
    ClickAt(g, c.mapX, c.mapY, kLeftButtonDown);
    int arrows = 0;
    // Counts over the whole map, which also catches a click past the edge that lands in some other
    // field.
    for (const MapCell& cell : g.state().map.cells) arrows += cell.arrow != kNoArrow;
    if (c.column < 0) {
      EXPECT_EQ(arrows, 0) << c.mapX << "," << c.mapY;
    } else {
      EXPECT_EQ(arrows, 1);
      EXPECT_EQ(g.state().map.cell(c.column, c.row).arrow, kArrowUp) << c.mapX << "," << c.mapY;
    }
  }
}

TEST(DrawCursor, StoresTheMapPixelUnderThePointer) {
  DrivenGame g;
  g.state().scrollX = 100;
  g.state().scrollY = -30;
  g.host().MoveTo(250, 40);
  DrawCursor(g.state(), g.game.pf.input(), g.game.pf.canvas());
  EXPECT_EQ(g.state().cursorMapX, 350);
  EXPECT_EQ(g.state().cursorMapY, 10);
  g.host().MoveTo(-1, -1);  // outside the window
  DrawCursor(g.state(), g.game.pf.input(), g.game.pf.canvas());
  EXPECT_EQ(g.state().cursorMapX, 99);
  EXPECT_EQ(g.state().cursorMapY, -31);
}

}  // namespace
}  // namespace kolvane
