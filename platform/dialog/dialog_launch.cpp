#include "platform/dialog/dialog_launch.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "progress/progress.h"

namespace kolvane {

namespace fs = std::filesystem;

namespace {

// Taken over from the game's environment as they are, where set: the
// player's home (the dialog's "Persönlicher Ordner"), time zone, theme,
// cursor and the system's data and config folders (GTK's icons and
// schemas). The sanitizers' options too: in a sanitized build the helper
// must report, and suppress, what the game does. Desktop scaling is taken
// only where its values are sane (AddScaling).
constexpr const char* kPassedOn[] = {
    "HOME",
    "TZ",
    "GTK_THEME",
    "XCURSOR_THEME",
    "XCURSOR_SIZE",
    "XDG_DATA_DIRS",
    "XDG_CONFIG_DIRS",
    "ASAN_OPTIONS",
    "LSAN_OPTIONS",
    "UBSAN_OPTIONS",
};

const std::string* Find(const std::map<std::string, std::string>& env, const std::string& name) {
  const auto found = env.find(name);
  return found == env.end() || found->second.empty() ? nullptr : &found->second;
}

// Every text the player sees is German: LANGUAGE picks GTK's German texts
// in the player's locale (the helper swaps a C locale for C.UTF-8, where
// LANGUAGE counts).
void AddLocale(std::vector<std::string>& env, const std::map<std::string, std::string>& gameEnv) {
  for (const auto& [name, value] : gameEnv) {
    if ((name == "LANG" || name.rfind("LC_", 0) == 0) && !value.empty())
      env.push_back(name + "=" + value);
  }
  env.emplace_back("LANGUAGE=de");
}

void AddWindowSystem(std::vector<std::string>& env, const DialogParent& parent,
                     const std::map<std::string, std::string>& gameEnv,
                     const PrivateFolders& folders) {
  if (parent.system == WindowSystem::kWayland) {
    env.emplace_back("GDK_BACKEND=wayland");
    for (const char* name : {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
      if (const std::string* value = Find(gameEnv, name))
        env.push_back(std::string(name) + "=" + *value);
    }
    return;
  }
  // On X the dialog must be on the game's own server, whatever else is set:
  // a Wayland window could be neither modal nor transient for the game.
  env.emplace_back("GDK_BACKEND=x11");
  const std::string* display = Find(gameEnv, "DISPLAY");
  if (!parent.x11Display.empty()) {
    env.push_back("DISPLAY=" + parent.x11Display);
  } else if (display != nullptr) {
    env.push_back("DISPLAY=" + *display);
  }
  if (const std::string* authority = Find(gameEnv, "XAUTHORITY"))
    env.push_back("XAUTHORITY=" + *authority);
  env.push_back("XDG_RUNTIME_DIR=" + folders.runtime);
}

void AddPrivateFolders(std::vector<std::string>& env, const PrivateFolders& folders) {
  env.push_back("XDG_DATA_HOME=" + folders.data);
  env.push_back("XDG_CONFIG_HOME=" + folders.config);
  env.push_back("XDG_CACHE_HOME=" + folders.cache);
  env.push_back("XDG_STATE_HOME=" + folders.state);
}

// GSettings in memory: the chooser's sort order and size never reach the
// player's dconf database. No portal, no D-Bus (an address that names no
// bus also keeps GLib from launching one of its own), local files only, no
// accessibility bus, and no OpenGL probe for a window that draws none.
void AddToolkitSwitches(std::vector<std::string>& env) {
  for (const char* entry : {"GSETTINGS_BACKEND=memory", "GTK_USE_PORTAL=0",
                            "DBUS_SESSION_BUS_ADDRESS=disabled:", "GIO_USE_VFS=local",
                            "GIO_USE_VOLUME_MONITOR=unix", "NO_AT_BRIDGE=1", "GDK_GL=disable"})
    env.emplace_back(entry);
}

// GTK takes GDK_SCALE and GDK_DPI_SCALE as they come: a scale of 999999
// makes it ask for gigabytes of window, a negative one crashes it, and a
// huge DPI scale opens a dialog far larger than any screen. A value out of
// range is dropped, and the dialog opens at the display's own scale.
void AddScaling(std::vector<std::string>& env, const std::map<std::string, std::string>& gameEnv) {
  if (const std::string* scale = Find(gameEnv, "GDK_SCALE"); scale && UsableWindowScale(*scale))
    env.push_back("GDK_SCALE=" + *scale);
  if (const std::string* dpi = Find(gameEnv, "GDK_DPI_SCALE"); dpi && UsableDpiScale(*dpi))
    env.push_back("GDK_DPI_SCALE=" + *dpi);
}

void AddOption(std::vector<std::string>& argv, const char* option, const std::string& value) {
  argv.emplace_back(option);
  argv.push_back(value);
}

template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

bool TakeOption(const std::string& option, const std::string& value, DialogArguments& out) {
  OpenFileRequest& request = out.request;
  if (option == "--title") return request.title = value, true;
  if (option == "--name") return request.initialName = value, true;
  if (option == "--filter") return request.filter = value, true;
  if (option == "--folder") return request.folder = value, true;
  if (option == "--filter-index") return ParseNumber(value, request.filterIndex);
  if (option == "--parent-x11") return ParseNumber(value, out.x11Parent);
  if (option == "--report-file") return out.reportFile = value, true;
  if (option == "--data-folder") return out.dataFolder = value, true;
  return false;
}

}  // namespace

bool UsableWindowScale(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
         value >= kMinDialogWindowScale && value <= kMaxDialogWindowScale;
}

bool UsableDpiScale(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
         value >= kMinDialogDpiScale && value <= kMaxDialogDpiScale;
}

bool UsableDialogDpi(double dpi) {
  return dpi >= kMinDialogDpi && dpi <= kMaxDialogDpi;
}

PrivateFolders PrivateFoldersIn(const std::string& root) {
  const fs::path base(root);
  return PrivateFolders{root,
                        (base / "data").string(),
                        (base / "config").string(),
                        (base / "cache").string(),
                        (base / "state").string(),
                        (base / "runtime").string()};
}

DialogLaunch BuildDialogLaunch(const std::string& helperPath, const OpenFileRequest& request,
                               const DialogParent& parent,
                               const std::map<std::string, std::string>& gameEnv,
                               const std::string& privateRoot) {
  DialogLaunch launch;
  launch.argv.push_back(helperPath);
  AddOption(launch.argv, "--title", request.title);
  AddOption(launch.argv, "--name", request.initialName);
  AddOption(launch.argv, "--filter", request.filter);
  AddOption(launch.argv, "--filter-index", std::to_string(request.filterIndex));
  AddOption(launch.argv, "--folder", request.folder);
  if (parent.system == WindowSystem::kX11 && parent.x11Window != 0)
    AddOption(launch.argv, "--parent-x11", std::to_string(parent.x11Window));
  // The player's own data folder, which the private environment hides: the
  // dialog reads the record of won levels there and keeps its random maps.
  const auto variable = [&gameEnv](const char* name) {
    const auto found = gameEnv.find(name);
    return found == gameEnv.end() ? nullptr : found->second.c_str();
  };
  if (const std::string data = ProgressFolderFor(variable("XDG_DATA_HOME"), variable("HOME"));
      !data.empty())
    AddOption(launch.argv, "--data-folder", data);

  const PrivateFolders folders = PrivateFoldersIn(privateRoot);
  for (const char* name : kPassedOn) {
    if (const std::string* value = Find(gameEnv, name))
      launch.env.push_back(std::string(name) + "=" + *value);
  }
  AddScaling(launch.env, gameEnv);
  AddLocale(launch.env, gameEnv);
  AddWindowSystem(launch.env, parent, gameEnv, folders);
  AddPrivateFolders(launch.env, folders);
  AddToolkitSwitches(launch.env);
  return launch;
}

std::optional<DialogArguments> ParseDialogArguments(const std::vector<std::string>& args) {
  DialogArguments parsed;
  for (size_t i = 0; i < args.size(); i += 2) {
    if (i + 1 >= args.size() || !TakeOption(args[i], args[i + 1], parsed)) return std::nullopt;
  }
  return parsed;
}

std::vector<std::string> DialogHelperCandidates(const std::string& exePath,
                                                const std::string& relativeLibexec,
                                                const std::string& fullLibexec) {
  std::vector<std::string> candidates;
  const auto add = [&candidates](const fs::path& path) {
    const std::string normal = path.lexically_normal().string();
    if (std::find(candidates.begin(), candidates.end(), normal) == candidates.end())
      candidates.push_back(normal);
  };
  if (!exePath.empty()) {
    const fs::path folder = fs::path(exePath).parent_path();
    add(folder / kDialogHelperName);
    if (!relativeLibexec.empty())
      add(folder / ".." / relativeLibexec / "kolvane" / kDialogHelperName);
  }
  if (!fullLibexec.empty()) add(fs::path(fullLibexec) / "kolvane" / kDialogHelperName);
  return candidates;
}

}  // namespace kolvane
