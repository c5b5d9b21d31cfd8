// Finished stacks (composite_stack.h) kept from one batch to the next. A
// stack's pixels depend on its layers alone, since its opaque bottom hides
// whatever lay beneath, and the fields of a map look alike: the same
// terrain, object, overlay and arrow come back on many fields and in frame
// after frame, scrolled or not. A stack seen in two batches running is kept
// after it is composited the second time; from then on it is copied, until
// it has gone unused for a few batches. Copying gives every pixel exactly as
// compositing would. Used by the quad compositor (band_compositing.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/draw/composite_stack.h"
#include "platform/draw/frame_size.h"

namespace kolvane {

// What decides a stack's pixels: its size and its layers, each by the
// texture memory it reads and how. Textures never change their pixels, and
// every texture made or dropped empties the cache, so equal keys mean equal
// pixels.
struct StackKey {
  int width = 0;
  int height = 0;
  int count = 0;
  std::array<StackLayer, kMaxStackLayers> layers{};  // only the first `count` are used

  bool operator==(const StackKey& other) const;
};

// A stack looked up by its own layers, without making a key of them.
struct StackView {
  const CompositeStack* stack = nullptr;
};

struct StackKeyHash {
  using is_transparent = void;
  size_t operator()(const StackKey& key) const;
  size_t operator()(const StackView& view) const;
};

struct StackKeyEqual {
  using is_transparent = void;
  bool operator()(const StackKey& a, const StackKey& b) const { return a == b; }
  bool operator()(const StackKey& a, const StackView& b) const;
  bool operator()(const StackView& a, const StackKey& b) const { return (*this)(b, a); }
};

struct StoredStack {
  std::vector<uint32_t> pixels;  // width × height once it is to be kept
  StackLayer copy;               // the kept pixels as a stack's only layer
  bool kept = false;             // `pixels` hold the composited stack
  uint64_t lastUsed = 0;         // the batch that last drew it
};

// A stack the batch composites now and keeps afterwards.
struct StackToKeep {
  StoredStack* stored = nullptr;
  const uint32_t* frame = nullptr;  // its first frame pixel, once composited
  int64_t frameStride = 0;
};

struct StackCache {
  std::unordered_map<StackKey, StoredStack, StackKeyHash, StackKeyEqual> stacks;
  uint64_t batch = 0;               // batches that composited stacks
  size_t keptPixels = 0;            // in all kept stacks together
  std::vector<StackToKeep> toKeep;  // this batch's, reused
};

// Batches a stack may go unused and still be kept: a frame may settle its
// map in more than one batch.
inline constexpr uint64_t kStackUnusedBatches = 3;
// Pixels all kept stacks may hold together: two frames' worth.
inline constexpr size_t kMaxKeptStackPixels = size_t{2} * kFrameWidth * kFrameHeight;

// Before compositing the batch's stacks: each stack that is kept becomes a
// copy of its kept pixels (its layers then point into the cache); each one
// seen in the batch before is listed in cache.toKeep. Called by the quad
// compositor with the batch's stacks, their layers in place.
void UseKeptStacks(StackCache& cache, CompositeStack* stacks, size_t count);

// After compositing: keeps the pixels of the stacks listed in cache.toKeep
// and forgets the stacks unused for longer than kStackUnusedBatches.
void KeepStacks(StackCache& cache);

// Empties the cache; called whenever a texture is made or dropped.
void ForgetKeptStacks(StackCache& cache);

}  // namespace kolvane
