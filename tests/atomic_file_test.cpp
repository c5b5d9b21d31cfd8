// Writing a file whole or not at all: what lands at the path, what the
// folder holds afterwards (compared byte for byte with before), and what a
// failing writer, another program swapping the temporary file and a signal
// leave behind.
#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "support/folder_state.h"
#include "support/scripted_game.h"

namespace kolvane {
namespace {

namespace fs = std::filesystem;
using kolvane::testing::FolderState;
using kolvane::testing::RegularEntry;
using kolvane::testing::Snapshot;
using kolvane::testing::TempDir;

// Describes a file the way Snapshot does, so that the result can be put into a FolderState and
// compared.
std::string RegularFile(mode_t mode, const std::string& bytes) {
  return RegularEntry(mode, bytes);
}

// Makes a file with exactly the given permissions. The stream is a temporary and is closed at the
// end of its statement, so the bytes are in place before chmod, and even mode 0 works. Setting the
// mode afterwards also keeps the umask from changing it.
void Put(const TempDir& dir, const std::string& name, const std::string& bytes, mode_t mode) {
  std::ofstream(dir.File(name), std::ios::binary) << bytes;
  ASSERT_EQ(::chmod(dir.File(name).c_str(), mode), 0);
}

mode_t CurrentUmask() {
  // The umask can only be read by setting another one. It belongs to the whole process, so the old
  // value goes back at once.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// The longest name that common file systems accept. A temporary name made by adding to it would be
// too long, so these cases need one that does not grow with the target's name.
const std::string kLongName(255, 'n');
const std::string kNew = "new bytes";

// One row of the table: what is in the folder beforehand, what is written where, and what must be
// found afterwards.
struct WriteCase {
  const char* name;
  // Null when the folder needs nothing besides the file "other" that every case gets.
  std::function<void(const TempDir&)> setUp;
  std::string path;     // in the fixture folder
  bool written;         // the new bytes land at path
  const char* refusal;  // a fragment of the error when not written
  // The entry at path afterwards, when written; the other entries must be as
  // they were.
  std::function<std::string()> entryAfter;
  // Last and with a default, so that only the row that writes no bytes has to name it.
  std::string bytes = kNew;  // what is written
  // Lets a failure print the row's name instead of the bytes of the struct.
  friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

// The entry expected for a file that did not exist before: 0666 less the umask's bits, so 0644
// under a umask of 022. It is a function so that the umask is read when the case runs, not when
// the table is built.
std::string NewFileForUmask() {
  return RegularFile(0666 & ~CurrentUmask(), kNew);
}

class AtomicWrite : public ::testing::TestWithParam<WriteCase> {
 protected:
  TempDir dir_;
};

TEST_P(AtomicWrite, WritesTheWholeFileOrLeavesTheFolderAsItWas) {
  const WriteCase& c = GetParam();
  Put(dir_, "other", "other bytes", 0644);
  if (c.setUp) c.setUp(dir_);
  // Taken after setUp and just before the write, so any difference found at the end comes from the
  // write.
  FolderState expected = Snapshot(dir_.path());
  std::string error;
  const bool written = WriteFileAtomically(dir_.File(c.path), c.bytes, error);
  EXPECT_EQ(written, c.written) << error;
  if (c.written) {
    EXPECT_EQ(error, "");
    // Adds or replaces this one entry. All the others stay as recorded, so the comparison at the
    // end also catches a temporary file left behind or a change to a neighbour.
    expected[c.path] = c.entryAfter();
  } else {
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    // The message must not contain the folder's path and must stay on one line, so that a caller
    // can put it into a line of its own.
    EXPECT_EQ(error.find(dir_.path().string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  EXPECT_EQ(Snapshot(dir_.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AtomicWrite,
    ::testing::Values(
        WriteCase{"NewName", nullptr, "out", true, "", NewFileForUmask},
        WriteCase{"NewNameOf255Bytes", nullptr, kLongName, true, "", NewFileForUmask},
        WriteCase{"Existing255ByteFileKeepsItsPermissions",
                  [](const TempDir& dir) { Put(dir, kLongName, "old", 0640); }, kLongName, true, "",
                  [] { return RegularFile(0640, kNew); }},
        WriteCase{"ExistingFileKeepsItsPermissions",
                  [](const TempDir& dir) { Put(dir, "out", "old bytes, longer", 0604); }, "out",
                  true, "", [] { return RegularFile(0604, kNew); }},
        WriteCase{"AFileNobodyMayReadStaysSo",
                  [](const TempDir& dir) { Put(dir, "out", "old", 0); }, "out", true, "",
                  [] { return RegularFile(0, ""); }},
        WriteCase{"ASecondNameOfTheOldFileKeepsTheOldBytes",
                  [](const TempDir& dir) {
                    Put(dir, "out", "old", 0600);
                    // Both names lead to the same file at first. Writing into it in place would
                    // change "second" as well, so the case passes only if a new file takes over
                    // the name "out".
                    fs::create_hard_link(dir.File("out"), dir.File("second"));
                  },
                  "out", true, "", [] { return RegularFile(0600, kNew); }},
        WriteCase{"ALinkIsReplacedAndItsTargetKept",
                  [](const TempDir& dir) { fs::create_symlink("other", dir.File("out")); }, "out",
                  true, "", [] { return RegularFile(0644, kNew); }},
        WriteCase{"ALinkToNothingIsReplaced",
                  [](const TempDir& dir) { fs::create_symlink("nowhere", dir.File("out")); }, "out",
                  true, "", NewFileForUmask},
        WriteCase{"NoBytes", nullptr, "empty", true, "",
                  [] { return RegularFile(0666 & ~CurrentUmask(), ""); }, ""},
        WriteCase{"AFolder", [](const TempDir& dir) { fs::create_directory(dir.File("sub")); },
                  "sub", false, "is a folder; not replaced", nullptr},
        WriteCase{"ALinkToAFolder",
                  [](const TempDir& dir) {
                    fs::create_directory(dir.File("sub"));
                    // The link must not be replaced although a link to a file is: the refusal goes
                    // by what the link leads to.
                    fs::create_symlink("sub", dir.File("out"));
                  },
                  "out", false, "is a folder; not replaced", nullptr},
        WriteCase{
            "AFifo",
            [](const TempDir& dir) { ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0); },
            "fifo", false, "is a FIFO, not a regular file; not replaced", nullptr},
        WriteCase{"APathEndingInASlash", nullptr, "sub/", false, "is a folder", nullptr},
        WriteCase{"AMissingFolder", nullptr, "nowhere/out", false, "the folder does not exist",
                  nullptr},
        WriteCase{"AFileAsTheFolder", nullptr, "other/out", false, "its folder is not a folder",
                  nullptr},
        WriteCase{"ANameTooLong", nullptr, std::string(256, 'n'), false, "File name too long",
                  nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AtomicWriteFolder, ARelativeNameIsWrittenInTheWorkingFolder) {
  TempDir dir;
  const fs::path before = fs::current_path();
  // With no folder in the name, the file and its temporary one belong in the working folder, which
  // is moved to an empty one for the call.
  fs::current_path(dir.path());
  std::string error;
  const bool written = WriteFileAtomically("plain", "bytes", error);
  fs::current_path(before);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(Snapshot(dir.path()).at("plain"), RegularFile(0666 & ~CurrentUmask(), "bytes"));
  // The written file is the only entry, so no temporary file stayed behind.
  EXPECT_EQ(Snapshot(dir.path()).size(), 1u);
}

TEST(AtomicWriteFolder, AFolderThatMayNotBeWrittenIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write in any folder";
  TempDir dir;
  fs::create_directory(dir.File("locked"));
  Put(dir, "locked/out", "old", 0644);
  // The file itself remains writable; it is the folder that allows no new entry. A writer that
  // fell back to overwriting the file in place would succeed here and fail the test.
  ASSERT_EQ(::chmod(dir.File("locked").c_str(), 0555), 0);
  // Taken after the chmod, since the snapshot has to match the folder as the writer finds it.
  const FolderState before = Snapshot(dir.path());
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir.File("locked/out"), kNew, error));
  EXPECT_NE(error.find("cannot create a file in its folder: Permission denied"), std::string::npos)
      << error;
  EXPECT_EQ(Snapshot(dir.path()), before);
  ::chmod(dir.File("locked").c_str(), 0755);
}

TEST(AtomicWriteFolder, AReplacedFileKeepsItsOwnerWhenRootWritesIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  TempDir dir;
  Put(dir, "out", "old", 0640);
  // Ids other than root's, so that a new file simply left to root would be noticed.
  constexpr uid_t kSomeone = 65534;
  constexpr gid_t kSomeGroup = 65534;
  ASSERT_EQ(::chown(dir.File("out").c_str(), kSomeone, kSomeGroup), 0);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir.File("out"), kNew, error)) << error;
  struct stat info {};
  ASSERT_EQ(::stat(dir.File("out").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kSomeone);
  EXPECT_EQ(info.st_gid, kSomeGroup);
  // The mask drops the file type from st_mode and keeps the permission bits together with
  // set-user-ID, set-group-ID and sticky, none of which may appear.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The streamed writer: what a writer does to the temporary file, and what
// is left when it fails or another program meddles with the folder.
struct StreamCase {
  const char* name;
  // Gets the folder and the temporary file's descriptor.
  std::function<bool(const TempDir&, int fd, std::string& error)> write;
  const char* refusal;  // "" when the write succeeds
  friend void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }
};

// The one entry of the folder that was not there before: the temporary file.
std::string TempName(const TempDir& dir) {
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    // These are the names the tests below put in the folder themselves. A test that adds another
    // must add it here too, or it could be taken for the temporary file.
    if (name != "victim" && name != "out") return name;
  }
  return "";
}

// Puts something else at the temporary file's name, as a program with write
// access to the folder could between two calls of the writer.
bool SwapTempFor(const TempDir& dir, const std::function<void(const std::string&)>& plant) {
  const std::string temp = TempName(dir);
  // A missing temporary file, or a name over 32 characters, makes the writer fail without the
  // expected message, and so fails the case.
  if (temp.empty() || temp.size() > 32) return false;
  // Removes only the name. The writer's descriptor still leads to the original file, so bytes
  // written later go there and not to what is planted.
  fs::remove(dir.File(temp));
  plant(dir.File(temp));
  return true;
}

class AtomicWriteStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(AtomicWriteStream, LeavesNoTemporaryFileAndNoForeignBytesInPlace) {
  const StreamCase& c = GetParam();
  TempDir dir;
  Put(dir, "victim", "victim bytes", 0644);
  Put(dir, "out", "old out", 0644);
  FolderState expected = Snapshot(dir.path());
  std::string error;
  // Adds the folder to the arguments the writer is called with, since the rows that swap the
  // temporary file have to find it there.
  const bool written = WriteFileAtomicallyWith(
      dir.File("out"), [&](int fd, std::string& why) { return c.write(dir, fd, why); }, error);
  // A row with an empty refusal is one that must succeed.
  EXPECT_EQ(written, *c.refusal == '\0') << error;
  if (written) expected["out"] = RegularFile(0644, "streamed");
  // An empty fragment is found in any string, so for a successful row this line demands nothing.
  EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
  // For a refused row the folder must be just as before: "out" with its old bytes, "victim"
  // untouched, and the planted link gone as well.
  EXPECT_EQ(Snapshot(dir.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, AtomicWriteStream,
    ::testing::Values(
        StreamCase{"PiecesInTurn",
                   [](const TempDir&, int fd, std::string& error) {
                     // The second piece has to follow the first without a gap or an overwrite:
                     // "stre" and "amed" give "streamed".
                     return WriteAllBytes(fd, "stre", error) && WriteAllBytes(fd, "amed", error);
                   },
                   ""},
        StreamCase{"AWriterThatFails",
                   [](const TempDir&, int fd, std::string& error) {
                     // Leaves half a file behind on purpose, which must neither reach "out" nor
                     // stay in the folder.
                     WriteAllBytes(fd, "half", error);
                     // The writer's own reason has to come through to the caller.
                     error = "the encoder gave up";
                     return false;
                   },
                   "the encoder gave up"},
        StreamCase{"TheTemporaryNameSwappedForALinkToAnotherFile",
                   [](const TempDir& dir, int fd, std::string& error) {
                     // All the bytes are written before the swap, so it falls in the last moment
                     // before the file is put in place.
                     return WriteAllBytes(fd, "streamed", error) &&
                            SwapTempFor(dir, [&](const std::string& temp) {
                              fs::create_symlink(dir.File("victim"), temp);
                            });
                   },
                   "its temporary file was replaced by another program; nothing written"},
        StreamCase{"TheTemporaryNameSwappedForAHardLinkToAnotherFile",
                   [](const TempDir& dir, int fd, std::string& error) {
                     // A hard link is a regular file just like the temporary one, so a look at the
                     // file type alone would not notice this swap.
                     return WriteAllBytes(fd, "streamed", error) &&
                            SwapTempFor(dir, [&](const std::string& temp) {
                              fs::create_hard_link(dir.File("victim"), temp);
                            });
                   },
                   "its temporary file was replaced by another program"},
        StreamCase{"TheTemporaryNameSwappedBeforeTheFirstByte",
                   [](const TempDir& dir, int fd, std::string& error) {
                     // Here the swap comes first. The bytes then go through the open descriptor
                     // into the removed file; a writer that opened the name again would follow the
                     // link and overwrite "victim".
                     return SwapTempFor(dir,
                                        [&](const std::string& temp) {
                                          fs::create_symlink(dir.File("victim"), temp);
                                        }) &&
                            WriteAllBytes(fd, "streamed", error);
                   },
                   "its temporary file was replaced by another program"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AtomicWriteStreamThrows, AWriterThatThrowsLeavesNoTemporaryFile) {
  TempDir dir;
  Put(dir, "out", "old out", 0644);
  const FolderState before = Snapshot(dir.path());
  std::string error;
  // The exception must reach the caller unchanged in type, with the temporary file removed on its
  // way out.
  EXPECT_THROW(WriteFileAtomicallyWith(
                   dir.File("out"),
                   [](int fd, std::string& why) -> bool {
                     WriteAllBytes(fd, "half", why);
                     throw std::runtime_error("the encoder ran out of memory");
                   },
                   error),
               std::runtime_error);
  EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST(WriteAllBytes, SaysWhyAFullDeviceTakesNothing) {
  // On this Linux device every write fails for lack of space, which tests the error path without
  // filling a disk.
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  std::string error;
  EXPECT_FALSE(WriteAllBytes(fd, "bytes", error));
  EXPECT_EQ(error, "No space left on device");
  ::close(fd);
}

// A signal that arrives while a file is written, in a child process that
// installed the tool's handlers: the temporary file goes and the child ends
// by the signal, unless the signal was ignored from the start.
struct SignalCase {
  const char* name;
  int signal;
  // Whether the child ignores the signal before it installs the handlers, as a program started
  // under nohup does with SIGHUP.
  bool ignoredBefore;
  friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

class AtomicWriteSignal : public ::testing::TestWithParam<SignalCase> {};

// Exit codes of the child that tell what went wrong in it.
constexpr int kChildNoTempFile = 3;
constexpr int kChildWriteFailed = 4;

TEST_P(AtomicWriteSignal, RemovesTheTemporaryFileAndEndsByTheSignal) {
  const SignalCase& c = GetParam();
  TempDir dir;
  Put(dir, "out", "old out", 0644);
  FolderState expected = Snapshot(dir.path());
  // The signal is raised in a child because it is meant to end the process, which would otherwise
  // take the test program with it.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Has to come before the handlers are installed, because they must find the signal ignored and
    // leave it so.
    if (c.ignoredBefore) ::signal(c.signal, SIG_IGN);
    RemoveTemporaryFilesOnSignals();
    std::string error;
    const bool written = WriteFileAtomicallyWith(
        dir.File("out"),
        [&](int fd, std::string& why) {
          // Without a temporary file at this point, its absence afterwards would prove nothing.
          // The child leaves by _exit, so it neither goes on to the parent's checks nor runs the
          // destructor of dir, which the parent still needs.
          if (TempName(dir).empty()) ::_exit(kChildNoTempFile);
          if (!WriteAllBytes(fd, "streamed", why)) return false;
          ::raise(c.signal);
          // Reached only when the signal was ignored; the write then finishes as usual and the
          // child exits with 0.
          return true;
        },
        error);
    ::_exit(written ? 0 : kChildWriteFailed);
  }
  int status = 0;
  // Waits for the child's end, so the snapshot below is not taken while the child is still at
  // work.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (c.ignoredBefore) {
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    expected["out"] = RegularFile(0644, "streamed");
  } else {
    // Ending by the signal itself, not by an exit code, lets a shell or another parent see that
    // the program was interrupted.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal);
  }
  // After a deadly signal this is the folder from before the fork, with the old "out" and no
  // temporary file.
  EXPECT_EQ(Snapshot(dir.path()), expected);
}

// SIGHUP comes twice: once to end the child, and once ignored, where the new bytes must land in
// "out".
INSTANTIATE_TEST_SUITE_P(Signals, AtomicWriteSignal,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT, false},
                                           SignalCase{"Terminate", SIGTERM, false},
                                           SignalCase{"HangUp", SIGHUP, false},
                                           SignalCase{"HangUpIgnoredByNohup", SIGHUP, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kolvane
