// The game's sound files: RIFF WAVE, 16-bit signed PCM, mono, 22,050 Hz, the
// one format the generator writes and the mixer plays. Anything else is
// refused with a reason rather than converted: the files are the game's own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kolvane {

// A sound file may hold at most this much: 256 KiB on disk, 5 s of sound.
// The generator's effects are a few KB; a bigger file is not one of them.
inline constexpr long kMaxSoundFileBytes = 256L * 1024;
inline constexpr int kMaxSoundSamples = 5 * 22050;

// The bytes of a WAV file of those samples. Called by the generator and by
// the tests that keep what an audio driver played.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate = 22050);

// The samples of a WAV file's bytes; false with the reason ("truncated",
// "not 16-bit mono PCM at 22050 Hz", ...) when they are not a sound the game
// plays. Called by LoadSoundFile and by tests.
bool DecodeWav(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, std::string& why);

// Reads and decodes the file at path: only a regular file within the budget
// is read at all (a FIFO is never waited on). Called by the sound bank.
bool LoadSoundFile(const std::string& path, std::vector<int16_t>& samples, std::string& why);

}  // namespace kolvane
