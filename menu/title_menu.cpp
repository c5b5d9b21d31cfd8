#include "menu/title_menu.h"

#include <array>

#include "assets/catalogue.h"
#include "core/codes.h"
#include "menu/play_on.h"
#include "platform/files/data_paths.h"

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

void DrawMenu(const TitleMenuParts& menu) {
  Canvas& canvas = menu.canvas;
  canvas.BlitSprite(kMenuBackgroundSprite, 0, 0);
  canvas.BeginQuads();
  canvas.DrawQuad(kMenuFrameQuad, 200, 100, kMenuFrameAlpha);
  canvas.EndQuads();
  for (const MenuButton& button : kMenuButtons)
    canvas.BlitSprite(button.sprite, button.x, button.y);
  canvas.BlitSprite(kMenuPointerSprite, menu.input.PointerX(), menu.input.PointerY());
}

bool ButtonFires(const TitleMenuParts& menu, const MenuButton& button) {
  if (menu.level.state.menuEvent != kLeftButtonDown) return false;
  return menu.canvas.SpritesOverlap(button.sprite, button.x, button.y, kMenuPointerSprite,
                                    menu.input.PointerX(), menu.input.PointerY());
}

// Returns true when a level was loaded and the menu is to be left at once.
bool ChooseLevel(const TitleMenuParts& menu) {
  GameState& s = menu.level.state;
  const std::string offered = FirstLevelToOffer(menu.progressFolder, LevelsFolder());
  s.levelPath = menu.dialog.AskOpenFile(kDialogTitle, offered, kDialogFilter, 0);
  if (s.levelPath.empty()) return false;
  StartLevel(menu.level, s.levelPath);
  return true;
}

// The first button that fires ends the tests for this frame.
bool TestButtons(const TitleMenuParts& menu, MenuVisit& visit) {
  for (const MenuButton& button : kMenuButtons) {
    if (!ButtonFires(menu, button)) continue;
    menu.sound.PlaySound(SoundId::kMenuClick);
    switch (button.action) {
      case ButtonAction::kNewGame:
        return ChooseLevel(menu);
      case ButtonAction::kHelp:
        visit.helpShown = true;
        break;
      case ButtonAction::kCredits:
        visit.creditsShown = true;
        break;
      case ButtonAction::kQuit:
        menu.frames.Shutdown();
    }
    return false;
  }
  return false;
}

// Panels lie over the buttons and the pointer; a right click closes them from
// the next frame on, so the frame that takes it still shows them.
void DrawPanels(const TitleMenuParts& menu, MenuVisit& visit) {
  Canvas& canvas = menu.canvas;
  const WindowEvent event = menu.level.state.menuEvent;
  if (visit.helpShown) {
    canvas.BlitSprite(kHelpSprite, kHelpX, kHelpY);
    if (event == kRightButtonDown) visit.helpShown = false;
  }
  if (visit.creditsShown) {
    canvas.BlitSprite(kCreditsSprite, kCreditsX, kCreditsY);
    if (event == kRightButtonDown) visit.creditsShown = false;
  }
}

// Once a level was played, R loads it again and N the next one, and the
// menu is left at once, as after a level chosen in the dialog.
bool TestPlayOnKeys(const TitleMenuParts& menu) {
  const PlayOnKey key = ReadPlayOnKey(menu.level.state, menu.input);
  switch (key) {
    case PlayOnKey::kAgain:
      return PlayAgain(menu.level, /*keepArrows=*/true);
    case PlayOnKey::kAgainWithoutArrows:
      return PlayAgain(menu.level, /*keepArrows=*/false);
    case PlayOnKey::kNext:
      return PlayNext(menu.level);
    case PlayOnKey::kNone:
      return false;
  }
  return false;
}

}  // namespace

void RunTitleMenu(const TitleMenuParts& menu) {
  GameState& s = menu.level.state;
  MenuVisit visit;
  for (;;) {
    s.menuEvent = menu.frames.PollWindowEvent();
    menu.canvas.ClearFrame(kBlack);
    menu.frames.ExamineKeys();
    DrawMenu(menu);
    if (TestButtons(menu, visit)) return;  // a level was loaded: no further menu frame
    if (TestPlayOnKeys(menu)) return;
    DrawPanels(menu, visit);
    menu.frames.PresentFrame();
    menu.frames.Sleep(kMenuSleepMs);
    if (s.menuEvent == kCloseRequest) menu.frames.Shutdown();
    if (menu.input.KeyHeld(kKeyE)) return;
  }
}

}  // namespace kolvane
