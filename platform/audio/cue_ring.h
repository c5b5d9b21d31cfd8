// A single-producer, single-consumer ring of small values without a lock:
// one thread pushes, one other thread pops, and neither ever waits. The
// mixer keeps one per sending thread, so the clock's tick can ask for a
// sound while the main thread holds clockLock or the audio thread mixes.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace kolvane {

template <typename Value, size_t kCapacity>
class CueRing {
  static_assert((kCapacity & (kCapacity - 1)) == 0, "the capacity must be a power of two");

 public:
  // Producer only. False, dropping the value, when the ring is full: a sound
  // that cannot be queued is better lost than waited for.
  bool Push(Value value) {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == kCapacity) return false;
    slots_[head & (kCapacity - 1)] = value;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

  // Consumer only. False when nothing waits.
  bool Pop(Value& value) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    value = slots_[tail & (kCapacity - 1)];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<Value, kCapacity> slots_{};
  // Apart, so the two threads do not pass one cache line back and forth.
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace kolvane
