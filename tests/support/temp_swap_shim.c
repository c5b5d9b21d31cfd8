/* Loaded with LD_PRELOAD into the level tool by its tests, to act as another
 * program that can write in the output's folder, at the worst moment: just
 * after the tool has created a new file exclusively (O_CREAT|O_EXCL) in the
 * folder KOLVANE_SHIM_FOLDER. With KOLVANE_SHIM_VICTIM set, the new name is
 * swapped for a symbolic link to that file; with KOLVANE_SHIM_SIGNAL set,
 * that signal is raised in the creating thread. Both happen once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int meddled;

static int InWatchedFolder(const char* path, const char* folder) {
  const char* slash = strrchr(path, '/');
  return slash != NULL && (size_t)(slash - path) == strlen(folder) &&
         strncmp(path, folder, strlen(folder)) == 0;
}

static void Meddle(int fd, int flags) {
  const char* folder = getenv("KOLVANE_SHIM_FOLDER");
  if (fd < 0 || meddled || folder == NULL || (flags & (O_CREAT | O_EXCL)) != (O_CREAT | O_EXCL))
    return;
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, path, sizeof path - 1);
  if (length <= 0) return;
  path[length] = '\0';
  if (!InWatchedFolder(path, folder)) return;
  meddled = 1;
  const char* victim = getenv("KOLVANE_SHIM_VICTIM");
  const char* signalNumber = getenv("KOLVANE_SHIM_SIGNAL");
  if (victim != NULL && unlink(path) == 0) symlink(victim, path);
  if (signalNumber != NULL) raise(atoi(signalNumber));
}

static mode_t ModeOf(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(args, int) : 0;
}

#define KOLVANE_SHIM_OPEN(name)                                                 \
  int name(const char* path, int flags, ...) {                                 \
    static int (*real)(const char*, int, ...);                                 \
    if (real == NULL) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #name); \
    va_list args;                                                              \
    va_start(args, flags);                                                     \
    const mode_t mode = ModeOf(flags, args);                                   \
    va_end(args);                                                              \
    const int fd = real(path, flags, mode);                                    \
    Meddle(fd, flags);                                                         \
    return fd;                                                                 \
  }

#define KOLVANE_SHIM_OPENAT(name)                                                    \
  int name(int folder, const char* path, int flags, ...) {                          \
    static int (*real)(int, const char*, int, ...);                                 \
    if (real == NULL) real = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, #name); \
    va_list args;                                                                   \
    va_start(args, flags);                                                          \
    const mode_t mode = ModeOf(flags, args);                                        \
    va_end(args);                                                                   \
    const int fd = real(folder, path, flags, mode);                                 \
    Meddle(fd, flags);                                                              \
    return fd;                                                                      \
  }

KOLVANE_SHIM_OPEN(open)
KOLVANE_SHIM_OPEN(open64)
KOLVANE_SHIM_OPENAT(openat)
KOLVANE_SHIM_OPENAT(openat64)
