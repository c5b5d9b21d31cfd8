// kolvane-sfxgen OUTDIR: synthesises the game's sound effects and writes them
// to OUTDIR/sfx/ as 16-bit mono WAV files at 22,050 Hz. The output is the
// same, byte for byte, on every run; the committed sfx/ is its output.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/sound_id.h"
#include "platform/audio/wav_file.h"
#include "tools/sfxgen/voices.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kolvane-sfxgen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::error_code error;
  std::filesystem::create_directories(root / "sfx", error);
  if (error) {
    std::fprintf(stderr, "kolvane-sfxgen: %s: %s\n", (root / "sfx").c_str(),
                 error.message().c_str());
    return 1;
  }
  for (int i = 0; i < kolvane::kSoundCount; ++i) {
    const auto id = static_cast<kolvane::SoundId>(i);
    const std::vector<uint8_t> bytes = kolvane::EncodeWav(sfxgen::MakeSound(id));
    const std::filesystem::path path = root / kolvane::kSoundFiles[static_cast<size_t>(i)];
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "kolvane-sfxgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
