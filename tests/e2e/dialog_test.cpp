// The open-file dialog on a real X server: a HOME full of the player's files
// stays byte for byte as it was after a level is chosen (also with a session
// bus), the dialog lies over the game window and is transient for it, its
// texts are German in any locale, the game answers the window manager's
// pings meanwhile, a termination signal or a close request ends both, and a
// dialog that dies counts as no file chosen.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialog/dialog_launch.h"
#include "platform/dialog/level_preview_model.h"
#include "platform/dialog/random_maps.h"
#include "platform/host/dialog_process.h"
#include "tests/e2e/game_screens.h"
#include "tests/e2e/game_session.h"
#include "tests/e2e/session_test.h"

namespace kolvane::e2e {
namespace {

namespace fs = std::filesystem;

// A player's HOME as desktops leave it: another program's recently-used
// list, a dconf database, GTK settings and bookmarks, a cache folder.
void FillHome(const std::string& home) {
  const fs::path root(home);
  WriteText(root / ".local/share/recently-used.xbel",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/"
            "desktop-bookmarks\" xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-"
            "info\">\n  <bookmark href=\"file:///home/spieler/Briefe/brief.odt\" added=\"2026-"
            "11-02T10:00:00Z\" modified=\"2026-11-02T10:00:00Z\" visited=\"2026-11-02T10:00:"
            "00Z\">\n    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type "
            "type=\"application/vnd.oasis.opendocument.text\"/><bookmark:applications>"
            "<bookmark:application name=\"Textverarbeitung\" exec=\"&apos;writer %u&apos;\" "
            "modified=\"2026-11-02T10:00:00Z\" count=\"1\"/></bookmark:applications></metadata>"
            "</info>\n  </bookmark>\n</xbel>\n");
  // A real dconf database with the player's own file chooser settings, as
  // the desktop's settings service writes it; where the tools are missing
  // (no session bus to be had) there is none.
  RunTool({"dbus-run-session", "--", "gsettings", "set", "org.gtk.Settings.FileChooser",
           "show-hidden", "true"},
          {{"HOME", home},
           {"XDG_CONFIG_HOME", home + "/.config"},
           {"XDG_RUNTIME_DIR", home + "/.cache"},
           {"GSETTINGS_BACKEND", "dconf"}});
  WriteText(root / ".config/gtk-3.0/settings.ini",
            "[Settings]\ngtk-recent-files-enabled=true\ngtk-theme-name=Adwaita\n");
  WriteText(root / ".config/gtk-3.0/bookmarks", "file:///home/spieler/Karten Karten\n");
  fs::create_directories(root / ".cache");
}

bool Inside(int x, int y, int w, int h, int outerX, int outerY, int outerW, int outerH) {
  return x >= outerX && y >= outerY && x + w <= outerX + outerW && y + h <= outerY + outerH;
}

class DialogSession : public SessionTest {
 protected:
  // "Neues Spiel" and the dialog's window.
  XWindowId OpenDialog() {
    game->Click(kNewGameX, kNewGameY);
    const auto dialog = game->WaitForDialog();
    EXPECT_TRUE(dialog.has_value()) << "no dialog. " << game->Log();
    return dialog.value_or(0);
  }
};

struct DesktopCase {
  const char* name;
  std::vector<std::string> launcher;
  std::map<std::string, std::string> env;
  std::string resources = {};  // X resources of the display
  friend void PrintTo(const DesktopCase& c, std::ostream* out) { *out << c.name; }
};

class ChoosingALevel : public DialogSession, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(ChoosingALevel, LeavesHomeAsItWasWithTheDialogOverTheGame) {
  const DesktopCase& desktop = GetParam();
  if (!desktop.launcher.empty() && RunTool({"sh", "-c", "command -v " + desktop.launcher[0]}, {}))
    GTEST_SKIP() << desktop.launcher[0] << " is not installed";
  HomeSnapshot before;
  SessionOptions options;
  options.launcher = desktop.launcher;
  options.env = desktop.env;
  options.resources = desktop.resources;
  options.fillHome = [&before](const std::string& home) {
    FillHome(home);
    before = Snapshot(home);
  };
  ASSERT_NO_FATAL_FAILURE(StartGame(options));
  if (!desktop.launcher.empty()) {
    ASSERT_EQ(before.count(".config/dconf/user"), 1u) << "no dconf database to guard";
  }

  const XWindowId dialog = OpenDialog();
  ASSERT_NE(dialog, 0u);
  // On the game's own X server (the title was found there), transient for
  // the game window and lying within it.
  EXPECT_EQ(game->x().TransientFor(dialog), game->window()) << "not transient for the game";
  int gx = 0, gy = 0, gw = 0, gh = 0, dx = 0, dy = 0, dw = 0, dh = 0;
  ASSERT_TRUE(game->x().WindowRect(game->window(), gx, gy, gw, gh));
  ASSERT_TRUE(game->x().WindowRect(dialog, dx, dy, dw, dh));
  EXPECT_TRUE(Inside(dx, dy, dw, dh, gx, gy, gw, gh))
      << "dialog " << dw << " x " << dh << " at (" << dx << ", " << dy << "), game " << gw << " x "
      << gh << " at (" << gx << ", " << gy << ")";

  const std::string level = fs::absolute("levels/level1.map").string();
  ASSERT_TRUE(game->AnswerDialog(level)) << "the dialog did not take " << level;
  ASSERT_TRUE(game->WaitFor([](const Screenshot& s) { return PlayfieldShown(s) && Paused(s); }))
      << "no paused game after choosing " << level;
  game->SendCloseRequest();
  const auto status = game->WaitExit();
  ASSERT_TRUE(status.has_value()) << "the game did not end";
  EXPECT_EQ(*status, 0) << game->Log();

  ExpectHomeKept(before, Snapshot(game->home()), [](const std::string&) { return false; });
  EXPECT_EQ(game->Log().find("CRITICAL"), std::string::npos) << game->Log();
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ChoosingALevel,
    ::testing::Values(DesktopCase{"BareServer", {}, {}},
                      DesktopCase{"SessionBus", {"dbus-run-session", "--"}, {}},
                      // A Wayland address beside DISPLAY must not draw the
                      // dialog off to Wayland while the game is on X.
                      DesktopCase{
                          "WaylandAddressBesideX",
                          {},
                          {{"WAYLAND_DISPLAY", "wayland-kolvane-test"}, {"LANG", "C.UTF-8"}}},
                      // Scale settings that would make GTK abort or
                      // open a dialog far larger than the screen.
                      DesktopCase{"HugeGdkScale", {}, {{"GDK_SCALE", "999999"}}},
                      DesktopCase{"NegativeGdkScale", {}, {{"GDK_SCALE", "-1"}}},
                      DesktopCase{"HugeDpiScale", {}, {{"GDK_DPI_SCALE", "1e308"}}},
                      DesktopCase{"HugeXftDpi", {}, {}, "Xft.dpi: 99999\n"}),
    [](const ::testing::TestParamInfo<DesktopCase>& param) {
      return std::string(param.param.name);
    });

// Zufallskarte from the game: the new level is in play, kept in the
// player's data folder, and nothing else of HOME changed.
TEST_F(DialogSession, ZufallskarteIsPlayedAndKeptInTheDataFolderAlone) {
  HomeSnapshot before;
  SessionOptions options;
  options.fillHome = [&before](const std::string& home) {
    FillHome(home);
    before = Snapshot(home);
  };
  ASSERT_NO_FATAL_FAILURE(StartGame(options));
  ASSERT_NE(OpenDialog(), 0u);
  ASSERT_TRUE(game->PressInDialog("alt+z"));  // the button's mnemonic
  ASSERT_TRUE(game->WaitDialogClosed()) << game->Log();
  ASSERT_TRUE(game->WaitFor([](const Screenshot& s) { return PlayfieldShown(s) && Paused(s); }))
      << "no paused game after Zufallskarte. " << game->Log();
  game->SendCloseRequest();
  EXPECT_EQ(game->WaitExit(), 0) << game->Log();

  const std::string zufall = ".local/share/kolvane/zufall";
  int maps = 0;
  for (const auto& [name, content] : Snapshot(game->home())) {
    const auto was = before.find(name);
    if (was != before.end()) {
      EXPECT_EQ(content, was->second) << name << " changed";
    } else if (name.rfind(zufall + "/", 0) == 0) {
      EXPECT_TRUE(IsRandomMapName(name.substr(zufall.size() + 1))) << name;
      const std::vector<uint8_t> bytes(content.begin(), content.end());
      EXPECT_TRUE(PreviewOfLevelFile(bytes, name, std::nullopt).isLevel) << name;
      ++maps;
    } else {
      EXPECT_TRUE(name == zufall || name == ".local/share/kolvane") << "new in HOME: " << name;
    }
  }
  EXPECT_EQ(maps, 1);
}

struct EndingCase {
  const char* name;
  int signal;  // 0: a close request to the game window
  friend void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }
};

class EndingWithTheDialogOpen : public DialogSession,
                                public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingWithTheDialogOpen, EndsDialogAndGameWithExitZero) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  const XWindowId dialog = OpenDialog();
  ASSERT_NE(dialog, 0u);
  const long helper = game->x().WindowPid(dialog);
  ASSERT_GT(helper, 0) << "the dialog names no process";
  if (GetParam().signal != 0) {
    game->Signal(GetParam().signal);
  } else {
    game->SendCloseRequest();
  }
  const auto status = game->WaitExit(2.0);
  ASSERT_TRUE(status.has_value()) << "the game still runs 2 s later. " << game->Log();
  EXPECT_EQ(*status, 0) << game->Log();
  EXPECT_TRUE(ProcessGone(helper)) << "the dialog outlived the game";
}

INSTANTIATE_TEST_SUITE_P(Ways, EndingWithTheDialogOpen,
                         ::testing::Values(EndingCase{"Sigterm", SIGTERM},
                                           EndingCase{"Sigint", SIGINT},
                                           EndingCase{"CloseRequest", 0}),
                         [](const ::testing::TestParamInfo<EndingCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(DialogSession, GameAnswersTheWindowManagersPingWhileTheDialogIsOpen) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_NE(OpenDialog(), 0u);
  EXPECT_TRUE(game->x().AnswersPing(game->window(), Seconds(5)))
      << "no answer to _NET_WM_PING with the dialog open";
  ASSERT_TRUE(game->CancelDialog());
  game->SendCloseRequest();
  EXPECT_EQ(game->WaitExit(), 0);
}

// A dialog that dies is a dialog that chose nothing: the game says so on
// stderr, stays in the title menu and can show the dialog again.
TEST_F(DialogSession, DialogThatDiesCountsAsNoFileChosen) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  const XWindowId dialog = OpenDialog();
  ASSERT_NE(dialog, 0u);
  const long helper = game->x().WindowPid(dialog);
  ASSERT_GT(helper, 0);
  ::kill(static_cast<pid_t>(helper), SIGKILL);
  ASSERT_TRUE(game->WaitDialogClosed());
  EXPECT_TRUE(game->WaitFor(MenuShown)) << "no title menu after the dialog died";
  EXPECT_NE(game->Log().find("kolvane: the file dialog ended by signal 9"), std::string::npos)
      << game->Log();
  // xdotool's synchronous move waits for a motion, which a move to where
  // the pointer already is never makes.
  game->MoveTo(250, 250);
  ASSERT_NE(OpenDialog(), 0u) << "no second dialog";
  ASSERT_TRUE(game->CancelDialog());
  EXPECT_TRUE(game->WaitFor(MenuShown));
  game->SendCloseRequest();
  EXPECT_EQ(game->WaitExit(), 0) << game->Log();
  EXPECT_EQ(game->Log().find("CRITICAL"), std::string::npos) << game->Log();
}

// A game without its helper beside it (nor installed) says so and stays in
// the title menu.
TEST_F(DialogSession, MissingDialogProgramCountsAsNoFileChosen) {
  if (fs::exists(KOLVANE_INSTALLED_DIALOG))
    GTEST_SKIP() << "an installed " << KOLVANE_INSTALLED_DIALOG << " would be found";
  const testing::TempDir alone;
  const fs::path lonelyGame = alone.path() / "bin" / "kolvane";
  fs::create_directories(lonelyGame.parent_path());
  fs::copy_file(KOLVANE_GAME_BINARY, lonelyGame);
  SessionOptions options;
  options.game = lonelyGame.string();
  ASSERT_NO_FATAL_FAILURE(StartGame(options));
  game->Click(kNewGameX, kNewGameY);
  EXPECT_TRUE(game->WaitFor([this](const Screenshot& s) {
    return MenuShown(s) &&
           game->Log().find("kolvane: cannot start the file dialog") != std::string::npos;
  })) << game->Log();
  EXPECT_FALSE(game->DialogOpen());
  game->SendCloseRequest();
  EXPECT_EQ(game->WaitExit(), 0) << game->Log();
}

// The helper in the game's private environment, asked to describe the
// dialog it shows: every label, buttons included.
std::set<std::string> DialogLabels(const std::map<std::string, std::string>& gameEnv,
                                   std::string& why) {
  XServer server;
  if (!server.Running()) return why = "Xvfb did not start", std::set<std::string>{};
  const testing::TempDir temp;
  const fs::path root = temp.path() / "private", report = temp.path() / "report";
  for (const char* sub : {"", "data", "config", "cache", "state", "runtime"})
    fs::create_directories(root / sub);
  std::map<std::string, std::string> env = gameEnv;
  env["HOME"] = temp.path().string();
  const OpenFileRequest request{
      "Level \xc3\xb6"
      "ffnen",
      "level1.map", "Maps (*.map)|*.map", 0, fs::absolute("levels").string()};
  DialogLaunch launch =
      BuildDialogLaunch(KOLVANE_DIALOG_BINARY, request,
                        DialogParent{WindowSystem::kX11, server.display(), 0}, env, root.string());
  launch.argv.insert(launch.argv.end(), {"--report-file", report.string()});
  DialogProcess helper;
  if (!helper.Start(launch, why)) return {};
  std::set<std::string> labels;
  const auto end = Clock::now() + std::chrono::seconds(static_cast<int>(kStepSeconds));
  while (labels.empty() && Clock::now() < end && !helper.Poll(std::chrono::milliseconds(40))) {
    const std::string text = ReadFile(report.string());
    if (text.size() < 4 || text.substr(text.size() - 4) != "end\n") continue;
    size_t begin = 0;
    for (size_t newline; (newline = text.find('\n', begin)) != std::string::npos;
         begin = newline + 1) {
      const std::string line = text.substr(begin, newline - begin);
      if (line.rfind("label ", 0) == 0) labels.insert(line.substr(6));
    }
  }
  helper.Cancel(std::chrono::milliseconds(1000));
  if (labels.empty())
    why = "the dialog described nothing (exit " + std::to_string(helper.Finish().code) + ")";
  return labels;
}

class DialogTexts : public ::testing::TestWithParam<std::map<std::string, std::string>> {};

TEST_P(DialogTexts, AreGermanWhateverTheLocale) {
  std::string why;
  const std::set<std::string> labels = DialogLabels(GetParam(), why);
  ASSERT_FALSE(labels.empty()) << why;
  for (const char* german :
       {"\xc3\x96"
        "ffnen",
        "Abbrechen", "Andere Orte", "Letzte \xc3\x84nderung", "Zufallskarte", "Schwierigkeit"})
    EXPECT_EQ(labels.count(german), 1u)
        << german << " missing in " << ::testing::PrintToString(labels);
  // No type column ("unbekannt", "Bild" guessed from a level's bytes) and no
  // size column (the same for every level) beside the preview.
  for (const char* english : {"Open", "Cancel", "Other Locations", "Modified"})
    EXPECT_EQ(labels.count(english), 0u) << english << " shown";
  for (const char* column : {"Typ",
                             "Gr\xc3\xb6\xc3\x9f"
                             "e"})
    EXPECT_EQ(labels.count(column), 0u) << column << " shown";
}

INSTANTIATE_TEST_SUITE_P(Locales, DialogTexts,
                         ::testing::Values(std::map<std::string, std::string>{{"LANG", "C.UTF-8"}},
                                           std::map<std::string, std::string>{{"LANG", "C"}},
                                           std::map<std::string, std::string>{},
                                           // A locale the system lacks falls back to C.
                                           std::map<std::string, std::string>{
                                               {"LANG", "en_US.UTF-8"}},
                                           std::map<std::string, std::string>{
                                               {"LC_ALL", "POSIX"}, {"LANG", "C.UTF-8"}}));

}  // namespace
}  // namespace kolvane::e2e
