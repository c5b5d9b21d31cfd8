// How hard a level is, in figures a player feels, all found with the game's
// own rules (the step table of level_solver.h): how many ways win, how many
// of the quick ways are traps, the seconds and the health to spare, the
// fields no win can avoid, the turns and the arrows a win needs. Also
// whether anything that matters lies where the status panel hides it. The
// tool's check and generate commands and the level tests use these.
//
// A route is a sequence of fields from the Start to a Fort, each the
// neighbour of the one before, that the convoy can enter (no water, no
// cannon, not off the map), none twice. It is laid with one arrow on every
// field but the fort, all before unpausing. A way that passes a field twice
// needs an arrow turned on the way; it is never faster, healthier, shorter
// or less turning than the route without the loop, so it is not counted.
// A route wins when the convoy reaches the fort with health left before the
// time runs out.
#pragma once

#include <cstdint>
#include <ostream>

#include "core/game_state.h"
#include "tools/kolvane-map/level_solver.h"

namespace kolvane {

// Route counting stops here; the count is then shown as a lower bound. The
// work limit bounds the search on maps whose routes are few but whose dead
// ends are many: together they keep both counts well under a second.
inline constexpr int64_t kRouteCap = 1'000'000;
inline constexpr int64_t kRouteSearchSteps = 30'000'000;

// Two counts, each from a search of its own: the fast routes with the fire
// not counted, and the winning ones, whose search leaves a route as soon as
// the convoy dies on it. Each stops at the cap or the work limit, and is then
// a lower bound.
struct RouteCount {
  int64_t fast = 0;     // routes that reach the fort in time, fire not counted
  int64_t winning = 0;  // routes the convoy survives to the fort in time
  bool fastCapped = false;
  bool winningCapped = false;
};

// Counts the routes from `from` with `health` that reach a fort in fewer
// than timeLimit seconds, and those that also survive the fire.
RouteCount CountRoutes(const StepTable& table, const MapGrid& map, int from, int health,
                       int timeLimit, int64_t cap = kRouteCap,
                       int64_t searchSteps = kRouteSearchSteps);

struct LevelMeasures {
  Solution solution;  // the fastest win, as SolveLevel finds it
  int timeLimit = 0;  // the level's time limit in seconds
  RouteCount routes;
  int trapPercent = 0;       // share of the fast routes that die to fire, rounded down
  bool trapAtLeast = false;  // the fast routes were too many to count: a lower bound
  bool trapKnown = false;    // false when even the winning routes were too many
  int slack = 0;             // seconds left on the clock at the fastest win
  int bestHealth = 0;        // the most health any win within the limit keeps
  int forcedFields = 0;      // fields on every winning route, start and fort not counted
  int turns = 0;             // the fewest changes of direction any winning route makes
  int effort = 0;            // the fewest arrows any winning route lays
  // What a player who ignores the cannons tries first: the route with the
  // fewest fields, and the fastest route with fire not counted. False when
  // no route of that length (or time) wins.
  bool fewestFieldsWins = false;
  bool fastestIgnoringFireWins = false;
  bool startHidden = false;
  bool fortHidden = false;
  bool routeHidden = false;  // a field of the fastest route, start and fort included
};

// Whether the status panel covers at least half of field (x, y) in the view
// the game opens with, or in the view scrolled down to the map's bottom edge:
// columns 0..3 of rows 9..11 and of rows 14..16.
bool HiddenByStatusPanel(int x, int y);

// All the measures of the level in state as LoadLevel left it. A routeCap
// of 0 skips the route counts (routes and trap stay 0, trapKnown false):
// the generator looks at the quicker measures first.
LevelMeasures MeasureLevel(const GameState& state, int64_t routeCap = kRouteCap,
                           int64_t routeSteps = kRouteSearchSteps);

// The measures line check and generate print:
//   routes 708, trap 95 %, slack 6 s, best health 3, forced 12, turns 5, effort 20
// with "routes ≥N" and "trap ≥P %" where a count stopped at its cap, and
// "trap ?" when both did.
void PrintMeasures(const LevelMeasures& measures, std::ostream& out);
void WarnAboutStatusPanel(const LevelMeasures& measures, std::ostream& err);

}  // namespace kolvane
