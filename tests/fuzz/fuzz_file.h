// The fuzz input as a file: the game's loaders take paths, so each input is
// written to one file per process and kind, rewritten for every input.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace kolvane::fuzz {

// The files written so far, removed when the process ends.
struct InputFiles {
  std::set<std::string> paths;
  ~InputFiles() {
    std::error_code ignored;
    for (const std::string& path : paths) std::filesystem::remove(path, ignored);
  }
};

// Writes the bytes to <temp>/kolvane-fuzz-<pid><suffix> and returns its path.
inline std::string WriteInput(const uint8_t* data, size_t size, const char* suffix) {
  static InputFiles files;
  static const std::string base =
      (std::filesystem::temp_directory_path() / ("kolvane-fuzz-" + std::to_string(::getpid())))
          .string();
  const std::string path = base + suffix;
  files.paths.insert(path);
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
