#include "tools/kolvane-map/generate.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "core/codes.h"
#include "level/level_loader.h"

namespace kolvane {

namespace {

constexpr int kLast = kMapSize - 1;
// A time limit no route comes near: the fastest win is found first, the
// level's own limit is set from it afterwards.
constexpr int32_t kOpenTime = 100'000;
// The fields of the view the game opens with (field at least half on screen):
// the first levels keep start and fort there, so nothing needs scrolling.
constexpr int kFirstViewColumns = 16, kFirstViewRows = 12;

// How a difficulty's maps are drawn, in a frame where the convoy travels
// from the top rows down; the finished map is turned or mirrored at random.
struct Recipe {
  int spanMin, spanMax;      // rows between start and fort
  int riversMin, riversMax;  // rivers across the map between them
  int fordsMin, fordsMax;    // fords per river
  int fordWidth;             // fields side by side
  int guardPercent;          // chance that a ford has cannons beside it
  int beltsMin, beltsMax;    // forest belts
  int lakesMin, lakesMax;
  int batteriesMin, batteriesMax;  // cannon batteries away from the fords
  bool serpentine;                 // the free fords alternate between the map's sides
  bool firstView;                  // start and fort both in the view the game opens with
};

constexpr std::array<Recipe, kHardestDifficulty> kRecipes{{
    {.spanMin = 6,
     .spanMax = 9,
     .riversMin = 1,
     .riversMax = 1,
     .fordsMin = 2,
     .fordsMax = 3,
     .fordWidth = 2,
     .guardPercent = 0,
     .beltsMin = 6,
     .beltsMax = 8,
     .lakesMin = 1,
     .lakesMax = 2,
     .batteriesMin = 1,
     .batteriesMax = 2,
     .serpentine = false,
     .firstView = true},
    {.spanMin = 8,
     .spanMax = 11,
     .riversMin = 1,
     .riversMax = 1,
     .fordsMin = 2,
     .fordsMax = 2,
     .fordWidth = 1,
     .guardPercent = 40,
     .beltsMin = 6,
     .beltsMax = 8,
     .lakesMin = 1,
     .lakesMax = 2,
     .batteriesMin = 1,
     .batteriesMax = 3,
     .serpentine = false,
     .firstView = true},
    {.spanMin = 10,
     .spanMax = 13,
     .riversMin = 1,
     .riversMax = 2,
     .fordsMin = 2,
     .fordsMax = 3,
     .fordWidth = 1,
     .guardPercent = 60,
     .beltsMin = 6,
     .beltsMax = 8,
     .lakesMin = 1,
     .lakesMax = 3,
     .batteriesMin = 2,
     .batteriesMax = 3,
     .serpentine = true,
     .firstView = false},
    {.spanMin = 12,
     .spanMax = 15,
     .riversMin = 2,
     .riversMax = 2,
     .fordsMin = 2,
     .fordsMax = 3,
     .fordWidth = 1,
     .guardPercent = 80,
     .beltsMin = 6,
     .beltsMax = 8,
     .lakesMin = 1,
     .lakesMax = 3,
     .batteriesMin = 2,
     .batteriesMax = 4,
     .serpentine = true,
     .firstView = false},
    {.spanMin = 14,
     .spanMax = 16,
     .riversMin = 2,
     .riversMax = 3,
     .fordsMin = 2,
     .fordsMax = 3,
     .fordWidth = 1,
     .guardPercent = 90,
     .beltsMin = 6,
     .beltsMax = 8,
     .lakesMin = 2,
     .lakesMax = 3,
     .batteriesMin = 3,
     .batteriesMax = 5,
     .serpentine = true,
     .firstView = false},
}};
// Every quarter of the map holds at least this many fields of forest, water
// or cannon: the level is the whole map, not a strip across empty grass.
constexpr int kSceneryPerQuarter = 8;

// The trap share defines the band; the slack bands do not overlap either.
constexpr std::array<DifficultyBand, kHardestDifficulty> kBands{{
    {.trapMin = 0,
     .trapMax = 9,
     .slackMin = 7,
     .slackMax = 9,
     .routesMin = 1,
     .routesMax = kRouteCap,
     .bestHealthMin = 3,
     .bestHealthMax = 3,
     .turnsMin = 1,
     .forcedMin = 0},
    {.trapMin = 10,
     .trapMax = 39,
     .slackMin = 5,
     .slackMax = 6,
     .routesMin = 1,
     .routesMax = kRouteCap,
     .bestHealthMin = 3,
     .bestHealthMax = 3,
     .turnsMin = 3,
     .forcedMin = 1},
    {.trapMin = 40,
     .trapMax = 69,
     .slackMin = 4,
     .slackMax = 4,
     .routesMin = 1,
     .routesMax = kRouteCap,
     .bestHealthMin = 2,
     .bestHealthMax = 3,
     .turnsMin = 3,
     .forcedMin = 2},
    {.trapMin = 70,
     .trapMax = 89,
     .slackMin = 3,
     .slackMax = 3,
     .routesMin = 1,
     .routesMax = kRouteCap,
     .bestHealthMin = 1,
     .bestHealthMax = 2,
     .turnsMin = 3,
     .forcedMin = 4},
    {.trapMin = 90,
     .trapMax = 100,
     .slackMin = 2,
     .slackMax = 2,
     .routesMin = 1,
     .routesMax = kRouteCap,
     .bestHealthMin = 1,
     .bestHealthMax = 1,
     .turnsMin = 3,
     .forcedMin = 8},
}};
// The generator counts routes with a smaller cap than check: a map whose
// counts stop at it is passed over (unless its trap share is already high
// enough for the hardest band), which keeps a level to a fraction of a second.
constexpr int64_t kGenerateRouteCap = 50'000;
constexpr int64_t kGenerateRouteSteps = 2'000'000;

bool IsPlainGrass(const MapGrid& map, int x, int y) {
  const MapCell& cell = map.cell(x, y);
  return cell.terrain == kGrass && cell.object == kNoObject;
}

// A river from the left edge to the right, wandering up and down by a row
// now and then; where it turns it fills both rows of that column, so that it
// stays closed against a convoy that moves only along rows and columns.
std::vector<int> DrawRiver(MapGrid& map, LevelRandom& rng, int row, int top, int bottom) {
  std::vector<int> rows(kMapSize);
  for (int x = 0; x < kMapSize; ++x) {
    if (x > 0 && rng.Chance(25)) row = std::clamp(row + (rng.Chance(50) ? 1 : -1), top, bottom);
    rows[static_cast<size_t>(x)] = row;
    map.cell(x, row).terrain = kWater;
    if (x > 0 && rows[static_cast<size_t>(x - 1)] != row)
      map.cell(x, rows[static_cast<size_t>(x - 1)]).terrain = kWater;
  }
  return rows;
}

// Up to `count` cannons on open fields round (x, y), at most `reach` fields away.
void PlaceBattery(MapGrid& map, LevelRandom& rng, int x, int y, int count, int reach) {
  for (int tries = 0; count > 0 && tries < 20; ++tries) {
    const int cx = x + rng.Between(-reach, reach), cy = y + rng.Between(-reach, reach);
    if (!MapGrid::Contains(cx, cy) || (cx == x && cy == y) || !IsPlainGrass(map, cx, cy)) continue;
    map.cell(cx, cy).object = kCannon;
    --count;
  }
}

// Opens a ford across the river at column x: every water field of the
// river in that column (and the next, for a wide ford) becomes passable.
void OpenFord(MapGrid& map, LevelRandom& rng, const std::vector<int>& rows, int x, int width) {
  const Terrain ground = rng.Chance(30) ? kForest : kGrass;
  for (int c = x; c < x + width && c < kMapSize; ++c) {
    const int row = rows[static_cast<size_t>(c)];
    const int before = c > 0 ? rows[static_cast<size_t>(c - 1)] : row;
    for (int y = std::min(row, before); y <= std::max(row, before); ++y)
      if (map.cell(c, y).terrain == kWater) map.cell(c, y).terrain = ground;
  }
}

void DrawRivers(MapGrid& map, LevelRandom& rng, const Recipe& recipe, int startY, int fortY) {
  const int rivers = rng.Between(recipe.riversMin, recipe.riversMax);
  bool leftSide = rng.Chance(50);
  for (int i = 0; i < rivers; ++i) {
    const int top = startY + 2, bottom = fortY - 2;
    if (top > bottom) return;
    const int base = std::clamp(startY + (fortY - startY) * (i + 1) / (rivers + 1), top, bottom);
    const std::vector<int> rows = DrawRiver(map, rng, base, top, bottom);
    const int fords = rng.Between(recipe.fordsMin, recipe.fordsMax);
    for (int f = 0; f < fords; ++f) {
      // The first ford of a winding map lies at one side, the next river's
      // at the other; the others may lie anywhere.
      const bool sideFord = recipe.serpentine && f == 0;
      const int x = sideFord ? (leftSide ? rng.Between(0, 3) : rng.Between(13, kLast))
                             : rng.Between(0, kLast);
      OpenFord(map, rng, rows, x, recipe.fordWidth);
      if (!sideFord && rng.Chance(recipe.guardPercent))
        PlaceBattery(map, rng, x, rows[static_cast<size_t>(x)], rng.Between(1, 3), 1);
    }
    leftSide = !leftSide;
  }
}

void DrawPatch(MapGrid& map, int x0, int y0, int width, int height, Terrain terrain) {
  for (int x = x0; x < x0 + width; ++x)
    for (int y = y0; y < y0 + height; ++y)
      if (MapGrid::Contains(x, y) && IsPlainGrass(map, x, y)) map.cell(x, y).terrain = terrain;
}

void DrawScenery(MapGrid& map, LevelRandom& rng, const Recipe& recipe) {
  for (int belts = rng.Between(recipe.beltsMin, recipe.beltsMax); belts > 0; --belts) {
    const int length = rng.Between(3, 8), thickness = rng.Between(1, 2);
    const bool across = rng.Chance(60);
    DrawPatch(map, rng.Between(0, kLast), rng.Between(0, kLast), across ? length : thickness,
              across ? thickness : length, kForest);
  }
  for (int lakes = rng.Between(recipe.lakesMin, recipe.lakesMax); lakes > 0; --lakes)
    DrawPatch(map, rng.Between(0, kLast), rng.Between(0, kLast), rng.Between(2, 3),
              rng.Between(2, 3), kWater);
  for (int batteries = rng.Between(recipe.batteriesMin, recipe.batteriesMax); batteries > 0;
       --batteries)
    PlaceBattery(map, rng, rng.Between(0, kLast), rng.Between(0, kLast), rng.Between(1, 3), 1);
}

void PlaceObject(MapGrid& map, int x, int y, Object object) {
  map.cell(x, y) = MapCell{kGrass, object, kNoArrow, 0};
}

// The map turned or mirrored: bit 0 mirrors the columns, bit 1 the rows,
// bit 2 swaps columns and rows.
MapGrid Transformed(const MapGrid& map, int how) {
  MapGrid out;
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      int tx = (how & 1) ? kLast - x : x, ty = (how & 2) ? kLast - y : y;
      if (how & 4) std::swap(tx, ty);
      out.cell(tx, ty) = map.cell(x, y);
    }
  }
  return out;
}

MapGrid DrawMap(LevelRandom& rng, const Recipe& recipe) {
  MapGrid map;
  const int startY = rng.Between(0, 2);
  // The span is drawn within what the map holds, so that the fort never
  // ends up pushed onto the last row; its column keeps off the edges too.
  const int fortY = startY + rng.Between(std::min(recipe.spanMin, kLast - 1 - startY),
                                         std::min(recipe.spanMax, kLast - 1 - startY));
  const int startX = rng.Between(1, kLast - 1);
  const int fortX = recipe.serpentine
                        ? (startX < kMapSize / 2 ? rng.Between(9, kLast - 1) : rng.Between(1, 7))
                        : rng.Between(1, kLast - 1);
  DrawRivers(map, rng, recipe, startY, fortY);
  DrawScenery(map, rng, recipe);
  PlaceObject(map, startX, startY, kStart);
  PlaceObject(map, fortX, fortY, kFort);
  MapGrid turned = Transformed(map, rng.Between(0, 7));
  // Cannons under the status panel would fire from where the player cannot
  // see them: those fields keep their terrain only.
  for (int x = 0; x < kMapSize; ++x)
    for (int y = 0; y < kMapSize; ++y)
      if (HiddenByStatusPanel(x, y) && turned.cell(x, y).object == kCannon)
        turned.cell(x, y).object = kNoObject;
  return turned;
}

bool InFirstView(int x, int y) {
  return x < kFirstViewColumns && y < kFirstViewRows && !HiddenByStatusPanel(x, y);
}

bool FortInFirstView(const MapGrid& map) {
  for (int field = 0; field < kFieldCount; ++field)
    if (map.cells[static_cast<size_t>(field)].object == kFort)
      return InFirstView(field / kMapSize, field % kMapSize);
  return false;
}

bool UsesWholeMap(const MapGrid& map) {
  std::array<int, 4> scenery{};
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      const MapCell& cell = map.cell(x, y);
      if (cell.terrain != kGrass || cell.object == kCannon)
        ++scenery[(x < kMapSize / 2 ? 0U : 1U) + (y < kMapSize / 2 ? 0U : 2U)];
    }
  }
  return std::ranges::all_of(scenery, [](int count) { return count >= kSceneryPerQuarter; });
}

bool Between(int value, int lo, int hi) {
  return value >= lo && value <= hi;
}

// One drawn map measured against the band; false when it does not fit.
// The cheap tests come first: the fastest win with no time limit tells the
// slack's base, and only a map that passes them has its routes counted.
bool Evaluate(const MapGrid& map, LevelRandom& rng, int difficulty, GeneratedLevel& result) {
  const DifficultyBand& band = BandOf(difficulty);
  LevelData level{kOpenTime, map, {}};
  GameState state;
  StartLevel(level, state);
  if (HiddenByStatusPanel(state.convoyX, state.convoyY) || !UsesWholeMap(map)) return false;
  if (kRecipes[static_cast<size_t>(difficulty - 1)].firstView &&
      (!InFirstView(state.convoyX, state.convoyY) || !FortInFirstView(map)))
    return false;
  const Solution open = SolveLevel(state);
  if (!open.winnable || BorderPercent(open.route) > kMaxBorderPercent) return false;
  level.timeLimit = open.seconds + rng.Between(band.slackMin, band.slackMax);
  StartLevel(level, state);
  const LevelMeasures quick = MeasureLevel(state, 0, 0);
  if (!WithinBand(quick, band, false)) return false;
  LevelMeasures measures = MeasureLevel(state, kGenerateRouteCap, kGenerateRouteSteps);
  if (!WithinBand(measures, band)) return false;
  result.level = level;
  result.level.info.difficulty = DifficultyOf(measures);
  result.measures = std::move(measures);
  result.found = true;
  return true;
}

}  // namespace

uint64_t LevelRandom::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int LevelRandom::Between(int lo, int hi) {
  const auto range = static_cast<uint64_t>(hi - lo) + 1;
  return lo + static_cast<int>(Next() % range);
}

const DifficultyBand& BandOf(int difficulty) {
  return kBands[static_cast<size_t>(std::clamp(difficulty, kEasiestDifficulty, kHardestDifficulty) -
                                    1)];
}

bool WithinBand(const LevelMeasures& m, const DifficultyBand& band, bool withRoutes) {
  const bool quick = m.solution.winnable && !m.startHidden && !m.fortHidden && !m.routeHidden &&
                     BorderPercent(m.solution.route) <= kMaxBorderPercent &&
                     Between(m.slack, band.slackMin, band.slackMax) &&
                     Between(m.bestHealth, band.bestHealthMin, band.bestHealthMax) &&
                     m.turns >= band.turnsMin && m.forcedFields >= band.forcedMin;
  if (!quick || !withRoutes) return quick;
  // A share counted only in part is a lower bound: good enough for a band
  // without an upper end.
  return m.trapKnown && Between(m.trapPercent, band.trapMin, band.trapMax) &&
         (!m.trapAtLeast || band.trapMax == 100) && !m.routes.winningCapped &&
         m.routes.winning >= band.routesMin && m.routes.winning <= band.routesMax;
}

int DifficultyOf(const LevelMeasures& m) {
  if (!m.solution.winnable || !m.trapKnown) return 0;
  for (int d = kEasiestDifficulty; d <= kHardestDifficulty; ++d)
    if (Between(m.trapPercent, BandOf(d).trapMin, BandOf(d).trapMax)) return d;
  return 0;
}

int BorderPercent(const Route& route) {
  if (route.fields.empty()) return 0;
  int border = 0;
  for (int field : route.fields) {
    const int x = field / kMapSize, y = field % kMapSize;
    border += x == 0 || y == 0 || x == kLast || y == kLast;
  }
  return border * 100 / static_cast<int>(route.fields.size());
}

void StartLevel(const LevelData& level, GameState& state) {
  state.map = level.map;
  CountThreats(state.map);
  state.timeLeft = level.timeLimit;
  PlaceConvoy(state);
  state.tickCount = 0;
  state.moveDue = 0;
  state.paused = 1;
}

GeneratedLevel GenerateLevel(uint64_t seed, int difficulty) {
  GeneratedLevel result;
  difficulty = std::clamp(difficulty, kEasiestDifficulty, kHardestDifficulty);
  // Each difficulty draws from its own stream, so that seed 1 of difficulty
  // 2 is no relative of seed 1 of difficulty 1.
  LevelRandom rng(seed * 0x100000001B3ull + static_cast<uint64_t>(difficulty));
  const Recipe& recipe = kRecipes[static_cast<size_t>(difficulty - 1)];
  while (result.attempts < kGenerateAttempts) {
    ++result.attempts;
    const MapGrid map = DrawMap(rng, recipe);
    if (Evaluate(map, rng, difficulty, result)) break;
  }
  return result;
}

}  // namespace kolvane
