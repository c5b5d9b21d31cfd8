// How the game starts its open-file dialog helper (kolvane-dialog): the
// helper's argv and its whole environment, and how the helper reads its
// argv back. All pure, so that what the helper gets can be tested without a
// display; the process itself is dialog_process.h, the helper
// platform/dialog/.
//
// The helper runs with an environment of its own making: private data,
// config, cache and state folders (removed after the dialog), GSettings in
// memory, no portal, no session bus, the window system of the game window
// forced. GTK then has nowhere to keep a recently-used list, dialog
// settings or caches, and the player's files stay as they were.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

struct OpenFileRequest {
  std::string title;        // UTF-8, or Windows-1252 (the helper converts it)
  std::string initialName;  // selected when it exists in folder
  std::string filter;       // "description|pattern|..." (file_filter.h)
  int filterIndex = 0;      // which pair is the current filter
  std::string folder;       // where the dialog opens; the toolkit's default when empty
  bool operator==(const OpenFileRequest&) const = default;
};

enum class WindowSystem { kX11, kWayland };

// Where the game window is. On X11 the dialog is made transient for
// x11Window on x11Display; a native Wayland window cannot be named to
// another process, so there the dialog has no parent.
struct DialogParent {
  WindowSystem system = WindowSystem::kX11;
  std::string x11Display;       // the display the game window is on (":0")
  unsigned long x11Window = 0;  // 0: none known
};

struct DialogLaunch {
  std::vector<std::string> argv;  // argv[0] is the helper's path
  std::vector<std::string> env;   // "NAME=value", the helper's whole environment
};

// The folders of one run's private environment, all inside root.
struct PrivateFolders {
  std::string root, data, config, cache, state, runtime;
};
PrivateFolders PrivateFoldersIn(const std::string& root);

// The helper's argv and environment. gameEnv is the game's own environment
// (only what the dialog needs is taken from it: HOME, the locale, the
// display's address and authority, sane scaling, theme and system data folders);
// privateRoot is an empty folder the caller made and removes afterwards.
// Called by RunOpenFileDialog and by tests.
DialogLaunch BuildDialogLaunch(const std::string& helperPath, const OpenFileRequest& request,
                               const DialogParent& parent,
                               const std::map<std::string, std::string>& gameEnv,
                               const std::string& privateRoot);

// The desktop scaling the helper's GTK is given. GDK_SCALE is passed on
// only as a whole number from 1 to 4, GDK_DPI_SCALE only as a number from
// 0.25 to 4 (as GTK reads it: '.' for the decimal point); other values are
// dropped from the helper's environment. A font resolution (the X
// resources' Xft.dpi, a settings daemon's Xft/DPI) outside 48 to 480 dpi is
// replaced by the helper with 96 dpi before it builds the dialog.
// Called by BuildDialogLaunch, the helper and tests.
inline constexpr int kMinDialogWindowScale = 1, kMaxDialogWindowScale = 4;
inline constexpr double kMinDialogDpiScale = 0.25, kMaxDialogDpiScale = 4.0;
inline constexpr double kMinDialogDpi = 48, kMaxDialogDpi = 480, kPlainDialogDpi = 96;
bool UsableWindowScale(std::string_view text);
bool UsableDpiScale(std::string_view text);
bool UsableDialogDpi(double dpi);

// What the helper reads from its argv (without argv[0]).
struct DialogArguments {
  OpenFileRequest request;
  unsigned long x11Parent = 0;
  std::string reportFile;  // tests only: the helper describes the dialog it shows there
  std::string dataFolder;  // the player's data folder (ProgressFolderFor); empty: none
};
// Empty when an option is unknown, lacks its value or a number is bad.
// Called by the helper's main and by tests.
std::optional<DialogArguments> ParseDialogArguments(const std::vector<std::string>& args);

// Where the helper may be, in order: beside the game executable (the build
// tree), in <exe dir>/../<libexec>/kolvane (an installed or moved tree), then
// in the libexec folder compiled in. Each candidate once. Called by
// RunOpenFileDialog and by tests.
std::vector<std::string> DialogHelperCandidates(const std::string& exePath,
                                                const std::string& relativeLibexec,
                                                const std::string& fullLibexec);

inline constexpr const char* kDialogHelperName = "kolvane-dialog";

}  // namespace kolvane
