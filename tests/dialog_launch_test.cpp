// What the dialog helper is started with: its argv, read back the way the
// helper reads it, its whole private environment, and where it is found.
#include "platform/dialog/dialog_launch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kolvane {
namespace {

const std::string kRoot = "/tmp/kolvane-dialog-abc123";

// A player's environment on a Wayland desktop whose game window is on
// Xwayland, with a session bus, a locale and folders of their own.
const std::map<std::string, std::string> kDesktop = {
    {"HOME", "/home/spieler"},
    {"DISPLAY", ":0"},
    {"WAYLAND_DISPLAY", "wayland-0"},
    {"XAUTHORITY", "/run/user/1000/.mutter-Xwaylandauth.X1"},
    {"XDG_RUNTIME_DIR", "/run/user/1000"},
    {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"},
    {"XDG_CONFIG_HOME", "/home/spieler/.config"},
    {"XDG_DATA_HOME", "/home/spieler/.local/share"},
    {"XDG_DATA_DIRS", "/usr/share/gnome:/usr/share"},
    {"GSETTINGS_BACKEND", "dconf"},
    {"GTK_USE_PORTAL", "1"},
    {"GDK_BACKEND", "wayland"},
    {"GDK_SCALE", "2"},
    {"LANG", "fr_FR.UTF-8"},
    {"LC_TIME", "de_DE.UTF-8"},
    {"LANGUAGE", "fr"},
    {"SSH_AUTH_SOCK", "/run/user/1000/keyring/ssh"},
    {"PATH", "/usr/bin:/bin"},
};

// Splits each entry at its first '=', so a value may hold more of them. A name given twice is an
// error, because emplace keeps the first value and a later one would otherwise go unseen. The
// checks are EXPECT since ASSERT works only in functions returning void.
std::map<std::string, std::string> EnvOf(const DialogLaunch& launch) {
  std::map<std::string, std::string> env;
  for (const std::string& entry : launch.env) {
    const size_t equals = entry.find('=');
    EXPECT_NE(equals, std::string::npos) << entry;
    const bool fresh = env.emplace(entry.substr(0, equals), entry.substr(equals + 1)).second;
    EXPECT_TRUE(fresh) << "set twice: " << entry;
  }
  return env;
}

// The title is two adjacent literals because a hex escape takes in every hex digit after it: in
// one piece, \xf6 would swallow both f's. The lone byte 0xf6 is not valid UTF-8, so the title also
// tests that bytes are not re-encoded.
OpenFileRequest Request() {
  return OpenFileRequest{
      "Level \xf6"
      "ffnen",
      "level1.map", "Maps (*.map)|*.map", 0, "/usr/share/kolvane/levels"};
}

struct EnvCase {
  const char* name;
  DialogParent parent;
  std::map<std::string, std::string> expected;  // "" as a value: must be absent
};

class HelperEnvironment : public ::testing::TestWithParam<EnvCase> {};

TEST_P(HelperEnvironment, IsPrivateAndOnTheGameWindowsSystem) {
  const DialogLaunch launch =
      BuildDialogLaunch("/x/kolvane-dialog", Request(), GetParam().parent, kDesktop, kRoot);
  // Compared with kDesktop, some values come through (HOME, LANG, GDK_SCALE), some are replaced
  // (GSETTINGS_BACKEND from dconf to memory, LANGUAGE from fr to de) and some must be dropped: an
  // empty value, as for PATH, stands for absent.
  const std::map<std::string, std::string> env = EnvOf(launch);
  // What every run has: private folders, settings in memory, no portal, no bus.
  std::map<std::string, std::string> expected = {
      {"HOME", "/home/spieler"},
      {"XDG_DATA_HOME", kRoot + "/data"},
      {"XDG_CONFIG_HOME", kRoot + "/config"},
      {"XDG_CACHE_HOME", kRoot + "/cache"},
      {"XDG_STATE_HOME", kRoot + "/state"},
      {"XDG_DATA_DIRS", "/usr/share/gnome:/usr/share"},
      {"GSETTINGS_BACKEND", "memory"},
      {"GTK_USE_PORTAL", "0"},
      {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
      {"GIO_USE_VFS", "local"},
      {"GDK_SCALE", "2"},
      {"LANG", "fr_FR.UTF-8"},
      {"LC_TIME", "de_DE.UTF-8"},
      {"LANGUAGE", "de"},
      {"SSH_AUTH_SOCK", ""},
      {"PATH", ""},
  };
  // The case's own entries go in last and win over the common ones. Just the names in these two
  // lists are checked, so a new variable needs an entry to be covered.
  for (const auto& [name, value] : GetParam().expected) expected[name] = value;
  for (const auto& [name, value] : expected) {
    const auto found = env.find(name);
    if (value.empty()) {
      EXPECT_EQ(found, env.end()) << name << " reaches the helper";
    } else {
      // ASSERT, because the next line reads through the iterator.
      ASSERT_NE(found, env.end()) << name << " is missing";
      EXPECT_EQ(found->second, value) << name;
    }
  }
}

// The runtime folder depends on the window system: a Wayland socket name such as wayland-0 is
// looked up in XDG_RUNTIME_DIR, so there the player's own folder must stay, while the X11 case
// expects a private one. In that case the parent's :1 differs from the :0 in kDesktop, which shows
// that the parent's name wins.
INSTANTIATE_TEST_SUITE_P(
    WindowSystems, HelperEnvironment,
    ::testing::Values(
        // The game on Xwayland: the dialog on the same X server, by the
        // display name the game's connection has, never on Wayland.
        EnvCase{"X11",
                DialogParent{WindowSystem::kX11, ":1", 0x2a00007},
                {{"GDK_BACKEND", "x11"},
                 {"DISPLAY", ":1"},
                 {"XAUTHORITY", "/run/user/1000/.mutter-Xwaylandauth.X1"},
                 {"WAYLAND_DISPLAY", ""},
                 {"XDG_RUNTIME_DIR", kRoot + "/runtime"}}},
        // No display name known: the game's DISPLAY is the one it opened.
        EnvCase{"X11WithoutName",
                DialogParent{WindowSystem::kX11, "", 0},
                {{"GDK_BACKEND", "x11"}, {"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", ""}}},
        EnvCase{"Wayland",
                DialogParent{WindowSystem::kWayland, "", 0},
                {{"GDK_BACKEND", "wayland"},
                 {"WAYLAND_DISPLAY", "wayland-0"},
                 {"XDG_RUNTIME_DIR", "/run/user/1000"},
                 {"DISPLAY", ""}}}),
    [](const ::testing::TestParamInfo<EnvCase>& param) { return std::string(param.param.name); });

TEST(HelperArguments, NameTheParentOnlyOnX11) {
  // Gives the argument after --parent-x11, or nothing if the option is missing or last. Testing
  // found + 1 keeps the read inside argv.
  const auto parentOf = [](const DialogLaunch& launch) -> std::optional<std::string> {
    const auto found = std::find(launch.argv.begin(), launch.argv.end(), "--parent-x11");
    if (found == launch.argv.end() || found + 1 == launch.argv.end()) return std::nullopt;
    return *(found + 1);
  };
  // The id is 0x2a00007 in decimal, the form the helper is given. The Wayland parent below has the
  // same id and display, so the window system alone decides whether it is passed.
  const DialogParent x11{WindowSystem::kX11, ":0", 44040199};
  EXPECT_EQ(parentOf(BuildDialogLaunch("h", Request(), x11, kDesktop, kRoot)), "44040199");
  const DialogParent wayland{WindowSystem::kWayland, ":0", 44040199};
  EXPECT_EQ(parentOf(BuildDialogLaunch("h", Request(), wayland, kDesktop, kRoot)), std::nullopt);
  const DialogLaunch launch = BuildDialogLaunch("/x/kolvane-dialog", Request(), x11, {}, kRoot);
  EXPECT_EQ(launch.argv.front(), "/x/kolvane-dialog");
}

// Whatever bytes a request holds arrive in the helper unchanged.
TEST(HelperArguments, RequestSurvivesTheTrip) {
  // Values that look like options ("--title", "--name") must still be read as values, so the
  // parser has to accept whatever follows an option. The others cover empty strings, a newline and
  // bytes that are not UTF-8.
  const std::vector<OpenFileRequest> requests = {
      Request(),
      {"--title", "--name", "|*.map|", 3, ""},
      {"", "", "", 0, "/tmp/with\nnewline/and spaces/\xe4\xf6"},
  };
  for (const OpenFileRequest& request : requests) {
    const DialogParent parent{WindowSystem::kX11, ":0", 77};
    const DialogLaunch launch = BuildDialogLaunch("h", request, parent, kDesktop, kRoot);
    // The parser expects the options alone, so argv[0], the program, is left out.
    const auto parsed =
        ParseDialogArguments(std::vector<std::string>(launch.argv.begin() + 1, launch.argv.end()));
    ASSERT_TRUE(parsed.has_value()) << request.title;
    EXPECT_EQ(parsed->request, request);
    EXPECT_EQ(parsed->x11Parent, 77u);
    EXPECT_TRUE(parsed->reportFile.empty());
  }
}

// One bad argument refuses the whole list: in the last case --title T is fine, yet nothing is
// returned. Numbers must be consumed to their end, so "1x" is not read as 1.
TEST(HelperArguments, BadArgumentsAreRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {"--title"},                       // no value
      {"--colour", "red"},               // unknown option
      {"--filter-index", "zwei"},        // not a number
      {"--filter-index", "1x"},          // trailing junk
      {"--filter-index", ""},            // empty number
      {"--parent-x11", "-5"},            // no negative window ids
      {"--title", "T", "--parent-x11"},  // last value missing
  };
  for (const auto& args : bad)
    EXPECT_FALSE(ParseDialogArguments(args).has_value()) << ::testing::PrintToString(args);
  // Options left out are no error: two are enough for this call to succeed.
  const auto report = ParseDialogArguments({"--report-file", "/tmp/r", "--filter-index", "2"});
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->reportFile, "/tmp/r");
  EXPECT_EQ(report->request.filterIndex, 2);
}

// Scale values GTK would take as they come: out of range, or not plainly a
// number, they never reach the helper; sane ones do, unchanged.
TEST(HelperEnvironment, PassesOnlySaneScaling) {
  struct Case {
    const char* name;
    const char* value;
    bool passed;
  };
  // GDK_SCALE takes whole numbers from 1 to 4, GDK_DPI_SCALE decimals from 0.25 to 4, ends
  // included; 4.01 is already out. A leading space, a trailing letter or a decimal comma also gets
  // the value refused.
  const Case windowScales[] = {
      {"GDK_SCALE", "1", true},         {"GDK_SCALE", "4", true},
      {"GDK_SCALE", "2", true},         {"GDK_SCALE", "0", false},
      {"GDK_SCALE", "5", false},        {"GDK_SCALE", "-1", false},
      {"GDK_SCALE", "999999", false},   {"GDK_SCALE", "2.5", false},
      {"GDK_SCALE", " 2", false},       {"GDK_SCALE", "2x", false},
      {"GDK_SCALE", "", false},         {"GDK_DPI_SCALE", "1", true},
      {"GDK_DPI_SCALE", "0.25", true},  {"GDK_DPI_SCALE", "1.5", true},
      {"GDK_DPI_SCALE", "4", true},     {"GDK_DPI_SCALE", "0.2", false},
      {"GDK_DPI_SCALE", "4.01", false}, {"GDK_DPI_SCALE", "1e308", false},
      {"GDK_DPI_SCALE", "-1", false},   {"GDK_DPI_SCALE", "nan", false},
      {"GDK_DPI_SCALE", "inf", false},  {"GDK_DPI_SCALE", "1,5", false},
  };
  for (const Case& c : windowScales) {
    // Built afresh for each case and without the GDK_SCALE of kDesktop, so the case's value is the
    // only scale the game has.
    std::map<std::string, std::string> game = {{"HOME", "/home/spieler"}, {"DISPLAY", ":0"}};
    game[c.name] = c.value;
    const std::map<std::string, std::string> env =
        EnvOf(BuildDialogLaunch("/x/kolvane-dialog", Request(), {}, game, kRoot));
    const auto found = env.find(c.name);
    // A refused value is left out, not clamped: 5 does not turn into 4.
    EXPECT_EQ(found != env.end(), c.passed) << c.name << "=" << c.value;
    if (found != env.end()) {
      // The text is compared, so "0.25" must not be reformatted on the way.
      EXPECT_EQ(found->second, c.value);
    }
  }
}

// The range is 48 to 480 with both ends included; 47.9 and 481 lie just outside.
TEST(HelperEnvironment, FontResolutionRangeIsTheSaneOne) {
  for (const auto& [dpi, usable] : std::vector<std::pair<double, bool>>{{96, true},
                                                                        {48, true},
                                                                        {480, true},
                                                                        {47.9, false},
                                                                        {481, false},
                                                                        {99999, false},
                                                                        {0, false},
                                                                        {-96, false}})
    EXPECT_EQ(UsableDialogDpi(dpi), usable) << dpi;
}

// An empty exe is allowed: the places derived from it drop out and the one under fullLibexec
// remains.
struct CandidatesCase {
  const char* exe;
  const char* fullLibexec;
  std::vector<std::string> expected;
};

class HelperCandidates : public ::testing::TestWithParam<CandidatesCase> {};

// The order is beside the executable, then libexec/kolvane one level above its folder, then
// kolvane under the full libexec path. For /src/build/kolvane the second is
// /src/libexec/kolvane/kolvane-dialog. For /usr/bin/kolvane the second and third are the same, so
// the list has two entries.
TEST_P(HelperCandidates, BuildTreeFirstThenInstallTree) {
  EXPECT_EQ(DialogHelperCandidates(GetParam().exe, "libexec", GetParam().fullLibexec),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, HelperCandidates,
    ::testing::Values(
        CandidatesCase{"/src/build/kolvane",
                       "/usr/local/libexec",
                       {"/src/build/kolvane-dialog", "/src/libexec/kolvane/kolvane-dialog",
                        "/usr/local/libexec/kolvane/kolvane-dialog"}},
        // An install to its configured prefix names the same place twice.
        CandidatesCase{"/usr/bin/kolvane",
                       "/usr/libexec",
                       {"/usr/bin/kolvane-dialog", "/usr/libexec/kolvane/kolvane-dialog"}},
        CandidatesCase{"", "/usr/libexec", {"/usr/libexec/kolvane/kolvane-dialog"}}));

}  // namespace
}  // namespace kolvane
