#include "tools/kolvane-map/level_measures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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
constexpr int kUnreached = std::numeric_limits<int>::max();
constexpr std::array<Arrow, 4> kArrows{kArrowUp, kArrowRight, kArrowDown, kArrowLeft};

int Overlap(int a0, int a1, int b0, int b1) {
  return std::max(0, std::min(a1, b1) - std::max(a0, b0));
}

// Fields from each field to the fort along the ways the convoy can take, by
// a breadth-first search backwards from the fort; kUnreached where none leads.
std::vector<int> FieldsToFort(const StepTable& table, const MapGrid& map) {
  std::vector<int> distance(kFieldCount, kUnreached);
  std::vector<int> todo;
  for (int field = 0; field < kFieldCount; ++field) {
    if (map.cells[static_cast<size_t>(field)].object != kFort) continue;
    distance[static_cast<size_t>(field)] = 0;
    todo.push_back(field);
  }
  for (size_t next = 0; next < todo.size(); ++next) {
    const int field = todo[next];
    const int x = field / kMapSize, y = field % kMapSize;
    // The four neighbours that could step onto this field.
    const std::array<std::array<int, 3>, 4> from{{{x, y + 1, CodeByte(kArrowUp)},
                                                  {x - 1, y, CodeByte(kArrowRight)},
                                                  {x, y - 1, CodeByte(kArrowDown)},
                                                  {x + 1, y, CodeByte(kArrowLeft)}}};
    for (const auto& [fx, fy, arrow] : from) {
      if (!map.Contains(fx, fy)) continue;
      const int source = FieldIndex(fx, fy);
      if (distance[static_cast<size_t>(source)] != kUnreached) continue;
      if (!table.at(source, static_cast<Arrow>(arrow)).moves) continue;
      distance[static_cast<size_t>(source)] = distance[static_cast<size_t>(field)] + 1;
      todo.push_back(source);
    }
  }
  return distance;
}

}  // namespace

bool HiddenByStatusPanel(int x, int y) {
  const int half = kFieldPixels * kFieldPixels / 2;
  for (const auto& [scrollX, scrollY] : kPanelViews) {
    const int left = x * kFieldPixels - scrollX, top = y * kFieldPixels - scrollY;
    const int covered =
        Overlap(left, left + kFieldPixels, kStatusPanelX, kStatusPanelX + kStatusPanelWidth) *
        Overlap(top, top + kFieldPixels, kStatusPanelY, kStatusPanelY + kStatusPanelHeight);
    if (covered >= half) return true;
  }
  return false;
}

int ClicksFor(Arrow arrow) {
  return CodeByte(arrow);  // none -> up -> right -> down -> left, one click each
}

int CountWrongWays(const GameState& state, const StepTable& table, const Route& route) {
  const std::vector<int> toFort = FieldsToFort(table, state.map);
  const int steps = static_cast<int>(route.arrows.size());
  FieldSet passed;
  int time = 0, health = state.health, wrong = 0;
  for (int i = 0; i < steps; ++i) {
    const int field = route.fields[static_cast<size_t>(i)];
    const Arrow taken = route.arrows[static_cast<size_t>(i)];
    passed.set(static_cast<size_t>(field));
    for (Arrow arrow : kArrows) {
      if (arrow == taken) continue;
      const StepTable::Entry& turn = table.at(field, arrow);
      if (!turn.moves) continue;
      const int target = FieldAfter(field, arrow);
      if (passed.test(static_cast<size_t>(target))) continue;
      const int looks = toFort[static_cast<size_t>(target)];
      if (looks == kUnreached || looks + 1 > steps - i) continue;
      const int healthThere = health - turn.damage;
      const Route onward = FastestRoute(table, state.map, target, healthThere, passed);
      const bool wins =
          healthThere > 0 && onward.found && time + turn.ticks + onward.seconds < state.timeLeft;
      wrong += wins ? 0 : 1;
    }
    const StepTable::Entry& step = table.at(field, taken);
    time += step.ticks;
    health -= step.damage;
  }
  return wrong;
}

LevelMeasures MeasureLevel(const GameState& state) {
  LevelMeasures m;
  m.timeLimit = state.timeLeft;
  m.solution = SolveLevel(state);
  m.startHidden = HiddenByStatusPanel(state.convoyX, state.convoyY);
  for (int field = 0; field < kFieldCount; ++field)
    if (state.map.cells[static_cast<size_t>(field)].object == kFort &&
        HiddenByStatusPanel(field / kMapSize, field % kMapSize))
      m.fortHidden = true;
  if (!m.solution.winnable) return m;
  const Route& route = m.solution.route;
  m.spare = static_cast<double>(m.timeLimit - m.solution.seconds) / m.solution.seconds;
  m.arrows = static_cast<int>(route.arrows.size());
  for (Arrow arrow : route.arrows) m.clicks += ClicksFor(arrow);
  for (int field : route.fields)
    m.routeHidden = m.routeHidden || HiddenByStatusPanel(field / kMapSize, field % kMapSize);
  m.wrongWays = CountWrongWays(state, MeasureSteps(state.map), route);
  return m;
}

void PrintMeasures(const LevelMeasures& m, std::ostream& out) {
  out << "spare " << std::lround(100 * m.spare) << " %, arrows " << m.arrows << ", clicks "
      << m.clicks << ", wrong ways " << m.wrongWays << "\n";
}

void WarnAboutStatusPanel(const LevelMeasures& m, std::ostream& err) {
  if (m.startHidden) err << "kolvane-map: warning: the Start lies under the status panel\n";
  if (m.fortHidden) err << "kolvane-map: warning: the Fort lies under the status panel\n";
  if (m.routeHidden) err << "kolvane-map: warning: the fastest route runs under the status panel\n";
}

}  // namespace kolvane
