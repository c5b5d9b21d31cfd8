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

struct Field {
  int x, y;
};

// What a case checks after its ticks, each followed by a step.
struct Expected {
  int convoyX, convoyY, health, timeLeft;
};

struct RuleCase {
  std::string name;
  std::vector<Place> fields;       // everything else is grass
  std::vector<Field> arrowsRight;  // fields with a right arrow
  Field start;
  int ticks;
  Expected after;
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
  for (const Field& f : c.arrowsRight) s.map.cell(f.x, f.y).arrow = kArrowRight;
  s.convoyX = c.start.x;
  s.convoyY = c.start.y;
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
  EXPECT_EQ(s.convoyX, c.after.convoyX);
  EXPECT_EQ(s.convoyY, c.after.convoyY);
  EXPECT_EQ(s.health, c.after.health);
  EXPECT_EQ(s.timeLeft, c.after.timeLeft);
}

const std::vector<Field> kRow5{{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}};

INSTANTIATE_TEST_SUITE_P(
    Table, ConvoyRules,
    ::testing::Values(
        // One step per tick on grass.
        RuleCase{.name = "GrassStepPerTick",
                 .fields = {},
                 .arrowsRight = kRow5,
                 .start = {.x = 5, .y = 5},
                 .ticks = 3,
                 .after = {.convoyX = 8, .convoyY = 5, .health = 3, .timeLeft = 97}},
        // A cannon at (6,4) threatens (5,5),(6,5),(7,5): a hit of 1 before each of three steps.
        RuleCase{.name = "GrassHitEachTick",
                 .fields = {{6, 4, kGrass, kCannon}},
                 .arrowsRight = kRow5,
                 .start = {.x = 5, .y = 5},
                 .ticks = 4,
                 .after = {.convoyX = 9, .convoyY = 5, .health = 0, .timeLeft = 96}},
        // Forest: a step every second tick and no hit, whatever the threat.
        RuleCase{.name = "ForestSlowAndShielded",
                 .fields = {{5, 5, kForest, kNoObject},
                            {6, 5, kForest, kNoObject},
                            {6, 4, kGrass, kCannon},
                            {5, 4, kGrass, kCannon}},
                 .arrowsRight = kRow5,
                 .start = {.x = 5, .y = 5},
                 .ticks = 4,
                 .after = {.convoyX = 7, .convoyY = 5, .health = 3, .timeLeft = 96}},
        // Water and cannons block; the convoy is hit every second all the same.
        RuleCase{.name = "WaterBlocksStillHit",
                 .fields = {{6, 5, kWater, kNoObject}, {5, 4, kGrass, kCannon}},
                 .arrowsRight = kRow5,
                 .start = {.x = 5, .y = 5},
                 .ticks = 3,
                 .after = {.convoyX = 5, .convoyY = 5, .health = 0, .timeLeft = 97}},
        RuleCase{.name = "CannonBlocks",
                 .fields = {{6, 5, kGrass, kCannon}},
                 .arrowsRight = kRow5,
                 .start = {.x = 5, .y = 5},
                 .ticks = 2,
                 .after = {.convoyX = 5, .convoyY = 5, .health = 1, .timeLeft = 98}},
        // An arrow off the map's edge is refused like a blocked field.
        RuleCase{.name = "EdgeBlocks",
                 .fields = {},
                 .arrowsRight = {{16, 3}},
                 .start = {.x = 16, .y = 3},
                 .ticks = 3,
                 .after = {.convoyX = 16, .convoyY = 3, .health = 3, .timeLeft = 97}},
        // No arrow: the convoy waits and is hit at every tick on a threatened field.
        RuleCase{.name = "WaitWithoutArrow",
                 .fields = {{4, 4, kGrass, kCannon}},
                 .arrowsRight = {},
                 .start = {.x = 5, .y = 5},
                 .ticks = 2,
                 .after = {.convoyX = 5, .convoyY = 5, .health = 1, .timeLeft = 98}},
        // Starting on water: never moves, hit once at the first tick only.
        RuleCase{.name = "StartOnWater",
                 .fields = {{5, 5, kWater, kNoObject}, {4, 4, kGrass, kCannon}},
                 .arrowsRight = kRow5,
                 .start = {.x = 5, .y = 5},
                 .ticks = 4,
                 .after = {.convoyX = 5, .convoyY = 5, .health = 2, .timeLeft = 96}},
        // Fort, start and unknown objects do not block.
        RuleCase{
            .name = "FortAndStartPassable",
            .fields = {{6, 5, kGrass, kStart}, {7, 5, kGrass, kFort}, {8, 5, kGrass, Object{3}}},
            .arrowsRight = kRow5,
            .start = {.x = 5, .y = 5},
            .ticks = 3,
            .after = {.convoyX = 8, .convoyY = 5, .health = 3, .timeLeft = 97}}),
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
