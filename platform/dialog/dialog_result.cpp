#include "platform/dialog/dialog_result.h"

namespace kolvane {

std::string EncodeDialogAnswer(std::string_view path) {
  if (path.empty()) return {};
  std::string answer(path);
  answer += '\0';
  return answer;
}

namespace {

std::string HowItEnded(const HelperExit& exit) {
  if (!exit.exited) return "the file dialog ended by signal " + std::to_string(exit.code);
  if (exit.code == kDialogExitNoDisplay) return "the file dialog cannot open on the display";
  return "the file dialog failed with exit code " + std::to_string(exit.code);
}

}  // namespace

DialogAnswer DecodeDialogAnswer(std::string_view bytes, const HelperExit& exit) {
  // Said first: the game itself ended a helper that sent too much.
  if (bytes.size() > kMaxDialogAnswerBytes)
    return DialogAnswer{{},
                        "the file dialog sent an answer longer than " +
                            std::to_string(kMaxDialogAnswerBytes) + " bytes"};
  if (!exit.exited || exit.code != 0) return DialogAnswer{{}, HowItEnded(exit)};
  if (bytes.empty()) return {};
  // Exactly one NUL, at the end, after at least one byte of path.
  if (bytes.size() < 2 || bytes.back() != '\0' || bytes.find('\0') != bytes.size() - 1)
    return DialogAnswer{{}, "the file dialog sent a garbled answer"};
  return DialogAnswer{std::string(bytes.substr(0, bytes.size() - 1)), {}};
}

}  // namespace kolvane
