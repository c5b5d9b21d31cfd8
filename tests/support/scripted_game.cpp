/*
 * Gives tests a scratch folder tied to an object's lifetime, whole-file byte access and level
 * files built in memory. A fixture first becomes bytes and then goes through the same writer as
 * raw data, so a test can alter the bytes in between.
 */
#include "tests/support/scripted_game.h"

#include <fstream>
#include <random>

namespace kolvane::testing {

TempDir::TempDir() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("kolvane-test-" + std::to_string(random()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Restores the owner's rights first, so a folder that a test locked can still be emptied. The
  // error_code overloads keep a failed cleanup from throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  // Resuming one past each match counts overlaps: "aa" occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

namespace {
void PutInt32(std::vector<uint8_t>& bytes, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  // Low byte first on any host: 60 becomes 3C 00 00 00.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> LevelFixture::Bytes() const {
  std::vector<uint8_t> bytes;
  PutInt32(bytes, timeLimit);
  // Column by column, terrain before object: 4 + 289 * 8 = 2316 bytes.
  for (int x = 0; x < 17; ++x) {
    for (int y = 0; y < 17; ++y) {
      PutInt32(bytes, terrain[x][y]);
      PutInt32(bytes, object[x][y]);
    }
  }
  return bytes;
}

void LevelFixture::Write(const std::string& path) const {
  WriteBytes(path, Bytes());
}

}  // namespace kolvane::testing
