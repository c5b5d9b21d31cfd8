#include "menu/title_menu.h"

#include <array>

#include "assets/catalogue.h"
#include "core/codes.h"
#include "menu/play_on.h"
#include "platform/files/data_paths.h"
#include "platform/shutdown.h"

namespace kolvane {

namespace {

enum class ButtonAction { kNewGame, kHelp, kCredits, kQuit };

struct MenuButton {
  SpriteId sprite;
  int x, y;
  ButtonAction action;
};

// In the order they are drawn and tested.
constexpr std::array<MenuButton, 4> kMenuButtons{{
    {kNewGameButton, 300, 150, ButtonAction::kNewGame},
    {kHelpButton, 300, 270, ButtonAction::kHelp},
    {kCreditsButton, 300, 330, ButtonAction::kCredits},
    {kQuitButton, 300, 400, ButtonAction::kQuit},
}};

constexpr int kMenuFrameAlpha = 200;
constexpr int kHelpX = 100, kHelpY = 160;
constexpr int kCreditsX = 300, kCreditsY = 90;
constexpr int kMenuSleepMs = 2;

constexpr const char* kDialogTitle = "Level öffnen";
constexpr const char* kDialogFilter = "Maps (*.map)|*.map";

struct MenuVisit {
  bool helpShown = false;
  bool creditsShown = false;
};

void DrawMenu(Game& game) {
  Canvas& canvas = game.pf.canvas();
  canvas.BlitSprite(kMenuBackgroundSprite, 0, 0);
  canvas.BeginQuads();
  canvas.DrawQuad(kMenuFrameQuad, 200, 100, kMenuFrameAlpha);
  canvas.EndQuads();
  for (const MenuButton& button : kMenuButtons)
    canvas.BlitSprite(button.sprite, button.x, button.y);
  canvas.BlitSprite(kMenuPointerSprite, game.pf.PointerX(), game.pf.PointerY());
}

bool ButtonFires(Game& game, const MenuButton& button) {
  if (game.state.menuEvent != kLeftButtonDown) return false;
  return game.pf.canvas().SpritesOverlap(button.sprite, button.x, button.y, kMenuPointerSprite,
                                         game.pf.PointerX(), game.pf.PointerY());
}

// Returns true when a level was loaded and the menu is to be left at once.
bool ChooseLevel(Game& game) {
  const std::string offered = FirstLevelToOffer(game, LevelsFolder());
  game.state.levelPath = game.pf.AskOpenFile(kDialogTitle, offered, kDialogFilter, 0);
  if (game.state.levelPath.empty()) return false;
  StartLevel(game, game.state.levelPath);
  return true;
}

// The first button that fires ends the tests for this frame.
bool TestButtons(Game& game, MenuVisit& visit) {
  for (const MenuButton& button : kMenuButtons) {
    if (!ButtonFires(game, button)) continue;
    switch (button.action) {
      case ButtonAction::kNewGame:
        return ChooseLevel(game);
      case ButtonAction::kHelp:
        visit.helpShown = true;
        break;
      case ButtonAction::kCredits:
        visit.creditsShown = true;
        break;
      case ButtonAction::kQuit:
        Shutdown(game.pf);
    }
    return false;
  }
  return false;
}

// Panels lie over the buttons and the pointer; a right click closes them from
// the next frame on, so the frame that takes it still shows them.
void DrawPanels(Game& game, MenuVisit& visit) {
  Canvas& canvas = game.pf.canvas();
  if (visit.helpShown) {
    canvas.BlitSprite(kHelpSprite, kHelpX, kHelpY);
    if (game.state.menuEvent == kRightButtonDown) visit.helpShown = false;
  }
  if (visit.creditsShown) {
    canvas.BlitSprite(kCreditsSprite, kCreditsX, kCreditsY);
    if (game.state.menuEvent == kRightButtonDown) visit.creditsShown = false;
  }
}

// Once a level was played, R loads it again and N the next one, and the
// menu is left at once, as after a level chosen in the dialog.
bool TestPlayOnKeys(Game& game) {
  const PlayOnKey key = ReadPlayOnKey(game);
  switch (key) {
    case PlayOnKey::kAgain:
      return PlayAgain(game, /*keepArrows=*/true);
    case PlayOnKey::kAgainWithoutArrows:
      return PlayAgain(game, /*keepArrows=*/false);
    case PlayOnKey::kNext:
      return PlayNext(game);
    case PlayOnKey::kNone:
      return false;
  }
  return false;
}

}  // namespace

void RunTitleMenu(Game& game) {
  MenuVisit visit;
  for (;;) {
    game.state.menuEvent = game.pf.PollWindowEvent();
    game.pf.canvas().ClearFrame(kBlack);
    game.pf.ExamineKeys();
    DrawMenu(game);
    if (TestButtons(game, visit)) return;  // a level was loaded: no further menu frame
    if (TestPlayOnKeys(game)) return;
    DrawPanels(game, visit);
    game.pf.PresentFrame();
    game.pf.Sleep(kMenuSleepMs);
    if (game.state.menuEvent == kCloseRequest) Shutdown(game.pf);
    if (game.pf.KeyHeld(kKeyE)) return;
  }
}

}  // namespace kolvane
