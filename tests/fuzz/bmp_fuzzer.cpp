// Any bytes as a BMP file in gfx/: the loader either makes a sprite whose
// pixels match its size or leaves the number empty; nothing else may happen.
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kolvane::fuzz::LoadAndDrawImage(data, size, ".bmp");
  return 0;
}
