/*
 * Manages a block of pixels whose used part may begin some way in, keeping first_ + size_ within
 * capacity_. New memory comes from Allocate, and an operation that needs another block fills a
 * second store before moving it in, so a failed allocation leaves the old pixels in place.
 */
#include "platform/draw/pixel_store.h"

#include <algorithm>
#include <new>

namespace kolvane {

// An empty store owns no memory at all. The block must come from the malloc family because Free
// releases it with std::free.
std::unique_ptr<FramePixel[], PixelStore::Free> PixelStore::Allocate(size_t count) {
  if (count == 0) return nullptr;
  auto* memory = static_cast<FramePixel*>(std::calloc(count, sizeof(FramePixel)));
  if (memory == nullptr) throw std::bad_alloc();
  return std::unique_ptr<FramePixel[], Free>(memory);
}

PixelStore::PixelStore(size_t count, FramePixel value)
    : memory_(Allocate(count)), capacity_(count), size_(count) {
  // Zero needs no pass, as Allocate's memory is already zeroed.
  if (value != 0) std::fill(begin(), end(), value);
}

PixelStore::PixelStore(std::initializer_list<FramePixel> values) : PixelStore(values.size()) {
  std::copy(values.begin(), values.end(), begin());
}

PixelStore::PixelStore(const PixelStore& other) : PixelStore(other.size()) {
  std::copy(other.begin(), other.end(), begin());
}

PixelStore& PixelStore::operator=(const PixelStore& other) {
  if (this != &other) *this = PixelStore(other);
  return *this;
}

PixelStore::PixelStore(PixelStore&& other) noexcept
    : memory_(std::move(other.memory_)),
      capacity_(other.capacity_),
      first_(other.first_),
      size_(other.size_) {
  // Without this the emptied store would still report pixels over a null block.
  other.capacity_ = other.first_ = other.size_ = 0;
}

PixelStore& PixelStore::operator=(PixelStore&& other) noexcept {
  memory_ = std::move(other.memory_);
  capacity_ = other.capacity_, first_ = other.first_, size_ = other.size_;
  other.capacity_ = other.first_ = other.size_ = 0;
  return *this;
}

PixelStore& PixelStore::operator=(std::initializer_list<FramePixel> values) {
  return *this = PixelStore(values);
}

void PixelStore::resize(size_t count) {
  // With capacity 10 and first_ 2, up to 8 pixels fit in place.
  if (count <= capacity_ - first_) {
    // Slides and earlier shrinking can leave old pixels beyond the end, so they are cleared here.
    if (count > size_) std::fill(end(), data() + count, FramePixel{0});
    size_ = count;
    return;
  }
  // The new block is exactly count pixels, so any sliding room is gone.
  PixelStore grown(count);
  std::copy(begin(), end(), grown.begin());
  *this = std::move(grown);
}

void PixelStore::MakeSlidingRoom(size_t room) {
  PixelStore roomy;
  // Six pixels with room 2 get a block of 10 and start at 2. Room from an earlier call is
  // replaced, not added to.
  roomy.memory_ = Allocate(size_ + 2 * room);
  roomy.capacity_ = size_ + 2 * room;
  roomy.first_ = room;
  roomy.size_ = size_;
  std::copy(begin(), end(), roomy.begin());
  *this = std::move(roomy);
}

bool PixelStore::Slide(std::ptrdiff_t by) {
  const auto first = static_cast<std::ptrdiff_t>(first_) + by;
  // From that state, by = 2 fits (4 + 6 = 10) and by = 3 does not. The sign is tested first
  // because a negative start would turn huge in the cast.
  if (first < 0 || static_cast<size_t>(first) + size_ > capacity_) return false;
  first_ = static_cast<size_t>(first);
  return true;
}

// Position and spare room do not count. Sizes are compared first, since std::equal reads as many
// pixels from b as a has.
bool operator==(const PixelStore& a, const PixelStore& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const PixelStore& a, const std::vector<FramePixel>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace kolvane
