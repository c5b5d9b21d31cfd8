// The real game in a private X server, driven as a player drives it: the
// pointer and the keys through xdotool (XTEST, so the game gets real input
// events), the open-file dialog by typing into it, and a close request as a
// window manager sends it. Screen checks poll against a deadline, so the
// tests wait only as long as the game needs.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/desktop_rig.h"
#include "tests/e2e/processes.h"
#include "tests/e2e/x_display.h"
#include "tests/support/scripted_game.h"

namespace kolvane::e2e {

inline constexpr int kScreenWidth = 800, kScreenHeight = 600;
inline constexpr double kWindowSeconds = 20;  // start-up, loading screen included
inline constexpr double kStepSeconds = 10;    // any one reaction of the game

// How a session starts the game, beyond the bare defaults.
struct SessionOptions {
  std::vector<std::string> launcher;       // put before the game (e.g. dbus-run-session --)
  std::map<std::string, std::string> env;  // added to, or replacing, the session's own
  std::function<void(const std::string& home)> fillHome;  // runs before the game starts
  std::string game;       // the game's executable; empty: the one just built
  std::string resources;  // X resources loaded before the game starts ("Xft.dpi: 192")
  // Started on the session's X server before the game.
  WindowManager windowManager = WindowManager::kNone;
};

class GameSession {
 public:
  GameSession() : GameSession(SessionOptions{}) {}
  explicit GameSession(const SessionOptions& options);
  ~GameSession();

  // Waits for the game window and gives it the focus. False with the reason
  // when there is none.
  bool Start(std::string& why);

  // Input, in the game's screen coordinates.
  void Focus();
  void FocusOn(XWindowId window);
  void MoveTo(int x, int y);
  void Click(int x, int y, int button = 1);
  // Held until a frame of the game has read it down, then released. The game
  // acts on a key when it sees it released, so a shorter press could be
  // missed. For a screen that stands still while the key is down (the game
  // paused, or a menu): the sign that a frame has read the key is the game's
  // own pointer moving with a nudge of the mouse made after the key press.
  void Key(const std::string& name);
  // A key held down until KeyUp, for keys that act while held (Tab).
  void KeyDown(const std::string& name);
  void KeyUp(const std::string& name);
  void TypeText(const std::string& text);

  // The game's screen as shown now.
  std::optional<Screenshot> Shot();
  // Polls until check holds for a screenshot; the last one stays in lastShot.
  bool WaitFor(const std::function<bool(const Screenshot&)>& check, double seconds = kStepSeconds);
  bool WaitForPixel(int x, int y, Rgb8 colour, double seconds = kStepSeconds);
  // Polls until the picture has stayed the same for `still` seconds; false
  // at the deadline. The still picture stays in lastShot.
  bool WaitStill(double still, double seconds = kStepSeconds);
  // Watches the picture for `seconds`: true when it never differed from
  // `reference`. The last shot stays in lastShot.
  bool StillFor(const Screenshot& reference, double seconds);
  std::optional<Screenshot> lastShot;

  // The dialog's picture as shown now.
  std::optional<Screenshot> DialogShot(XWindowId dialog);
  // Polls until the dialog's picture differs from `before` and then stays
  // the same from one poll to the next: the dialog has taken the last input
  // and drawn the result. False at the deadline.
  bool WaitDialogSettled(XWindowId dialog, const std::optional<Screenshot>& before,
                         double seconds = kStepSeconds);
  // Polls until the X server gives the window the input focus.
  bool WaitFocusOn(XWindowId window, double seconds = kStepSeconds);

  // The open-file dialog: waits for it, types the path into its location
  // entry and confirms; or cancels it with Escape.
  bool AnswerDialog(const std::string& path);
  bool CancelDialog();
  // Gives the dialog the focus and presses keys there ("alt+z").
  bool PressInDialog(const std::string& keys);
  std::optional<XWindowId> WaitForDialog();
  bool DialogOpen();
  // Waits until the dialog is gone, then gives the game window the focus.
  bool WaitDialogClosed();

  void SendCloseRequest();
  // Ends the X server under the running game, the test's own connection to
  // it closed first. Nothing but WaitExit and Log works afterwards.
  void LoseDisplay();
  std::optional<int> WaitExit(double seconds = kStepSeconds);
  // Sends the signal to the game process (the launcher's, if one is used).
  void Signal(int signal);
  // The game process (the launcher's, if one is used).
  pid_t pid() const;
  // The X display the game is on (":N").
  const std::string& display() const { return server_.display(); }
  // Where the game's screen lies on the root window.
  bool ScreenOrigin(int& x, int& y);
  std::string Log() const;
  // Leaves the last screenshot and the game's output in the build tree,
  // named after the test, for looking at a failure.
  void SaveArtifacts(const std::string& name) const;

  XClient& x() { return *client_; }
  XWindowId window() const { return window_; }
  const testing::TempDir& temp() const { return temp_; }
  // A folder for level fixtures that the tests type into the dialog. It lies
  // in the build tree, away from the busy temporary folder: the dialog
  // completes typed paths and would watch whatever the folder holds.
  const std::filesystem::path& work() const { return work_; }
  std::string WorkFile(const std::string& name) const { return (work_ / name).string(); }
  std::string home() const { return temp_.File("home"); }
  // The one folder the game may write in HOME: the player's record of won
  // levels, $XDG_DATA_HOME/kolvane, with the folders above it.
  std::string progressFolder() const { return home() + "/.local/share/kolvane"; }
  // Whether path (under home()) is that folder, a file in it, or a folder
  // above it that making it needed.
  bool InProgressFolder(const std::filesystem::path& path) const;

 private:
  testing::TempDir temp_;  // the game's log and its HOME
  std::filesystem::path work_;
  XServer server_;
  std::unique_ptr<Child> manager_;
  std::unique_ptr<XClient> client_;
  std::unique_ptr<Child> game_;
  XWindowId window_ = 0;
  std::string managerWhy_;
  int originX_ = 0, originY_ = 0;
  void Xdotool(const std::vector<std::string>& args);
  // Finds the game window again when the one known has gone.
  bool Locate();
};

}  // namespace kolvane::e2e
