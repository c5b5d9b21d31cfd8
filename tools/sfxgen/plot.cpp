// kolvane-sfxplot IN.wav OUT.png: draws a sound file as a picture, for judging
// by eye what no one can listen to on a build machine. Each column shows the
// span of the samples it covers (blue) and their loudness over 10 ms
// (orange); grey lines mark every 100 ms and half scale.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/wav_file.h"
#include "platform/image/image_writer.h"

namespace {

using kolvane::PixelBuffer;
using kolvane::PixelOf;
using kolvane::Rgb;

constexpr int kWidth = 1200, kHeight = 320;
constexpr int kMid = kHeight / 2;

void Put(PixelBuffer& image, int x, int y, kolvane::Colour colour) {
  if (x >= 0 && x < image.width && y >= 0 && y < image.height) image.Row(y)[x] = PixelOf(colour);
}

int YOf(double sample) {
  return kMid - static_cast<int>(sample / 32768.0 * (kMid - 4));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kolvane-sfxplot IN.wav OUT.png\n");
    return 2;
  }
  // A session recording may be longer than an effect: its samples are read
  // after the 44-byte header the game's writer puts, without the budget.
  std::vector<int16_t> s;
  std::FILE* in = std::fopen(argv[1], "rb");
  std::vector<uint8_t> bytes;
  if (in != nullptr) {
    for (int c; (c = std::fgetc(in)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(in);
  }
  if (bytes.size() > 44) {
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
      s.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
  } else {
    std::fprintf(stderr, "kolvane-sfxplot: %s: no samples\n", argv[1]);
    return 1;
  }
  PixelBuffer image(kWidth, kHeight);
  std::fill(image.pixels.begin(), image.pixels.end(), PixelOf(Rgb(250, 250, 250)));
  const double perColumn = static_cast<double>(s.size()) / kWidth;
  const int per100ms = 2205;
  for (size_t i = 0; i < s.size(); i += per100ms)
    for (int y = 0; y < kHeight; y += 2)
      Put(image, static_cast<int>(static_cast<double>(i) / perColumn), y, Rgb(200, 200, 200));
  for (int x = 0; x < kWidth; x += 2) {
    Put(image, x, YOf(16384), Rgb(220, 220, 220));
    Put(image, x, YOf(-16384), Rgb(220, 220, 220));
    Put(image, x, kMid, Rgb(180, 180, 180));
  }
  int lastRms = kMid;
  for (int x = 0; x < kWidth; ++x) {
    const auto from = static_cast<size_t>(x * perColumn);
    const auto to = std::max(from + 1, static_cast<size_t>((x + 1) * perColumn));
    int low = 0, high = 0;
    for (size_t i = from; i < to && i < s.size(); ++i)
      low = std::min<int>(low, s[i]), high = std::max<int>(high, s[i]);
    for (int y = YOf(high); y <= YOf(low); ++y) Put(image, x, y, Rgb(40, 90, 200));
    double sum = 0;
    size_t n = 0;
    const size_t centre = (from + to) / 2;
    for (size_t i = centre > 110 ? centre - 110 : 0; i < centre + 110 && i < s.size(); ++i, ++n)
      sum += static_cast<double>(s[i]) * s[i];
    const int rmsY = YOf(n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0.0);
    for (int y = std::min(lastRms, rmsY); y <= std::max(lastRms, rmsY); ++y)
      Put(image, x, y, Rgb(240, 130, 20));
    lastRms = rmsY;
  }
  if (!kolvane::WritePng(argv[2], image)) {
    std::fprintf(stderr, "kolvane-sfxplot: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%s: %zu samples, %.2f s\n", argv[1], s.size(),
              static_cast<double>(s.size()) / 22050);
  return 0;
}
