/*
 * Remembers composited stacks from batch to batch so that a repeated one can be copied instead of
 * composited layer by layer. UseKeptStacks looks up each stack and either points it at its kept
 * pixels or may reserve room for them; once the caller has composited, KeepStacks reads the
 * reserved ones back from the frame and drops stale entries. Pointers handed out between the two
 * steps lead into the map's own entries, so the cache must not be emptied in between.
 */
#include "platform/draw/stack_cache.h"

#include <algorithm>
#include <functional>

namespace kolvane {

namespace {

// Compares the addresses a layer reads from, not the pixels there, so a match means equal pixels
// only while that memory keeps its contents.
bool SameLayer(const StackLayer& a, const StackLayer& b) {
  return a.src == b.src && a.srcStride == b.srcStride && a.bits.first == b.bits.first &&
         a.bits.stride == b.bits.stride && a.bits.firstBit == b.bits.firstBit &&
         a.alpha == b.alpha && a.firstRow == b.firstRow && a.endRow == b.endRow;
}

// Boost's hash_combine step, on 64-bit words.
void Mix(size_t& seed, uint64_t value) {
  seed ^= std::hash<uint64_t>{}(value) + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
}

StackKey KeyOf(const CompositeStack& stack) {
  StackKey key;
  key.width = stack.width;
  key.height = stack.height;
  key.count = stack.count;
  std::copy(stack.layers, stack.layers + stack.count, key.layers.begin());
  return key;
}

// The kept pixels of a stack as its only layer.
StackLayer CopyLayer(const StoredStack& stored, int width, int height) {
  StackLayer layer;
  layer.src = stored.pixels.data();
  layer.srcStride = width;
  layer.firstRow = 0;
  layer.endRow = height;
  return layer;
}

// Whether the key is of a stack of this size and these layers.
bool KeyIs(const StackKey& key, int width, int height, const StackLayer* layers, int count) {
  return key.width == width && key.height == height && key.count == count &&
         std::equal(layers, layers + count, key.layers.begin(), SameLayer);
}

// Keys and views are both hashed here, since a lookup by view finds a stored key only if their
// hashes agree. The strides are left out; layers that differ only there collide, and KeyIs tells
// them apart.
size_t HashOf(int width, int height, const StackLayer* layers, int count) {
  size_t seed = 0;
  Mix(seed, static_cast<uint64_t>(width) << 32 | static_cast<uint32_t>(height));
  for (int l = 0; l < count; ++l) {
    const StackLayer& layer = layers[l];
    Mix(seed, reinterpret_cast<uintptr_t>(layer.src));
    Mix(seed, reinterpret_cast<uintptr_t>(layer.bits.first) ^
                  static_cast<uint64_t>(layer.bits.firstBit) << 48);
    Mix(seed, static_cast<uint64_t>(layer.alpha) << 32 ^ static_cast<uint32_t>(layer.firstRow) ^
                  static_cast<uint64_t>(layer.endRow) << 16);
  }
  return seed;
}

}  // namespace

bool StackKey::operator==(const StackKey& other) const {
  return KeyIs(other, width, height, layers.data(), count);
}

size_t StackKeyHash::operator()(const StackKey& key) const {
  return HashOf(key.width, key.height, key.layers.data(), key.count);
}

size_t StackKeyHash::operator()(const StackView& view) const {
  const CompositeStack& s = *view.stack;
  return HashOf(s.width, s.height, s.layers, s.count);
}

bool StackKeyEqual::operator()(const StackKey& a, const StackView& b) const {
  const CompositeStack& s = *b.stack;
  return KeyIs(a, s.width, s.height, s.layers, s.count);
}

void UseKeptStacks(StackCache& cache, CompositeStack* stacks, size_t count) {
  ++cache.batch;
  cache.toKeep.clear();
  for (size_t s = 0; s < count; ++s) {
    CompositeStack& stack = stacks[s];
    auto at = cache.stacks.find(StackView{&stack});
    const bool fresh = at == cache.stacks.end();
    if (fresh) at = cache.stacks.try_emplace(KeyOf(stack)).first;
    StoredStack& stored = at->second;
    // Read before it is overwritten: a value equal to the current batch means the same stack
    // already came up in this batch.
    const uint64_t seenBefore = stored.lastUsed;
    stored.lastUsed = cache.batch;
    if (stored.kept) {
      stack.layers = &stored.copy;
      stack.count = 1;
      continue;
    }
    // Kept from the first batch after the one it was first seen in, and only
    // once however often the batch draws it.
    const size_t pixels = static_cast<size_t>(stack.width) * static_cast<size_t>(stack.height);
    if (fresh || seenBefore == cache.batch || !stored.pixels.empty() ||
        cache.keptPixels + pixels > kMaxKeptStackPixels)
      continue;
    // Sized before CopyLayer takes the data pointer, which a later reallocation would leave
    // dangling. `kept` stays false until KeepStacks has filled the pixels.
    stored.pixels.resize(pixels);
    stored.copy = CopyLayer(stored, stack.width, stack.height);
    cache.keptPixels += pixels;
    cache.toKeep.push_back({&stored, stack.dst, stack.dstStride});
  }
}

// Must run while the frame still shows the composited stacks, before anything else is drawn over
// them.
void KeepStacks(StackCache& cache) {
  for (const StackToKeep& keep : cache.toKeep) {
    StoredStack& stored = *keep.stored;
    const int64_t width = stored.copy.srcStride;
    for (int y = 0; y < stored.copy.endRow; ++y)
      std::copy_n(keep.frame + y * keep.frameStride, width, stored.pixels.data() + y * width);
    stored.kept = true;
  }
  cache.toKeep.clear();
  for (auto at = cache.stacks.begin(); at != cache.stacks.end();) {
    // With a limit of 3, a stack last drawn in batch 10 survives batch 13 and is erased at the end
    // of batch 14 unless drawn again. An entry that never got pixels subtracts 0.
    if (at->second.lastUsed + kStackUnusedBatches >= cache.batch) {
      ++at;
      continue;
    }
    cache.keptPixels -= at->second.pixels.size();
    at = cache.stacks.erase(at);
  }
}

void ForgetKeptStacks(StackCache& cache) {
  cache.stacks.clear();
  cache.toKeep.clear();
  cache.keptPixels = 0;
}

}  // namespace kolvane
