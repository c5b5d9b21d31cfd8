// How hard a level is, in figures a level maker can compare: the time to
// spare over the fastest win, the health it leaves, the arrows and clicks it
// takes, and the tempting wrong ways beside it. Also whether anything that
// matters lies where the status panel hides it. The tool's check and
// generate commands and the level tests use these.
#pragma once

#include <ostream>

#include "core/game_state.h"
#include "tools/kolvane-map/level_solver.h"

namespace kolvane {

struct LevelMeasures {
  Solution solution;  // the fastest win, as SolveLevel finds it
  int timeLimit = 0;  // the level's time limit in seconds
  double spare = 0;   // (time limit - fastest win) / fastest win
  int arrows = 0;     // arrows the fastest win lays
  int clicks = 0;     // left clicks that lay them on empty fields
  int wrongWays = 0;  // tempting wrong ways, see CountWrongWays
  bool startHidden = false;
  bool fortHidden = false;
  bool routeHidden = false;  // a field of the fastest route, start and fort included
};

// Whether the status panel covers at least half of field (x, y) in the view
// the game opens with, or in the view scrolled down to the map's bottom edge:
// columns 0..3 of rows 9..11 and of rows 14..16.
bool HiddenByStatusPanel(int x, int y);

// Left clicks that turn an empty field's arrow to `arrow` (up 1 ... left 4).
int ClicksFor(Arrow arrow);

// Tempting wrong ways of a winnable level: turns off the fastest route. On
// each field of the route but the fort, every other arrow that moves the
// convoy onto a field off the route so far is a turn; it is tempting when the
// fort looks at least as near that way as along the route, counted in fields
// the convoy can enter (forest and fire not counted); it is wrong when from
// there no way wins any more: each is fatal or reaches the fort too late for
// the time limit (the fields already passed cannot be entered again, as their
// arrows lie). The count is the number of tempting wrong turns.
int CountWrongWays(const GameState& state, const StepTable& table, const Route& route);

// All the measures of the level in state as LoadLevel left it.
LevelMeasures MeasureLevel(const GameState& state);

// The lines check prints: the measures to out, the panel warnings to err.
void PrintMeasures(const LevelMeasures& measures, std::ostream& out);
void WarnAboutStatusPanel(const LevelMeasures& measures, std::ostream& err);

}  // namespace kolvane
