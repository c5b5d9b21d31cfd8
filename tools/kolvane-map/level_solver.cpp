#include "tools/kolvane-map/level_solver.h"

#include <algorithm>
#include <queue>
#include <tuple>

#include "core/codes.h"
#include "core/field_table.h"
#include "sim/convoy_clock.h"

namespace kolvane {

namespace {

// More ticks than any terrain needs before a step: a convoy that has not
// stepped by then is blocked for good.
constexpr int kTicksBeforeBlocked = MostTicksToLeave() + 2;
// Far above any level's time limit, so that the clock never ends a measurement.
constexpr int32_t kScratchTime = 1'000'000;
// The health a step table is measured with: far above any level's, so that
// the damage is simply the difference.
constexpr int kMeasureHealth = 100;
constexpr std::array<Arrow, 4> kArrows{kArrowUp, kArrowRight, kArrowDown, kArrowLeft};

bool AnyObject(const MapGrid& map, Object object) {
  for (const MapCell& cell : map.cells)
    if (cell.object == object) return true;
  return false;
}

// Puts the convoy on (x, y) of scratch with only that arrow laid and runs the
// game's tick and step until it moves or plainly never will. The arrow is
// taken up again afterwards, so one scratch state serves a whole table.
FieldStep RunFieldStep(GameState& scratch, int x, int y, Arrow arrow, int health) {
  MapCell& cell = scratch.map.cell(x, y);
  const Arrow before = cell.arrow;
  cell.arrow = arrow;
  scratch.convoyX = x;
  scratch.convoyY = y;
  scratch.health = static_cast<int8_t>(health);
  scratch.timeLeft = kScratchTime;
  scratch.tickCount = 0;
  scratch.moveDue = 0;
  FieldStep step;
  for (int tick = 1; tick <= kTicksBeforeBlocked; ++tick) {
    ClockTickLocked(scratch);
    StepConvoyLocked(scratch);
    if (scratch.convoyX != x || scratch.convoyY != y) {
      step.moves = true;
      step.ticks = tick;
      break;
    }
  }
  step.healthAfter = scratch.health;
  cell.arrow = before;
  return step;
}

// One node of the search: a field and the health the convoy arrives with.
struct Node {
  int time;
  int health;
  int field;
  // The queue pops the earliest node first, among equals the healthiest.
  bool operator>(const Node& other) const {
    return std::tie(time, other.health, field) > std::tie(other.time, health, other.field);
  }
};

struct Arrival {
  int time = -1;  // -1: not reached
  int fromState = -1;
  Arrow arrow = kNoArrow;  // laid on the previous field
};

Route TraceRoute(const std::vector<Arrival>& arrivals, int goalState, int healthStates) {
  Route route;
  route.found = true;
  route.seconds = arrivals[static_cast<size_t>(goalState)].time;
  route.health = goalState % healthStates;
  for (int index = goalState;; index = arrivals[static_cast<size_t>(index)].fromState) {
    route.fields.push_back(index / healthStates);
    const Arrival& arrival = arrivals[static_cast<size_t>(index)];
    if (arrival.fromState < 0) break;
    route.arrows.push_back(arrival.arrow);
  }
  std::reverse(route.fields.begin(), route.fields.end());
  std::reverse(route.arrows.begin(), route.arrows.end());
  return route;
}

// Whether a fort can be reached at all, whatever the fire does.
bool FortReachable(const StepTable& table, const MapGrid& map, int from) {
  FieldSet seen;
  std::vector<int> todo{from};
  seen.set(static_cast<size_t>(from));
  while (!todo.empty()) {
    const int field = todo.back();
    todo.pop_back();
    if (map.cells[static_cast<size_t>(field)].object == kFort) return true;
    for (Arrow arrow : kArrows) {
      if (!table.at(field, arrow).moves) continue;
      const int target = FieldAfter(field, arrow);
      if (seen.test(static_cast<size_t>(target))) continue;
      seen.set(static_cast<size_t>(target));
      todo.push_back(target);
    }
  }
  return false;
}

}  // namespace

int FieldAfter(int field, Arrow arrow) {
  const int x = field / kMapSize, y = field % kMapSize;
  return FieldIndex(x + (arrow == kArrowRight) - (arrow == kArrowLeft),
                    y + (arrow == kArrowDown) - (arrow == kArrowUp));
}

FieldStep MeasureFieldStep(const MapGrid& map, int x, int y, Arrow arrow, int health) {
  GameState scratch;
  scratch.map = map;
  return RunFieldStep(scratch, x, y, arrow, health);
}

StepTable MeasureSteps(const MapGrid& map) {
  GameState scratch;
  scratch.map = map;
  StepTable table;
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      for (Arrow arrow : kArrows) {
        const FieldStep step = RunFieldStep(scratch, x, y, arrow, kMeasureHealth);
        StepTable::Entry& entry = table.entries[static_cast<size_t>(FieldIndex(x, y))]
                                               [static_cast<size_t>(CodeByte(arrow) - 1)];
        entry = {step.moves, step.ticks, kMeasureHealth - step.healthAfter};
      }
    }
  }
  return table;
}

Route FastestRoute(const StepTable& table, const MapGrid& map, int from, int health,
                   const FieldSet& blocked) {
  if (health <= 0) return {};
  const int healthStates = health + 1;
  std::vector<Arrival> arrivals(static_cast<size_t>(kFieldCount * healthStates));
  std::vector<bool> done(arrivals.size(), false);
  std::priority_queue<Node, std::vector<Node>, std::greater<Node>> open;
  arrivals[static_cast<size_t>(from) * healthStates + static_cast<size_t>(health)].time = 0;
  open.push({0, health, from});
  while (!open.empty()) {
    const Node node = open.top();
    open.pop();
    const int index = node.field * healthStates + node.health;
    if (done[static_cast<size_t>(index)]) continue;
    done[static_cast<size_t>(index)] = true;
    if (map.cells[static_cast<size_t>(node.field)].object == kFort)
      return TraceRoute(arrivals, index, healthStates);
    for (Arrow arrow : kArrows) {
      const StepTable::Entry& step = table.at(node.field, arrow);
      const int healthAfter = node.health - step.damage;
      if (!step.moves || healthAfter <= 0) continue;
      const int target = FieldAfter(node.field, arrow);
      if (blocked.test(static_cast<size_t>(target))) continue;
      const int next = target * healthStates + std::min(healthAfter, health);
      const int time = node.time + step.ticks;
      Arrival& arrival = arrivals[static_cast<size_t>(next)];
      if (arrival.time >= 0 && arrival.time <= time) continue;
      arrival = {time, index, arrow};
      open.push({time, std::min(healthAfter, health), target});
    }
  }
  return {};
}

Solution SolveLevel(const GameState& state) {
  Solution solution;
  solution.layout = state.map;
  for (MapCell& cell : solution.layout.cells) cell.arrow = kNoArrow;
  if (!AnyObject(state.map, kStart)) return solution.reason = kNoStart, solution;
  if (!AnyObject(state.map, kFort)) return solution.reason = kNoFort, solution;
  const StepTable table = MeasureSteps(state.map);
  const int start = FieldIndex(state.convoyX, state.convoyY);
  const Route route = FastestRoute(table, state.map, start, state.health);
  if (!route.found) {
    solution.reason = FortReachable(table, state.map, start) ? kEveryRouteFatal : kNoRoute;
    return solution;
  }
  if (route.seconds >= state.timeLeft) return solution.reason = kTimeTooShort, solution;
  solution.winnable = true;
  solution.seconds = route.seconds;
  solution.health = route.health;
  solution.route = route;
  for (size_t i = 0; i < route.arrows.size(); ++i)
    solution.layout.cells[static_cast<size_t>(route.fields[i])].arrow = route.arrows[i];
  return solution;
}

}  // namespace kolvane
