#include "hint/hint_search.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <queue>
#include <tuple>
#include <vector>

#include "core/field_table.h"
#include "sim/convoy_clock.h"

namespace kolvane {

namespace {

constexpr int kFields = kMapSize * kMapSize;
constexpr std::array<Arrow, 4> kArrows{kArrowUp, kArrowRight, kArrowDown, kArrowLeft};
// More ticks than any terrain needs before a step: a convoy that has not
// stepped by then never will with that arrow.
constexpr int kTicksBeforeBlocked = MostTicksToLeave() + 2;
// Far above any level's time: the scratch clock never ends a measurement.
constexpr int32_t kScratchTime = 1'000'000;
// Health is an 8-bit field: this many states at most.
constexpr int kMaxHealth = 127;

int FieldOf(int x, int y) {
  return x * kMapSize + y;
}

// What leaving a field with an arrow costs: ticks until the step, damage taken.
struct Leg {
  bool moves = false;
  int ticks = 0;
  int damage = 0;
  int target = 0;
};

// Runs the game's tick and step on scratch, whose convoy stands somewhere
// with its counters as they are, until it moves or plainly never will. A due
// step is taken before the next tick, as the play loop's next frame does.
Leg RunLeg(GameState& scratch) {
  const int x = scratch.convoyX, y = scratch.convoyY;
  const int healthBefore = scratch.health;
  Leg leg;
  for (int tick = 0; tick <= kTicksBeforeBlocked; ++tick) {
    if (tick > 0) ClockTickLocked(scratch);
    if (scratch.health <= 0) break;  // destroyed before it could step
    StepConvoyLocked(scratch);
    if (scratch.convoyX != x || scratch.convoyY != y) {
      leg = {true, tick, healthBefore - scratch.health, FieldOf(scratch.convoyX, scratch.convoyY)};
      break;
    }
  }
  return leg;
}

// The cost of every field and arrow for a convoy that has just arrived
// there (counters at 0), measured with only that arrow laid.
using LegTable = std::array<std::array<Leg, 4>, kFields>;

LegTable MeasureLegs(const MapGrid& map) {
  GameState scratch;
  scratch.map = map;
  for (MapCell& cell : scratch.map.cells) cell.arrow = kNoArrow;
  LegTable table{};
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      for (size_t a = 0; a < kArrows.size(); ++a) {
        scratch.map.cell(x, y).arrow = kArrows[a];
        scratch.convoyX = x, scratch.convoyY = y;
        scratch.health = kMaxHealth;
        scratch.timeLeft = kScratchTime;
        scratch.tickCount = 0, scratch.moveDue = 0;
        table[static_cast<size_t>(FieldOf(x, y))][a] = RunLeg(scratch);
      }
      scratch.map.cell(x, y).arrow = kNoArrow;
    }
  }
  return table;
}

// The first leg starts part-way: from the convoy's field with its counters.
Leg FirstLeg(const HintPosition& p, Arrow arrow) {
  GameState scratch;
  scratch.map = p.map;
  scratch.map.cell(p.convoyX, p.convoyY).arrow = arrow;
  scratch.convoyX = p.convoyX, scratch.convoyY = p.convoyY;
  scratch.health = p.health;
  scratch.timeLeft = kScratchTime;
  scratch.tickCount = p.tickCount, scratch.moveDue = p.moveDue;
  return RunLeg(scratch);
}

// A search state is a field and the health the convoy arrives with; it is
// reached at a time, with a count of laid arrows the route changes.
struct Reached {
  int time = -1;  // -1: not reached
  int changes = 0;
  int from = -1;           // the state before, -1 for the convoy's own field
  Arrow arrow = kNoArrow;  // laid on the field before
};

struct Open {
  int time, changes, health, field;
  bool operator>(const Open& o) const {
    return std::tie(time, changes, o.health, field) > std::tie(o.time, o.changes, health, o.field);
  }
};

class Search {
 public:
  explicit Search(const HintPosition& p)
      : p_(p),
        healthStates_(std::clamp<int>(p.health, 0, kMaxHealth) + 1),
        reached_(static_cast<size_t>(kFields * healthStates_)) {}

  HintMark Run() {
    HintMark mark;
    if (p_.health <= 0 || p_.timeLeft <= 0) return mark;  // the game is over
    if (p_.map.cell(p_.convoyX, p_.convoyY).object == kFort) return mark;
    const LegTable legs = MeasureLegs(p_.map);
    const Arrow laidHere = p_.map.cell(p_.convoyX, p_.convoyY).arrow;
    for (Arrow arrow : kArrows)
      Offer(FirstLeg(p_, arrow), p_.health, 0, 0, -1, arrow, arrow != laidHere);
    std::vector<bool> done(reached_.size(), false);
    while (!open_.empty()) {
      const Open node = open_.top();
      open_.pop();
      const int index = node.field * healthStates_ + node.health;
      if (done[static_cast<size_t>(index)]) continue;
      done[static_cast<size_t>(index)] = true;
      if (p_.map.cells[static_cast<size_t>(node.field)].object == kFort) {
        // The fastest arrival: a win only if the time lasts until then.
        if (node.time >= p_.timeLeft) break;
        return Trace(index);
      }
      for (size_t a = 0; a < kArrows.size(); ++a) {
        const Arrow laid = p_.map.cells[static_cast<size_t>(node.field)].arrow;
        Offer(legs[static_cast<size_t>(node.field)][a], node.health, node.time, node.changes, index,
              kArrows[a], kArrows[a] != laid);
      }
    }
    mark.verdict = HintVerdict::kLostCause;
    return mark;
  }

 private:
  void Offer(const Leg& leg, int health, int time, int changes, int from, Arrow arrow,
             bool changed) {
    const int healthAfter = health - leg.damage;
    if (!leg.moves || healthAfter <= 0) return;
    const int next = leg.target * healthStates_ + std::min(healthAfter, healthStates_ - 1);
    const Reached offer{time + leg.ticks, changes + (changed ? 1 : 0), from, arrow};
    Reached& best = reached_[static_cast<size_t>(next)];
    if (best.time >= 0 && std::tie(best.time, best.changes) <= std::tie(offer.time, offer.changes))
      return;
    best = offer;
    open_.push({offer.time, offer.changes, std::min(healthAfter, healthStates_ - 1), leg.target});
  }

  // Walks the route back to the convoy's field and names its first arrow
  // that does not lie yet.
  HintMark Trace(int goal) const {
    std::vector<std::pair<int, Arrow>> route;  // field left, arrow needed there
    for (int index = goal; index >= 0;) {
      const Reached& r = reached_[static_cast<size_t>(index)];
      const int field = r.from >= 0 ? r.from / healthStates_ : FieldOf(p_.convoyX, p_.convoyY);
      route.emplace_back(field, r.arrow);
      index = r.from;
    }
    std::reverse(route.begin(), route.end());
    HintMark mark;
    mark.verdict = HintVerdict::kAllLaid;
    for (const auto& [field, arrow] : route) {
      if (p_.map.cells[static_cast<size_t>(field)].arrow == arrow) continue;
      mark = {HintVerdict::kLayArrow, field / kMapSize, field % kMapSize, arrow, 0};
      break;
    }
    return mark;
  }

  const HintPosition& p_;
  const int healthStates_;
  std::vector<Reached> reached_;
  std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open_;
};

// FNV-1a over everything the search reads.
uint64_t Digest(const HintPosition& p) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](int64_t value) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<uint8_t>(value >> (8 * i));
      h *= 1099511628211ull;
    }
  };
  for (const MapCell& c : p.map.cells)
    mix(CodeByte(c.terrain) | CodeByte(c.object) << 8 | CodeByte(c.arrow) << 16 | c.threat << 24);
  for (int64_t v : {int64_t{p.convoyX}, int64_t{p.convoyY}, int64_t{p.timeLeft},
                    int64_t{p.tickCount}, int64_t{p.moveDue}, int64_t{p.health}})
    mix(v);
  return h;
}

}  // namespace

HintPosition CurrentPosition(GameState& s) {
  const std::lock_guard<std::mutex> lock(s.clockLock);
  return {s.map, s.convoyX, s.convoyY, s.timeLeft, s.tickCount, s.moveDue, s.health};
}

HintMark FindHint(const HintPosition& position) {
  return Search(position).Run();
}

void UpdateHint(GameState& s) {
  if (s.hintFrames <= 0) {
    s.hint = {};
    return;
  }
  const HintPosition position = CurrentPosition(s);
  const uint64_t basis = Digest(position);
  if (s.hint.verdict != HintVerdict::kNone && s.hint.basis == basis) return;
  s.hint = FindHint(position);
  s.hint.basis = basis;
  s.hintUsed = 1;
}

}  // namespace kolvane
