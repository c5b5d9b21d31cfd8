#include "tools/kolvane-map/level_measures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <tuple>
#include <utility>
#include <vector>

#include "core/codes.h"
#include "platform/draw/frame_size.h"
#include "render/status_panel.h"

namespace kolvane {

namespace {

// The view the game opens with, and the same view scrolled down until the
// map's bottom edge meets the screen's: the two in which the bottom-left
// fields cannot be brought out from under the panel without scrolling away.
constexpr std::array<std::array<int, 2>, 2> kPanelViews{
    {{-1, -1}, {-1, kMapPixels - kFrameHeight}}};
constexpr int kUnreached = std::numeric_limits<int>::max() / 2;
constexpr std::array<Arrow, 4> kArrows{kArrowUp, kArrowRight, kArrowDown, kArrowLeft};

// Length shared by the ranges [a0, a1) and [b0, b1): 0..50 and 40..100 share 10. The floor of 0
// matters because two negative gaps multiplied together would pass for a covered area.
int Overlap(int a0, int a1, int b0, int b1) {
  return std::max(0, std::min(a1, b1) - std::max(a0, b0));
}

bool IsFort(const MapGrid& map, int field) {
  return map.cells[static_cast<size_t>(field)].object == kFort;
}

size_t At(int index) {
  return static_cast<size_t>(index);
}

// The fewest seconds from each field to a fort, fire not counted: a bound
// below every route's rest, so that the route search can stop early.
std::vector<int> SecondsToFort(const StepTable& table, const MapGrid& map) {
  std::vector<int> seconds(kFieldCount, kUnreached);
  using Entry = std::pair<int, int>;  // seconds, field
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  for (int field = 0; field < kFieldCount; ++field)
    if (IsFort(map, field)) seconds[At(field)] = 0, open.push({0, field});
  while (!open.empty()) {
    const auto [time, field] = open.top();
    open.pop();
    if (time != seconds[At(field)]) continue;
    const int x = field / kMapSize, y = field % kMapSize;
    // The four neighbours that could step onto this field, and the arrow they need.
    const std::array<std::array<int, 3>, 4> from{{{x, y + 1, CodeByte(kArrowUp)},
                                                  {x - 1, y, CodeByte(kArrowRight)},
                                                  {x, y - 1, CodeByte(kArrowDown)},
                                                  {x + 1, y, CodeByte(kArrowLeft)}}};
    for (const auto& [fx, fy, arrow] : from) {
      if (!MapGrid::Contains(fx, fy)) continue;
      const int source = FieldIndex(fx, fy);
      const StepTable::Entry& step = table.at(source, static_cast<Arrow>(arrow));
      if (!step.moves || IsFort(map, source) || time + step.ticks >= seconds[At(source)]) continue;
      seconds[At(source)] = time + step.ticks;
      open.push({time + step.ticks, source});
    }
  }
  return seconds;
}

// The moves out of each field, taken from the step table once: the route
// search runs through them millions of times.
struct Move {
  int target, ticks, damage;
};
struct MoveList {
  std::array<Move, 4> moves;
  int count = 0;
};

std::vector<MoveList> MovesOf(const StepTable& table) {
  std::vector<MoveList> lists(kFieldCount);
  for (int field = 0; field < kFieldCount; ++field) {
    MoveList& list = lists[At(field)];
    for (Arrow arrow : kArrows) {
      const StepTable::Entry& step = table.at(field, arrow);
      if (step.moves)
        list.moves[At(list.count++)] = {FieldAfter(field, arrow), step.ticks, step.damage};
    }
  }
  return lists;
}

// A depth-first walk over every route in time. With the fire counted it
// leaves a route where the convoy dies; without, health plays no part.
class RouteSearch {
 public:
  RouteSearch(const std::vector<MoveList>& moves, const MapGrid& map,
              const std::vector<int>& toFort, int timeLimit, bool countFire, int64_t cap,
              int64_t steps)
      : moves_(moves),
        map_(map),
        toFort_(toFort),
        timeLimit_(timeLimit),
        countFire_(countFire),
        cap_(cap),
        steps_(steps) {}

  // The routes found, and whether the search stopped before the end.
  std::pair<int64_t, bool> Run(int from, int health) {
    if (toFort_[At(from)] < timeLimit_ && health > 0) Walk(from, 0, health);
    return {found_, stopped_};
  }

 private:
  void Walk(int field, int time, int health) {
    if (stopped_) return;
    if (++used_ > steps_ || found_ >= cap_) {
      stopped_ = true;
      return;
    }
    if (IsFort(map_, field)) {
      ++found_;
      return;
    }
    passed_.set(At(field));
    const MoveList& list = moves_[At(field)];
    for (int i = 0; i < list.count; ++i) {
      const Move& move = list.moves[At(i)];
      const int arrival = time + move.ticks;
      const int left = countFire_ ? health - move.damage : health;
      if (left <= 0 || passed_.test(At(move.target)) ||
          arrival + toFort_[At(move.target)] >= timeLimit_)
        continue;
      Walk(move.target, arrival, left);
    }
    passed_.reset(At(field));
  }

  const std::vector<MoveList>& moves_;
  const MapGrid& map_;
  const std::vector<int>& toFort_;
  const int timeLimit_;
  const bool countFire_;
  const int64_t cap_, steps_;
  int64_t used_ = 0, found_ = 0;
  bool stopped_ = false;
  FieldSet passed_;
};

// A convoy's state in the searches below: a field, the direction it came
// in by (for the turns), its health.
struct Convoy {
  int field, direction, health;
};

// Searches in layers: layer k holds the earliest arrival at every state
// reached with exactly k of whatever is counted (steps or turns). Returns
// the first k at which a fort is reached before the limit with health
// left, or -1. `counts` says whether a move from one direction to another
// adds one to the layer; within a layer the earliest arrivals are found in
// time order.
class LayeredSearch {
 public:
  LayeredSearch(const StepTable& table, const MapGrid& map, int health, int timeLimit,
                bool ignoreFire)
      : table_(table),
        map_(map),
        health_(health),
        timeLimit_(timeLimit),
        ignoreFire_(ignoreFire),
        toFort_(SecondsToFort(table, map)) {}

  int Run(int from, const std::function<bool(int, int)>& counts) {
    std::vector<int> layer(StateCount(), kUnreached);
    // The convoy has come in by no direction: index 4 stands for none.
    Seed(layer, {from, 4, health_}, 0);
    for (int k = 0; k <= 4 * kFieldCount; ++k) {
      std::vector<int> next(StateCount(), kUnreached);
      bool any = false, won = false;
      Spread(layer, next, counts, any, won);
      if (won) return k;
      if (!any) return -1;
      layer = std::move(next);
    }
    return -1;
  }

 private:
  int StateCount() const { return kFieldCount * 5 * (health_ + 1); }
  int Index(const Convoy& c) const {
    return (c.field * 5 + c.direction) * (health_ + 1) + c.health;
  }
  Convoy StateAt(int index) const {
    const int health = index % (health_ + 1), rest = index / (health_ + 1);
    return {rest / 5, rest % 5, health};
  }
  void Seed(std::vector<int>& layer, const Convoy& c, int time) {
    layer[At(Index(c))] = std::min(layer[At(Index(c))], time);
  }

  void Spread(std::vector<int>& layer, std::vector<int>& next,
              const std::function<bool(int, int)>& counts, bool& any, bool& won) {
    using Entry = std::pair<int, int>;  // time, state
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    for (int i = 0; i < StateCount(); ++i)
      if (layer[At(i)] < kUnreached) open.push({layer[At(i)], i});
    while (!open.empty()) {
      const auto [time, index] = open.top();
      open.pop();
      if (time != layer[At(index)]) continue;
      const Convoy c = StateAt(index);
      if (IsFort(map_, c.field)) {
        won = true;
        continue;
      }
      for (Arrow arrow : kArrows) {
        const StepTable::Entry& step = table_.at(c.field, arrow);
        const int health = c.health - (ignoreFire_ ? 0 : step.damage);
        if (!step.moves || health <= 0) continue;
        const Convoy to{FieldAfter(c.field, arrow), CodeByte(arrow) - 1, health};
        const int arrival = time + step.ticks;
        if (arrival + toFort_[At(to.field)] >= timeLimit_) continue;
        if (counts(c.direction, to.direction)) {
          any = true;
          Seed(next, to, arrival);
        } else if (arrival < layer[At(Index(to))]) {
          layer[At(Index(to))] = arrival;
          open.push({arrival, Index(to)});
        }
      }
    }
  }

  const StepTable& table_;
  const MapGrid& map_;
  const int health_, timeLimit_;
  const bool ignoreFire_;
  const std::vector<int> toFort_;
};

bool IsTurn(int from, int to) {
  return from != 4 && from != to;
}

bool IsStep(int, int) {
  return true;
}

// The most health a win keeps: the earliest arrival at every field with
// every health, kept apart, so that a slower but healthier win is seen.
int BestHealth(const StepTable& table, const GameState& state) {
  const int states = state.health + 1;
  std::vector<int> earliest(At(kFieldCount * states), kUnreached);
  using Entry = std::pair<int, int>;  // time, field * states + health
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  const int start = FieldIndex(state.convoyX, state.convoyY) * states + state.health;
  earliest[At(start)] = 0;
  open.push({0, start});
  int best = 0;
  while (!open.empty()) {
    const auto [time, index] = open.top();
    open.pop();
    if (time != earliest[At(index)]) continue;
    const int field = index / states, health = index % states;
    if (IsFort(state.map, field)) {
      best = std::max(best, health);
      continue;
    }
    for (Arrow arrow : kArrows) {
      const StepTable::Entry& step = table.at(field, arrow);
      const int left = health - step.damage, arrival = time + step.ticks;
      if (!step.moves || left <= 0 || arrival >= state.timeLeft) continue;
      const int next = FieldAfter(field, arrow) * states + left;
      if (arrival >= earliest[At(next)]) continue;
      earliest[At(next)] = arrival;
      open.push({arrival, next});
    }
  }
  return best;
}

int ForcedFields(const StepTable& table, const GameState& state, const Route& fastest) {
  int forced = 0;
  const int from = FieldIndex(state.convoyX, state.convoyY);
  // A field every win passes lies on the fastest win too, so only its
  // fields need a look.
  for (size_t i = 1; i + 1 < fastest.fields.size(); ++i) {
    FieldSet blocked;
    blocked.set(At(fastest.fields[i]));
    const Route around = FastestRoute(table, state.map, from, state.health, blocked);
    forced += !(around.found && around.seconds < state.timeLeft);
  }
  return forced;
}

}  // namespace

RouteCount CountRoutes(const StepTable& table, const MapGrid& map, int from, int health,
                       int timeLimit, int64_t cap, int64_t searchSteps) {
  const std::vector<int> toFort = SecondsToFort(table, map);
  const std::vector<MoveList> moves = MovesOf(table);
  RouteCount count;
  std::tie(count.winning, count.winningCapped) =
      RouteSearch(moves, map, toFort, timeLimit, true, cap, searchSteps).Run(from, health);
  // Past the cap of winning routes the share of traps cannot be told, and
  // the fast routes, more still, need not be counted.
  if (count.winningCapped) return count.fast = count.winning, count.fastCapped = true, count;
  std::tie(count.fast, count.fastCapped) =
      RouteSearch(moves, map, toFort, timeLimit, false, cap, searchSteps).Run(from, health);
  return count;
}

bool HiddenByStatusPanel(int x, int y) {
  const int half = kFieldPixels * kFieldPixels / 2;
  for (const auto& [scrollX, scrollY] : kPanelViews) {
    // Scrolling down 250 pixels moves the map up five 50-pixel rows: row 14 then has its top at
    // 450, about where row 9 has it in the opening view (451).
    const int left = x * kFieldPixels - scrollX, top = y * kFieldPixels - scrollY;
    const int covered =
        Overlap(left, left + kFieldPixels, kStatusPanelX, kStatusPanelX + kStatusPanelWidth) *
        Overlap(top, top + kFieldPixels, kStatusPanelY, kStatusPanelY + kStatusPanelHeight);
    if (covered >= half) return true;
  }
  return false;
}

LevelMeasures MeasureLevel(const GameState& state, int64_t routeCap, int64_t routeSteps) {
  LevelMeasures m;
  m.timeLimit = state.timeLeft;
  m.solution = SolveLevel(state);
  m.startHidden = HiddenByStatusPanel(state.convoyX, state.convoyY);
  for (int field = 0; field < kFieldCount; ++field)
    if (IsFort(state.map, field) && HiddenByStatusPanel(field / kMapSize, field % kMapSize))
      m.fortHidden = true;
  if (!m.solution.winnable) return m;
  const Route& route = m.solution.route;
  for (int field : route.fields)
    m.routeHidden = m.routeHidden || HiddenByStatusPanel(field / kMapSize, field % kMapSize);

  const StepTable table = MeasureSteps(state.map);
  const int from = FieldIndex(state.convoyX, state.convoyY);
  if (routeCap > 0)
    m.routes =
        CountRoutes(table, state.map, from, state.health, state.timeLeft, routeCap, routeSteps);
  // With the fast routes counted only up to the cap, the share is at least
  // that of the winning routes among the first ones; rounded down, so that a
  // level with one survivable fast route in many is no "100 %".
  bool fire = false;
  for (const auto& field : table.entries)
    for (const StepTable::Entry& step : field) fire = fire || (step.moves && step.damage > 0);
  if (!fire) {
    m.trapKnown = true;  // no route dies, however many there are
  } else if (m.routes.fast > 0 && !m.routes.winningCapped) {
    const int64_t dying = std::max<int64_t>(0, m.routes.fast - m.routes.winning);
    m.trapPercent = static_cast<int>(dying * 100 / m.routes.fast);
    m.trapAtLeast = m.routes.fastCapped;
    m.trapKnown = true;
  }
  m.slack = state.timeLeft - m.solution.seconds;
  m.bestHealth = BestHealth(table, state);
  m.forcedFields = ForcedFields(table, state, route);
  m.turns = LayeredSearch(table, state.map, state.health, state.timeLeft, false).Run(from, IsTurn);
  m.effort = LayeredSearch(table, state.map, state.health, state.timeLeft, false).Run(from, IsStep);

  // What the cannons' neglect suggests, without the time limit.
  constexpr int kNoLimit = 1'000'000;
  const int fewestFields =
      LayeredSearch(table, state.map, state.health, kNoLimit, true).Run(from, IsStep);
  m.fewestFieldsWins = fewestFields == m.effort;
  m.fastestIgnoringFireWins = SecondsToFort(table, state.map)[At(from)] == m.solution.seconds;
  return m;
}

void PrintMeasures(const LevelMeasures& m, std::ostream& out) {
  out << "routes " << (m.routes.winningCapped ? "≥" : "") << m.routes.winning << ", trap ";
  if (m.trapKnown)
    out << (m.trapAtLeast ? "≥" : "") << m.trapPercent << " %";
  else
    out << "?";
  out << ", slack " << m.slack << " s, best health " << m.bestHealth << ", forced "
      << m.forcedFields << ", turns " << m.turns << ", effort " << m.effort << "\n";
}

void WarnAboutStatusPanel(const LevelMeasures& m, std::ostream& err) {
  if (m.startHidden) err << "kolvane-map: warning: the Start lies under the status panel\n";
  if (m.fortHidden) err << "kolvane-map: warning: the Fort lies under the status panel\n";
  if (m.routeHidden) err << "kolvane-map: warning: the fastest route runs under the status panel\n";
}

}  // namespace kolvane
