// The dialog helper's answer: the bytes on its pipe and how it ended, read
// as the game reads them; and the child process itself, run with small
// stand-in programs in place of the helper.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dialog/dialog_result.h"
#include "platform/host/dialog_process.h"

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
        AnswerCase{"TwoPaths", "/a\0/b\0"s, {true, 0}, "", true}),
    [](const ::testing::TestParamInfo<AnswerCase>& param) {
      return std::string(param.param.name);
    });

TEST(Answer, EncodedPathsComeBackAsTheyWere) {
  const std::vector<std::string> paths = {"/a", "/tmp/x\ny.map", "/" + std::string(5000, 'x')};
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

}  // namespace
}  // namespace kolvane
