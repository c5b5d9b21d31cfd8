// kolvane-map: the level tool. See map_tool.h for the commands.
//
// What a command prints is gathered and written to standard output at the
// end, every write and the close checked: a full disk or a closed
// descriptor is a failure the user must hear of, not a silent exit 0. Any
// exception that escapes a command ends the tool with one line and exit 2,
// never an abort.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"
#include "tools/kolvane-map/map_tool.h"

namespace {

// A message on one line, however the library worded it.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

int Failed(const std::string& message) {
  std::cerr << "kolvane-map: " << OneLine(message) << "\n";
  return kolvane::kToolFailed;
}

int RunCommand(const std::vector<std::string>& args, std::ostringstream& out) {
  try {
    return kolvane::RunMapTool(args, out, std::cerr);
  } catch (const std::bad_alloc&) {
    return Failed("out of memory");
  } catch (const std::exception& error) {
    return Failed(error.what());
  } catch (...) {
    return Failed("an unexpected error ended the command");
  }
}

// A descriptor 1 or 2 closed by the caller would be handed to the first
// file the tool opens, and the output would land in it. Such a gap is
// filled with /dev/null; true when standard output was closed.
bool FillClosedStandardDescriptors() {
  bool stdoutClosed = false;
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    stdoutClosed = stdoutClosed || fd == STDOUT_FILENO;
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
  return stdoutClosed;
}

}  // namespace

int main(int argc, char** argv) {
  const bool stdoutClosed = FillClosedStandardDescriptors();
  kolvane::RemoveTemporaryFilesOnSignals();
  std::ostringstream out;
  const int code = RunCommand(std::vector<std::string>(argv + 1, argv + argc), out);
  const std::string printed = out.str();
  if (printed.empty()) return code;
  if (stdoutClosed) return Failed("cannot write to standard output: it is closed");
  std::string error;
  if (!kolvane::WriteAllBytes(STDOUT_FILENO, printed, error))
    return Failed("cannot write to standard output: " + error);
  // Some file systems (NFS) report a failed write only at the close.
  if (::close(STDOUT_FILENO) != 0 && errno != EINTR)
    return Failed(std::string("cannot write to standard output: ") + std::strerror(errno));
  return code;
}
