/*
 * Shows the open-file dialog in a separate helper program and returns the path decoded from its
 * output. RunOpenFileDialog finds the helper, makes a temporary folder for it and starts it, then
 * alternates between collecting its answer and calling service, so the caller gets regular turns
 * while the dialog is open. A helper that cannot be found or started is reported on stderr and
 * gives an empty path.
 */
#include "platform/host/dialog_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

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
// environment names, readable by the player alone.
class PrivateRoot {
 public:
  PrivateRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/kolvane-dialog-XXXXXX";
    // mkdtemp replaces the X's in pattern itself, so the real name is known only after the call.
    // On failure path_ stays empty, which tells the caller to give up and the destructor that
    // there is nothing to remove.
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    const PrivateFolders folders = PrivateFoldersIn(path_);
    for (const std::string* folder :
         {&folders.data, &folders.config, &folders.cache, &folders.state, &folders.runtime})
      ::mkdir(folder->c_str(), 0700);
  }
  ~PrivateRoot() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // A copy's destructor would remove the folder while the original still refers to it.
  PrivateRoot(const PrivateRoot&) = delete;
  PrivateRoot& operator=(const PrivateRoot&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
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
  // Declared before process so that it is destroyed after it: the helper is dealt with before its
  // folder is removed.
  const PrivateRoot root;
  if (root.path().empty()) {
    Complain("cannot start the file dialog: no temporary folder");
    return {};
  }
  DialogProcess process;
  std::string error;
  if (!process.Start(BuildDialogLaunch(helper, request, parent, GameEnvironment(), root.path()),
                     error)) {
    Complain("cannot start the file dialog: " + error);
    return {};
  }
  bool ending = false;
  while (!process.Poll(kServiceInterval)) {
    // True from service ends the dialog. Cancel closes the helper's stdin as the signal to go and
    // kills it after the grace time; whatever it had answered is then dropped.
    if (service()) {
      ending = true;
      process.Cancel(kCloseGrace);
      break;
    }
  }
  // Needed on both ways out of the loop: it waits for a helper that closed its output by itself,
  // and returns the stored result for one that Cancel has already reaped.
  const HelperExit exit = process.Finish();
  if (ending) return {};
  const DialogAnswer answer = DecodeDialogAnswer(process.answer(), exit);
  if (!answer.failure.empty()) Complain(answer.failure);
  return answer.path;
}

}  // namespace kolvane
