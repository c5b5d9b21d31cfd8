// The entry point every fuzz target defines: libFuzzer calls it in the fuzz
// tree, replay_main.cpp calls it with each corpus file in the others.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
