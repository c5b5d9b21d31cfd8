#include "tools/kolvane-map/level_solver.h"

#include <array>
#include <queue>
#include <tuple>
#include <vector>

#include "core/codes.h"
#include "sim/convoy_clock.h"

namespace kolvane {

namespace {

// More ticks than any terrain needs before a step: a convoy that has not
// stepped by then is blocked for good.
constexpr int kTicksBeforeBlocked = kForestStepTicks + 2;
// Far above any level's time limit, so that the clock never ends a measurement.
constexpr int32_t kScratchTime = 1'000'000;
constexpr int kFields = kMapSize * kMapSize;
constexpr int kHealthStates = 128;  // health 1..127 keeps the convoy going
constexpr std::array<Arrow, 4> kArrows{kArrowUp, kArrowRight, kArrowDown, kArrowLeft};

int FieldIndex(int x, int y) {
  return x * kMapSize + y;
}

bool AnyObject(const MapGrid& map, Object object) {
  for (const MapCell& cell : map.cells)
    if (cell.object == object) return true;
  return false;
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

class Search {
 public:
  explicit Search(const GameState& state)
      : state_(state), arrivals_(static_cast<size_t>(kFields) * kHealthStates) {}

  // Fastest survivable route to a fort, or -1 (state index of the fort node).
  int FastestWin();
  // Whether a fort can be reached at all, whatever the fire does.
  bool FortReachable() const;
  void LayRoute(int goalState, MapGrid& layout) const;
  int TimeOf(int stateIndex) const { return arrivals_[stateIndex].time; }
  static int HealthOf(int stateIndex) { return stateIndex % kHealthStates; }

 private:
  static int StateIndex(int field, int health) { return field * kHealthStates + health; }
  const GameState& state_;
  std::vector<Arrival> arrivals_;
};

int Search::FastestWin() {
  std::priority_queue<Node, std::vector<Node>, std::greater<Node>> open;
  const int start = FieldIndex(state_.convoyX, state_.convoyY);
  if (state_.health <= 0) return -1;
  arrivals_[StateIndex(start, state_.health)].time = 0;
  open.push({0, state_.health, start});
  std::vector<bool> done(arrivals_.size(), false);
  while (!open.empty()) {
    const Node node = open.top();
    open.pop();
    const int index = StateIndex(node.field, node.health);
    if (done[index]) continue;
    done[index] = true;
    const int x = node.field / kMapSize, y = node.field % kMapSize;
    if (state_.map.cell(x, y).object == kFort) return index;
    for (Arrow arrow : kArrows) {
      const FieldStep step = MeasureFieldStep(state_.map, x, y, arrow, node.health);
      if (!step.moves || step.healthAfter <= 0) continue;
      const int target = FieldIndex(x + (arrow == kArrowRight) - (arrow == kArrowLeft),
                                    y + (arrow == kArrowDown) - (arrow == kArrowUp));
      const int next = StateIndex(target, step.healthAfter);
      const int time = node.time + step.ticks;
      Arrival& arrival = arrivals_[next];
      if (arrival.time >= 0 && arrival.time <= time) continue;
      arrival = {time, index, arrow};
      open.push({time, step.healthAfter, target});
    }
  }
  return -1;
}

bool Search::FortReachable() const {
  std::vector<bool> seen(kFields, false);
  std::vector<int> todo{FieldIndex(state_.convoyX, state_.convoyY)};
  seen[todo.front()] = true;
  while (!todo.empty()) {
    const int field = todo.back();
    todo.pop_back();
    const int x = field / kMapSize, y = field % kMapSize;
    if (state_.map.cell(x, y).object == kFort) return true;
    for (Arrow arrow : kArrows) {
      // Full health: here only the way matters, not what the fire does.
      if (!MeasureFieldStep(state_.map, x, y, arrow, kHealthStates - 1).moves) continue;
      const int target = FieldIndex(x + (arrow == kArrowRight) - (arrow == kArrowLeft),
                                    y + (arrow == kArrowDown) - (arrow == kArrowUp));
      if (seen[target]) continue;
      seen[target] = true;
      todo.push_back(target);
    }
  }
  return false;
}

void Search::LayRoute(int goalState, MapGrid& layout) const {
  for (int index = goalState; arrivals_[index].fromState >= 0;) {
    const Arrival& arrival = arrivals_[index];
    const int field = arrival.fromState / kHealthStates;
    layout.cell(field / kMapSize, field % kMapSize).arrow = arrival.arrow;
    index = arrival.fromState;
  }
}

}  // namespace

FieldStep MeasureFieldStep(const MapGrid& map, int x, int y, Arrow arrow, int health) {
  GameState scratch;
  scratch.map = map;
  scratch.map.cell(x, y).arrow = arrow;
  scratch.convoyX = x;
  scratch.convoyY = y;
  scratch.health = static_cast<int8_t>(health);
  scratch.timeLeft = kScratchTime;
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
  return step;
}

Solution SolveLevel(const GameState& state) {
  Solution solution;
  solution.layout = state.map;
  for (MapCell& cell : solution.layout.cells) cell.arrow = kNoArrow;
  if (!AnyObject(state.map, kStart)) return solution.reason = kNoStart, solution;
  if (!AnyObject(state.map, kFort)) return solution.reason = kNoFort, solution;
  Search search(state);
  const int goal = search.FastestWin();
  if (goal < 0) {
    solution.reason = search.FortReachable() ? kEveryRouteFatal : kNoRoute;
    return solution;
  }
  if (search.TimeOf(goal) >= state.timeLeft) return solution.reason = kTimeTooShort, solution;
  solution.winnable = true;
  solution.seconds = search.TimeOf(goal);
  solution.health = search.HealthOf(goal);
  search.LayRoute(goal, solution.layout);
  return solution;
}

}  // namespace kolvane
