// The fuzz input as a file: the game's loaders take paths, so each input is
// written to one file per process and kind, rewritten for every input.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kolvane::fuzz {

// A folder of the process's own for its inputs, removed when the process
// ends. Not the temporary folder itself: thousands of rewrites a second there
// would flood everything else that watches it (a file dialog, say).
struct InputFolder {
  std::filesystem::path path;
  InputFolder()
      : path(std::filesystem::temp_directory_path() /
             ("kolvane-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~InputFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// Writes the bytes to <temp>/kolvane-fuzz-<pid>/input<suffix>; returns its path.
inline std::string WriteInput(const uint8_t* data, size_t size, const char* suffix) {
  static InputFolder folder;
  const std::string path = (folder.path / (std::string("input") + suffix)).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

// A broken promise of the code under test: report it and stop, as the
// sanitizers do, so libFuzzer keeps the input.
#define KOLVANE_FUZZ_CHECK(cond)                                                    \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

}  // namespace kolvane::fuzz
