// Writing a file whole or not at all. Every file the level tool writes and
// every file the game saves goes through here, so that a reader sees the old
// bytes or the new ones, never a mix, and a failure, a full disk or a signal
// leaves nothing behind.
//
// How: a new temporary file with a short random name (".kolvane-XXXXXXXXXXXX.tmp")
// is created in the folder of the path, exclusively and without following a
// symbolic link; it is written and synced through the descriptor that created
// it, never opened again by name; then it is renamed over the path and the
// folder is synced. Because the temporary name does not grow with the path's
// name, every legal name (up to 255 bytes) can be written and replaced.
//
// The path itself: a new name is created with the permissions the umask
// allows; an existing regular file is replaced and its permissions are kept,
// and its owner and group as far as the user may give them.
// A path that is a symbolic link is replaced by the new file: the link goes,
// and the file it pointed to is left as it was; the new file takes the
// permissions of that file. A folder, FIFO, device or socket at the path,
// or a link to one, is refused. Write permission on the old file is not
// asked for (the folder's decides); callers that want a write-protected
// file kept, as the level tool does, check that first.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

// Writes bytes as the file at path, as above. False with the reason in
// error: one line, without the path ("the folder does not exist", "No space
// left on device", ...). Called by the level tool's writers and the game's
// saved files.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error);

// Writes the bytes a streaming writer produces: write gets the descriptor of
// the temporary file (open for writing, at offset 0) and returns whether it
// wrote everything, with the reason in its error when not. It must not close
// the descriptor. The rest is as WriteFileAtomically. Used by the image
// writers, which produce their bytes piece by piece.
using DescriptorWriter = std::function<bool(int fd, std::string& error)>;
bool WriteFileAtomicallyWith(const std::string& path, const DescriptorWriter& write,
                             std::string& error);

// Writes all of bytes to fd, across short writes and interrupted calls.
// False with strerror's text in error. For DescriptorWriters and for
// standard output.
bool WriteAllBytes(int fd, std::string_view bytes, std::string& error);

// What a file of this mode is, said of one that is not a regular file: "is
// a folder", "is a FIFO, not a regular file", ... The writers here and the
// level tool's input checks refuse such files in these words.
std::string KindOfFile(mode_t mode);

// Removes the temporary files of the writes now in flight in this process.
// Async-signal-safe: meant for a signal handler that then ends the process.
// A write that began after it ran is not affected.
void RemoveTemporaryFilesInFlight() noexcept;

// Installs handlers for SIGINT, SIGTERM and SIGHUP that remove the temporary
// files in flight and then end the process by the same signal, as its
// default action would. Called once by the level tool's main(); a program
// with handlers of its own calls RemoveTemporaryFilesInFlight from them.
void RemoveTemporaryFilesOnSignals();

}  // namespace kolvane
