// The dialog helper's answer: the bytes on its pipe and how it ended, read
// as the game reads them; and the child process itself, run with small
// stand-in programs in place of the helper.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialog/dialog_result.h"
#include "platform/host/dialog_process.h"
#include "tests/support/scripted_game.h"

namespace kolvane {
namespace {

using namespace std::string_literals;

struct AnswerCase {
  const char* name;
  std::string bytes;
  HelperExit exit;
  std::string path;  // expected
  bool failed;       // a "kolvane: ..." line is due
};

class Answer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answer, Decodes) {
  const DialogAnswer answer = DecodeDialogAnswer(GetParam().bytes, GetParam().exit);
  EXPECT_EQ(answer.path, GetParam().path);
  EXPECT_EQ(!answer.failure.empty(), GetParam().failed) << answer.failure;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Answer,
    ::testing::Values(
        AnswerCase{"Chosen", "/home/a/level1.map\0"s, {true, 0}, "/home/a/level1.map", false},
        AnswerCase{"Newlines", "/tmp/a\nb/\nc.map\n\0"s, {true, 0}, "/tmp/a\nb/\nc.map\n", false},
        AnswerCase{"AnyByte", "/tmp/\x01\xff\\|.map\0"s, {true, 0}, "/tmp/\x01\xff\\|.map", false},
        AnswerCase{"Cancelled", "", {true, 0}, "", false},
        // Cut short: the end mark is missing, or the helper died.
        AnswerCase{"NoEndMark", "/home/a/lev", {true, 0}, "", true},
        AnswerCase{"Crashed", "/home/a/level1.map\0"s, {false, SIGSEGV}, "", true},
        AnswerCase{"CrashedSilently", "", {false, SIGKILL}, "", true},
        AnswerCase{"NoDisplay", "", {true, kDialogExitNoDisplay}, "", true},
        AnswerCase{"ExitCode", "/a\0"s, {true, 1}, "", true},
        AnswerCase{"OnlyEndMark", "\0"s, {true, 0}, "", true},
        AnswerCase{"TwoPaths", "/a\0/b\0"s, {true, 0}, "", true},
        // The longest path the system opens, and one byte more than any.
        AnswerCase{"LongestPath",
                   "/" + std::string(kMaxDialogAnswerBytes - 2, 'x') + '\0',
                   {true, 0},
                   "/" + std::string(kMaxDialogAnswerBytes - 2, 'x'),
                   false},
        AnswerCase{"TooLong",
                   "/" + std::string(kMaxDialogAnswerBytes - 1, 'x') + '\0',
                   {true, 0},
                   "",
                   true},
        // What the game reads of a flood before it kills the helper.
        AnswerCase{"FloodKilled",
                   std::string(kMaxDialogAnswerBytes + 1, '\0'),
                   {false, SIGKILL},
                   "",
                   true}),
    [](const ::testing::TestParamInfo<AnswerCase>& param) {
      return std::string(param.param.name);
    });

TEST(Answer, TooLongIsSaidAsSuchWhateverTheExit) {
  const DialogAnswer answer =
      DecodeDialogAnswer(std::string(kMaxDialogAnswerBytes + 1, 'x'), {false, SIGKILL});
  EXPECT_EQ(answer.failure, "the file dialog sent an answer longer than " +
                                std::to_string(kMaxDialogAnswerBytes) + " bytes");
}

TEST(Answer, EncodedPathsComeBackAsTheyWere) {
  const std::vector<std::string> paths = {"/a", "/tmp/x\ny.map",
                                          "/" + std::string(kMaxDialogAnswerBytes - 2, 'x')};
  for (const std::string& path : paths) {
    EXPECT_EQ(DecodeDialogAnswer(EncodeDialogAnswer(path), {true, 0}).path, path);
  }
  EXPECT_EQ(EncodeDialogAnswer(""), "");
}

DialogLaunch Shell(const std::string& script, std::vector<std::string> env = {}) {
  return DialogLaunch{{"/bin/sh", "-c", script}, std::move(env)};
}

// Runs the launch to its end (or until Poll has been asked rounds times).
HelperExit RunToEnd(DialogProcess& process, int rounds = 2000) {
  for (int i = 0; i < rounds && !process.Poll(std::chrono::milliseconds(10)); ++i) {
  }
  return process.Finish();
}

TEST(HelperProcess, AnswerBytesAndExitArrive) {
  DialogProcess process;
  std::string error;
  ASSERT_TRUE(process.Start(Shell("printf '/tmp/a\\nb.map\\000'"), error)) << error;
  const HelperExit exit = RunToEnd(process);
  EXPECT_TRUE(exit.exited);
  EXPECT_EQ(exit.code, 0);
  EXPECT_EQ(process.answer(), "/tmp/a\nb.map\0"s);
}

TEST(HelperProcess, DeathBySignalIsReported) {
  DialogProcess process;
  std::string error;
  ASSERT_TRUE(process.Start(Shell("printf '/half'; kill -9 $$"), error)) << error;
  const HelperExit exit = RunToEnd(process);
  EXPECT_FALSE(exit.exited);
  EXPECT_EQ(exit.code, SIGKILL);
  EXPECT_FALSE(DecodeDialogAnswer(process.answer(), exit).failure.empty());
}

TEST(HelperProcess, MissingProgramDoesNotStart) {
  DialogProcess process;
  std::string error;
  EXPECT_FALSE(process.Start(DialogLaunch{{"/nonexistent/kolvane-dialog"}, {}}, error));
  EXPECT_NE(error.find("/nonexistent/kolvane-dialog"), std::string::npos) << error;
}

// The helper sees exactly the environment it was given, nothing of the
// game's own.
TEST(HelperProcess, EnvironmentIsExactlyTheGivenOne) {
  ::setenv("KOLVANE_TEST_SECRET", "leak", 1);
  DialogProcess process;
  std::string error;
  ASSERT_TRUE(process.Start(
      DialogLaunch{{"/usr/bin/env"}, {"GSETTINGS_BACKEND=memory", "HOME=/home/x"}}, error));
  RunToEnd(process);
  ::unsetenv("KOLVANE_TEST_SECRET");
  EXPECT_EQ(process.answer(), "GSETTINGS_BACKEND=memory\nHOME=/home/x\n");
}

// Signals the game ignores or handles start at their defaults in the
// helper, and the game's open files do not reach it.
TEST(HelperProcess, StartsWithDefaultSignalsAndNoInheritedFiles) {
  ::signal(SIGPIPE, SIG_IGN);
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  const int open = ::open("/dev/null", O_RDONLY);  // no O_CLOEXEC
  ASSERT_GE(open, 3);
  DialogProcess process;
  std::string error;
  const bool started =
      process.Start(Shell("grep -E '^Sig(Ign|Blk)' /proc/self/status; [ -e /proc/self/fd/" +
                          std::to_string(open) + " ] && echo inherited; exit 0"),
                    error);
  RunToEnd(process);
  ::close(open);
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
  ASSERT_TRUE(started) << error;
  unsigned long long blockedMask = ~0ull, ignoredMask = ~0ull;
  ASSERT_EQ(std::sscanf(process.answer().c_str(), "SigBlk: %llx SigIgn: %llx", &blockedMask,
                        &ignoredMask),
            2)
      << process.answer();
  // Signals 1 to 31; the C library keeps two real-time signals of its own.
  constexpr unsigned long long kStandardSignals = 0x7fffffffull;
  EXPECT_EQ(blockedMask & kStandardSignals, 0u) << process.answer();
  EXPECT_EQ(ignoredMask & kStandardSignals, 0u) << process.answer();
  EXPECT_EQ(process.answer().find("inherited"), std::string::npos) << "a descriptor leaked";
}

// Cancel closes the helper's stdin, which a helper takes as its cue; one
// that does not listen is killed after the grace period.
TEST(HelperProcess, CancelEndsTheHelper) {
  struct Case {
    const char* script;
    bool exited;
    int code;
  };
  for (const Case& c :
       {Case{"read line; exit 7", true, 7}, Case{"exec sleep 60", false, SIGKILL}}) {
    DialogProcess process;
    std::string error;
    ASSERT_TRUE(process.Start(Shell(c.script), error)) << error;
    EXPECT_FALSE(process.Poll(std::chrono::milliseconds(50))) << c.script << " ended by itself";
    process.Cancel(std::chrono::milliseconds(300));
    const HelperExit exit = process.Finish();
    EXPECT_EQ(exit.exited, c.exited) << c.script;
    EXPECT_EQ(exit.code, c.code) << c.script;
  }
}

// Gone: no such process, or a zombie left for another parent to reap (a
// child of the helper belongs to init once the helper has ended).
bool Gone(pid_t pid) {
  if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

bool GoneWithin(pid_t pid, std::chrono::seconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!Gone(pid)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

pid_t PidIn(const std::string& file) {
  for (int i = 0; i < 500; ++i) {  // the helper may have written it only just
    std::ifstream in(file);
    long pid = 0;
    if (in >> pid && pid > 0) return static_cast<pid_t>(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

// Broken helpers: the game stops waiting when the helper ends, whatever its
// children do, takes no more than the longest answer, and whatever the
// helper started ends with it. Each child's pid goes to $KID.
struct HostileCase {
  const char* name;
  const char* script;
  bool cancel;      // the game closes the dialog (else the helper ends by itself)
  HelperExit exit;  // how the helper ended
  bool answerTooLong;
};

class HostileHelper : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileHelper, EndsWithAllItStartedAndABoundedAnswer) {
  const HostileCase& c = GetParam();
  const testing::TempDir temp;
  const std::string kid = temp.File("kid");
  DialogProcess process;
  std::string error;
  ASSERT_TRUE(process.Start(Shell(c.script, {"KID=" + kid}), error)) << error;
  const pid_t child = PidIn(kid);
  ASSERT_GT(child, 0) << "the helper named no child";
  if (c.cancel) {
    EXPECT_FALSE(process.Poll(std::chrono::milliseconds(50))) << "ended by itself";
    process.Cancel(std::chrono::milliseconds(300));
  } else {
    // A deadline, not a measure: a game that waited for the pipe's end
    // would wait here as long as the child lives.
    bool ended = false;
    for (int i = 0; i < 1000 && !ended; ++i) ended = process.Poll(std::chrono::milliseconds(10));
    EXPECT_TRUE(ended) << "still waiting after 10 s";
  }
  const HelperExit exit = process.Finish();
  EXPECT_EQ(exit.exited, c.exit.exited);
  EXPECT_EQ(exit.code, c.exit.code);
  EXPECT_LE(process.answer().size(), kMaxDialogAnswerBytes + 1);
  EXPECT_EQ(process.answer().size() > kMaxDialogAnswerBytes, c.answerTooLong);
  EXPECT_FALSE(DecodeDialogAnswer(process.answer(), exit).failure.empty() && c.answerTooLong);
  EXPECT_TRUE(GoneWithin(child, std::chrono::seconds(5))) << "the helper's child lives on";
  EXPECT_EQ(process.pid(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileHelper,
    ::testing::Values(HostileCase{"ExitsLeavingAChild",
                                  "sleep 100000 & echo $! > \"$KID\"; exit 0",
                                  false,
                                  {true, 0},
                                  false},
                      // The child keeps the answer pipe open and goes on writing to it.
                      HostileCase{
                          "ChildHoldsTheAnswerPipe",
                          "(while :; do printf x; sleep 0.01; done) & echo $! > \"$KID\"; exit 0",
                          false,
                          {true, 0},
                          false},
                      HostileCase{"Floods",
                                  "sleep 100000 & echo $! > \"$KID\"; exec cat /dev/zero",
                                  false,
                                  {false, SIGKILL},
                                  true},
                      HostileCase{"FloodingChild",
                                  "cat /dev/zero & echo $! > \"$KID\"; wait",
                                  false,
                                  {false, SIGKILL},
                                  true},
                      HostileCase{"CancelledWithAChild",
                                  "sleep 100000 & echo $! > \"$KID\"; read line; exit 7",
                                  true,
                                  {true, 7},
                                  false},
                      HostileCase{"DeafToCancelWithAChild",
                                  "sleep 100000 & echo $! > \"$KID\"; exec sleep 60",
                                  true,
                                  {false, SIGKILL},
                                  false}),
    [](const ::testing::TestParamInfo<HostileCase>& param) {
      return std::string(param.param.name);
    });

// The helper leads a process group of its own, so that the terminal's
// Ctrl+C and hangup reach the game alone, and the game can end the group.
TEST(HelperProcess, LeadsAProcessGroupOfItsOwn) {
  DialogProcess process;
  std::string error;
  ASSERT_TRUE(process.Start(Shell("cut -d' ' -f5 /proc/self/stat; read line"), error)) << error;
  const pid_t helper = process.pid();
  for (int i = 0; i < 500 && process.answer().empty(); ++i)
    process.Poll(std::chrono::milliseconds(10));
  process.Cancel(std::chrono::milliseconds(1000));
  process.Finish();
  // cut runs as the shell's child, in the shell's group.
  EXPECT_EQ(process.answer(), std::to_string(helper) + "\n");
  EXPECT_NE(::getpgrp(), helper);
}

}  // namespace
}  // namespace kolvane
