/*
 * Fills a bank by one loop over the file names; the two public loaders differ only in how a name
 * becomes a path.
 */
#include "platform/audio/sound_bank.h"

#include <cstdio>

#include "platform/audio/wav_file.h"
#include "platform/files/data_paths.h"

namespace kolvane {

namespace {

template <typename PathOf>
SoundBank LoadEach(PathOf pathOf) {
  SoundBank bank;
  // The index doubles as the SoundId value the mixer looks up, so file order must match the enum.
  for (size_t i = 0; i < kSoundFiles.size(); ++i) {
    const std::string path = pathOf(kSoundFiles[i]);
    std::string why;
    if (!LoadSoundFile(path, bank.samples[i], why)) {
      bank.samples[i].clear();
      std::fprintf(stderr, "kolvane: %s: %s; that sound stays silent\n", path.c_str(), why.c_str());
    }
  }
  return bank;
}

}  // namespace

SoundBank LoadSoundBank() {
  return LoadEach([](const char* name) { return GamePath(name); });
}

SoundBank LoadSoundBankFrom(const std::string& root) {
  return LoadEach([&root](const char* name) { return root + "/" + name; });
}

}  // namespace kolvane
