// What the dialog helper answers over its pipe, and what the game makes of
// it. A chosen path may hold any byte but NUL (newlines included), so the
// answer is the path's raw bytes ended by one NUL; a cancelled dialog says
// nothing. The helper's exit status tells a finished answer from one cut
// short by a crash.
#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

namespace kolvane {

// Exit codes of the helper besides 0 (answered or cancelled).
inline constexpr int kDialogExitBadArguments = 2;
inline constexpr int kDialogExitNoDisplay = 3;

// The longest answer taken: a path the system can open has fewer than
// PATH_MAX bytes, so with its end mark it fits. The game reads no further.
inline constexpr size_t kMaxDialogAnswerBytes = PATH_MAX;

// How the helper ended, as waitpid reports it (decoded).
struct HelperExit {
  bool exited = true;  // false: ended by a signal
  int code = 0;        // exit code when exited, else the signal number
};

struct DialogAnswer {
  std::string path;     // empty: no file chosen
  std::string failure;  // empty unless the dialog failed; one line for stderr
};

// The helper's answer for a chosen path; empty for a cancelled dialog.
// Called by the helper.
std::string EncodeDialogAnswer(std::string_view path);

// The path when the helper ended normally with one well-formed answer of at
// most kMaxDialogAnswerBytes; otherwise no path, with the reason in failure,
// except for a plain cancel, which is no failure. Called by RunOpenFileDialog and by tests.
DialogAnswer DecodeDialogAnswer(std::string_view bytes, const HelperExit& exit);

}  // namespace kolvane
