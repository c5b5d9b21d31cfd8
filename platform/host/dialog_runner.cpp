#include "platform/host/dialog_runner.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/host/dialog_folder.h"
#include "platform/host/dialog_process.h"

extern char** environ;

namespace kolvane {

namespace fs = std::filesystem;

namespace {

// Set by the build: the install's libexec folder, full and relative to the prefix.
#ifndef KOLVANE_LIBEXEC_DIR
#define KOLVANE_LIBEXEC_DIR "/usr/local/libexec"
#endif
#ifndef KOLVANE_LIBEXEC_RELATIVE
#define KOLVANE_LIBEXEC_RELATIVE "libexec"
#endif

// The upper bound on one wait in Poll: service gets its turn about every 10 ms while the helper is
// silent, and sooner when output arrives.
constexpr auto kServiceInterval = std::chrono::milliseconds(10);
// How long a helper asked to close has before it is killed.
constexpr auto kCloseGrace = std::chrono::milliseconds(500);

// Splits each entry at its first '=', so A=b=c gives A the value b=c. Entries without one are
// skipped, and emplace keeps the first of two entries with the same name.
std::map<std::string, std::string> GameEnvironment() {
  std::map<std::string, std::string> env;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const size_t equals = text.find('=');
    if (equals != std::string::npos) env.emplace(text.substr(0, equals), text.substr(equals + 1));
  }
  return env;
}

// Returns the first candidate this process may execute, or empty when there is none. If the link
// to the executable cannot be read, the candidates are built from an empty path instead.
std::string FindHelper() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  for (const std::string& candidate : DialogHelperCandidates(
           error ? std::string() : exe.string(), KOLVANE_LIBEXEC_RELATIVE, KOLVANE_LIBEXEC_DIR)) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// An empty folder of the helper's own, with the sub-folders its
// environment names, readable by the player alone; removed with the object.
class PrivateRoot {
 public:
  explicit PrivateRoot(std::string& why)
      : path_(MakeDialogFolder(TemporaryPlacesOfThisGame(), ::getpid(), why)) {}
  ~PrivateRoot() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  PrivateRoot(const PrivateRoot&) = delete;
  PrivateRoot& operator=(const PrivateRoot&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The dialog that is open, for EndOpenDialogNow: the lost display's handler
// is called by Xlib with nothing but the display, and the game ends inside
// it, so what it must clean up cannot be handed to it any other way. Set
// only while RunOpenFileDialog runs, on the main thread.
struct OpenDialog {
  DialogProcess* process = nullptr;
  std::string folder;
};
OpenDialog openDialog;

struct OpenDialogRecord {
  OpenDialogRecord(DialogProcess& process, const std::string& folder) {
    openDialog = {&process, folder};
  }
  ~OpenDialogRecord() { openDialog = {}; }
  OpenDialogRecord(const OpenDialogRecord&) = delete;
  OpenDialogRecord& operator=(const OpenDialogRecord&) = delete;
};

void Complain(const std::string& failure) {
  std::fprintf(stderr, "kolvane: %s\n", failure.c_str());
}

}  // namespace

std::string RunOpenFileDialog(const OpenFileRequest& request, const DialogParent& parent,
                              const ServiceWindow& service) {
  const std::string helper = FindHelper();
  if (helper.empty()) {
    Complain(std::string("cannot start the file dialog: ") + kDialogHelperName + " not found");
    return {};
  }
  std::string why;
  const PrivateRoot root(why);
  if (root.path().empty()) {
    Complain("cannot start the file dialog: no temporary folder (" + why + ")");
    return {};
  }
  DialogProcess process;
  std::string error;
  if (!process.Start(BuildDialogLaunch(helper, request, parent, GameEnvironment(), root.path()),
                     error)) {
    Complain("cannot start the file dialog: " + error);
    return {};
  }
  const OpenDialogRecord record(process, root.path());
  bool ending = false;
  while (!process.Poll(kServiceInterval)) {
    if (service()) {
      ending = true;
      process.Cancel(kCloseGrace);
      break;
    }
  }
  const HelperExit exit = process.Finish();
  if (ending) return {};
  const DialogAnswer answer = DecodeDialogAnswer(process.answer(), exit);
  if (!answer.failure.empty()) Complain(answer.failure);
  return answer.path;
}

void EndOpenDialogNow() {
  // Killed and reaped, with all it started, before its folder goes, so
  // nothing of it writes there any more. A helper already reaped is left
  // alone: its group's number may be another's by now.
  if (openDialog.process != nullptr) openDialog.process->Cancel(std::chrono::milliseconds(0));
  if (!openDialog.folder.empty()) {
    std::error_code ignored;
    fs::remove_all(openDialog.folder, ignored);
  }
  openDialog = {};
}

}  // namespace kolvane
