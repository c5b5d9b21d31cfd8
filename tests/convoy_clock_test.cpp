// The convoy's rules driven tick by tick: ClockTick from the clock's side,
// StepConvoy as the play loop calls it in the frame after each tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codes.h"
#include "level/level_loader.h"
#include "sim/convoy_clock.h"

namespace kolvane {
namespace {

struct Place {
  int x, y;
  Terrain terrain;
  Object object;
};

struct RuleCase {
  std::string name;
  std::vector<Place> fields;                     // everything else is grass
  std::vector<std::pair<int, int>> arrowsRight;  // fields with a right arrow
  int startX, startY;
  int ticks;
  // Expected after the ticks, each followed by a step.
  int convoyX, convoyY, health, timeLeft;
};

// Named by its case in test listings, not by its bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.name;
}

void PlaceFields(GameState& s, const RuleCase& c) {
  for (const Place& p : c.fields) {
    s.map.cell(p.x, p.y).terrain = p.terrain;
    s.map.cell(p.x, p.y).object = p.object;
  }
  CountThreats(s.map);
  for (auto [x, y] : c.arrowsRight) s.map.cell(x, y).arrow = kArrowRight;
  s.convoyX = c.startX;
  s.convoyY = c.startY;
  s.health = 3;
  s.timeLeft = 100;
  s.paused = 0;
}

class ConvoyRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ConvoyRules, TicksAndSteps) {
  const RuleCase& c = GetParam();
  GameState s;
  PlaceFields(s, c);
  for (int i = 0; i < c.ticks; ++i) {
    ClockTick(s);
    StepConvoy(s);
  }
  EXPECT_EQ(s.convoyX, c.convoyX);
  EXPECT_EQ(s.convoyY, c.convoyY);
  EXPECT_EQ(s.health, c.health);
  EXPECT_EQ(s.timeLeft, c.timeLeft);
}

const std::vector<std::pair<int, int>> kRow5{{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}};

INSTANTIATE_TEST_SUITE_P(
    Table, ConvoyRules,
    ::testing::Values(
        // One step per tick on grass.
        RuleCase{"GrassStepPerTick", {}, kRow5, 5, 5, 3, 8, 5, 3, 97},
        // A cannon at (6,4) threatens (5,5),(6,5),(7,5): a hit of 1 before each of three steps.
        RuleCase{"GrassHitEachTick", {{6, 4, kGrass, kCannon}}, kRow5, 5, 5, 4, 9, 5, 0, 96},
        // Forest: a step every second tick and no hit, whatever the threat.
        RuleCase{"ForestSlowAndShielded",
                 {{5, 5, kForest, kNoObject},
                  {6, 5, kForest, kNoObject},
                  {6, 4, kGrass, kCannon},
                  {5, 4, kGrass, kCannon}},
                 kRow5,
                 5,
                 5,
                 4,
                 7,
                 5,
                 3,
                 96},
        // Water and cannons block; the convoy is hit every second all the same.
        RuleCase{"WaterBlocksStillHit",
                 {{6, 5, kWater, kNoObject}, {5, 4, kGrass, kCannon}},
                 kRow5,
                 5,
                 5,
                 3,
                 5,
                 5,
                 0,
                 97},
        RuleCase{"CannonBlocks", {{6, 5, kGrass, kCannon}}, kRow5, 5, 5, 2, 5, 5, 1, 98},
        // An arrow off the map's edge is refused like a blocked field.
        RuleCase{"EdgeBlocks", {}, {{16, 3}}, 16, 3, 3, 16, 3, 3, 97},
        // No arrow: the convoy waits and is hit at every tick on a threatened field.
        RuleCase{"WaitWithoutArrow", {{4, 4, kGrass, kCannon}}, {}, 5, 5, 2, 5, 5, 1, 98},
        // Starting on water: never moves, hit once at the first tick only.
        RuleCase{"StartOnWater",
                 {{5, 5, kWater, kNoObject}, {4, 4, kGrass, kCannon}},
                 kRow5,
                 5,
                 5,
                 4,
                 5,
                 5,
                 2,
                 96},
        // Fort, start and unknown objects do not block.
        RuleCase{"FortAndStartPassable",
                 {{6, 5, kGrass, kStart}, {7, 5, kGrass, kFort}, {8, 5, kGrass, Object{3}}},
                 kRow5,
                 5,
                 5,
                 3,
                 8,
                 5,
                 3,
                 97}),
    [](const auto& param) { return param.param.name; });

TEST(ConvoyClock, DueStepIsTakenBeforeAnyNewTickAfterUnpausing) {
  GameState s;
  s.map.cell(0, 0).arrow = kArrowDown;
  s.timeLeft = 10;
  ClockTick(s);  // the step falls due, then the game is paused before a frame takes it
  EXPECT_EQ(s.moveDue, 1);
  StepConvoy(s);  // first unpaused frame
  EXPECT_EQ(s.convoyY, 1);
  EXPECT_EQ(s.moveDue, 0);
  EXPECT_EQ(s.tickCount, 0);
  EXPECT_EQ(s.timeLeft, 9);
}

TEST(ConvoyClock, CountBeyondThresholdNeverMakesAStepDueAndFiresOnce) {
  // While the menu is up no step is taken: ticks pile up, at most one hit.
  GameState s;
  s.map.cell(1, 1).object = kCannon;
  CountThreats(s.map);
  s.health = 3;
  s.timeLeft = 5;
  for (int i = 0; i < 10; ++i) ClockTick(s);
  EXPECT_EQ(s.tickCount, 10);
  EXPECT_EQ(s.moveDue, 1);
  EXPECT_EQ(s.health, 2);
  EXPECT_EQ(s.timeLeft, -5);  // the clock runs on below zero
}

TEST(ConvoyClock, ForestStepFallsDueOnlyAtTheSecondTick) {
  GameState s;
  s.map.cell(0, 0).terrain = kForest;
  ClockTick(s);
  EXPECT_EQ(s.moveDue, 0);
  ClockTick(s);
  EXPECT_EQ(s.moveDue, 1);
}

TEST(ConvoyClock, HealthAndTimeSaturateInsteadOfWrapping) {
  GameState s;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) s.map.cell(x, y).object = (x == 1 && y == 1) ? kNoObject : kCannon;
  CountThreats(s.map);
  s.convoyX = s.convoyY = 1;  // threat 8, no arrow: a hit of 8 at every tick
  s.health = 3;
  s.timeLeft = INT32_MIN + 2;
  for (int i = 0; i < 40; ++i) {
    ClockTick(s);
    StepConvoy(s);
    ASSERT_LE(s.health, 0) << "health wrapped after " << i << " ticks";
  }
  EXPECT_EQ(s.health, -128);
  EXPECT_EQ(s.timeLeft, INT32_MIN);
}

}  // namespace
}  // namespace kolvane
