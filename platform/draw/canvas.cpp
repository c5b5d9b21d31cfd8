// Canvas: the frame and the numbered sprites. Quads, 2D drawing and text are
// in canvas_quads.cpp, canvas_drawing.cpp and canvas_text.cpp; drawing what
// the frame recorded in canvas_replay.cpp.
#include "platform/draw/canvas.h"

#include <algorithm>
#include <cstdio>

#include "platform/draw/canvas_impl.h"
#include "platform/draw/pixel_rows.h"

namespace kolvane {

Sprite* Canvas::Impl::FindSprite(SpriteId sprite) {
  auto found = sprites.find(sprite);
  return found == sprites.end() ? nullptr : &found->second;
}

const Sprite* Canvas::Impl::FindSprite(SpriteId sprite) const {
  auto found = sprites.find(sprite);
  return found == sprites.end() ? nullptr : &found->second;
}

// Returns nullptr unless drawing is on and aimed at a sprite that exists. The caller is about to
// write into the buffer, so everything that still relies on its old pixels is dealt with first.
PixelBuffer* Canvas::Impl::SpriteToDraw() {
  if (!drawing || target.frame) return nullptr;
  Sprite* sprite = FindSprite(target.sprite);
  if (sprite == nullptr) return nullptr;
  // Recorded blits point at this buffer rather than a copy, so they must reach the frame before
  // its pixels change.
  if (record.Pending()) SettledFrame();
  if (sprite->pixels.use_count() > 1) UnshareSprite(*sprite);
  // RecordBlit puts the stamp in its key, so a blit of the changed sprite gets a key unlike the
  // earlier ones.
  sprite->stamp = NewStamp();
  return sprite->pixels.get();
}

// The quads sharing the sprite's pixels get a copy of them; the sprite keeps
// its own buffer, so that what SpritePixels handed out stays valid.
void Canvas::Impl::UnshareSprite(Sprite& sprite) {
  // One copy serves every quad that shared the buffer.
  const auto copy = std::make_shared<const PixelBuffer>(*sprite.pixels);
  for (auto& [number, quad] : quads)
    if (quad.pixels == sprite.pixels) quad.pixels = copy;
  ForgetKeptBatch(batch);
}

// The recorded draws go first, since replaying them can leave quads in the batch, which is then
// settled into the frame.
PixelBuffer& Canvas::Impl::SettledFrame() {
  DrawRecorded();
  SettleBatch(batch, frame, damage);
  return frame;
}

// Unlike SettledFrame, this settles the quad batch alone and leaves the record as it is. The
// damage is noted here, before the caller writes its rows.
PixelBuffer& Canvas::Impl::FrameToDraw(int64_t first, int64_t rows, int64_t left, int64_t right,
                                       FrameWrite how) {
  SettleBatch(batch, frame, damage);
  // This runs while the frame still holds the pixels from before the caller's write.
  if (how != FrameWrite::kDraws) damage.LookAgain(frame, left, first, right, first + rows);
  damage.Add(left, first, right, first + rows);
  return frame;
}

Canvas::Canvas() : impl_(std::make_unique<Impl>()) {
  impl_->frame.pixels.MakeSlidingRoom(kFrameSlideRoom);
  impl_->batch.kernel = impl_->kernels.compositeLayer;
  impl_->batch.stackKernel = impl_->kernels.compositeStack;
}
Canvas::~Canvas() = default;

// What the frame recorded may show the sprite that goes: it is drawn first.
void Canvas::MakeSprite(SpriteId sprite, int width, int height, SpriteMode mode) {
  if (impl_->record.Pending()) impl_->SettledFrame();
  // The old sprite goes even when the new size is refused, so a bad size leaves the number without
  // a sprite. Quads sharing the old pixels keep them alive through their shared pointer.
  impl_->sprites.erase(sprite);
  if (width <= 0 || height <= 0 || width > kMaxSpriteSide || height > kMaxSpriteSide) return;
  impl_->sprites[sprite] = Sprite{std::make_shared<PixelBuffer>(width, height), mode,
                                  PixelOf(kBlack), false, impl_->NewStamp()};
  ++impl_->spritesCreated;
}

void Canvas::PutSprite(SpriteId sprite, PixelBuffer image, SpriteMode mode) {
  if (impl_->record.Pending()) impl_->SettledFrame();
  impl_->sprites[sprite] = Sprite{std::make_shared<PixelBuffer>(std::move(image)), mode,
                                  PixelOf(kBlack), true, impl_->NewStamp()};
  ++impl_->spritesCreated;
}

// Counts pixels, not bytes, and only of sprites that came through PutSprite; those of MakeSprite
// are left out.
int64_t Canvas::PicturePixels() const {
  int64_t total = 0;
  for (const auto& [number, sprite] : impl_->sprites) {
    if (sprite.fromFile) total += int64_t{sprite.pixels->width} * sprite.pixels->height;
  }
  return total;
}

void Canvas::RemoveSprite(SpriteId sprite) {
  if (impl_->record.Pending()) impl_->SettledFrame();
  impl_->sprites.erase(sprite);
}

void Canvas::ReportImageFailuresTo(ImageFailureReport report) {
  impl_->imageFailures = std::move(report);
}

const Canvas::ImageFailureReport& Canvas::ImageFailures() const {
  return impl_->imageFailures;
}

// Nothing needs settling here: a keyed blit copies the key pixel when it is recorded, so blits
// already recorded keep the old key.
void Canvas::SetSpriteKey(SpriteId sprite, Colour key) {
  if (Sprite* found = impl_->FindSprite(sprite)) found->keyPixel = PixelOf(key);
}

// Clips the source to the target and copies what is left. A source 32 wide at x = -10 gives target
// column 0, offset 10 and a count of 22. Nothing is drawn when either direction has no overlap.
void BlitOnto(PixelBuffer& target, const PixelBuffer& source, uint32_t keyPixel, int64_t x,
              int64_t y, bool keyed, const DrawKernels& kernels) {
  Span columns, rows;
  if (!ClipSpan(x, source.width, target.width, columns) ||
      !ClipSpan(y, source.height, target.height, rows)) {
    return;
  }
  // Strides count pixels, not bytes.
  const PixelBlock dst{target.Row(rows.target) + columns.target, target.width};
  const ConstPixelBlock src{source.Row(static_cast<int>(rows.offset)) + columns.offset,
                            source.width};
  if (keyed) {
    kernels.copyBlockKeyed(dst, src, columns.count, rows.count, keyPixel);
    return;
  }
  for (int r = 0; r < rows.count; ++r) {
    CopyRow(dst.first + r * dst.stride, src.first + r * src.stride, columns.count);
  }
}

void Canvas::Impl::RecordBlit(SpriteId sprite, int x, int y, bool keyed) {
  const Sprite* found = FindSprite(sprite);
  if (found == nullptr) return;
  DrawKey key;
  key.kind = DrawKind::kBlit;
  key.flags = keyed ? kDrawKeyed : 0;
  // A plain blit records 0, so its key stays the same when only the sprite's key colour changes.
  key.pixel = keyed ? found->keyPixel : 0;
  key.x = x, key.y = y;
  key.width = found->pixels->width, key.height = found->pixels->height;
  // The stamp stands in for the pixels, so that a change of content shows in the key without
  // comparing buffers.
  key.content = found->stamp;
  Record(key, nullptr, found->pixels.get());
}

void Canvas::BlitSprite(SpriteId sprite, int x, int y) {
  impl_->RecordBlit(sprite, x, y, false);
}

void Canvas::BlitSpriteKeyed(SpriteId sprite, int x, int y) {
  impl_->RecordBlit(sprite, x, y, true);
}

// Compares whole rectangles, key pixels included. Edges that only touch do not overlap: with x1 =
// 0 and a width of 32, x2 = 31 overlaps and x2 = 32 does not.
bool Canvas::SpritesOverlap(SpriteId s1, int x1, int y1, SpriteId s2, int x2, int y2) const {
  const Sprite* a = impl_->FindSprite(s1);
  const Sprite* b = impl_->FindSprite(s2);
  if (a == nullptr || b == nullptr) return false;
  // 64-bit sums: positions may lie anywhere in the int range.
  const int64_t ax = x1, ay = y1, bx = x2, by = y2;
  return bx < ax + a->pixels->width && ax < bx + b->pixels->width && by < ay + a->pixels->height &&
         ay < by + b->pixels->height;
}

bool Canvas::SpriteExists(SpriteId sprite) const {
  return impl_->FindSprite(sprite) != nullptr;
}

int Canvas::SpriteWidth(SpriteId sprite) const {
  const Sprite* found = impl_->FindSprite(sprite);
  return found != nullptr ? found->pixels->width : 0;
}

int Canvas::SpriteHeight(SpriteId sprite) const {
  const Sprite* found = impl_->FindSprite(sprite);
  return found != nullptr ? found->pixels->height : 0;
}

// The pointer survives drawing on the sprite, but not MakeSprite, PutSprite or RemoveSprite for
// the same number.
const PixelBuffer* Canvas::SpritePixels(SpriteId sprite) const {
  const Sprite* found = impl_->FindSprite(sprite);
  return found != nullptr ? found->pixels.get() : nullptr;
}

// A missing sprite gives black, which is also the key a new sprite starts with.
Colour Canvas::SpriteKey(SpriteId sprite) const {
  const Sprite* found = impl_->FindSprite(sprite);
  return found != nullptr ? ColourOf(found->keyPixel) : kBlack;
}

// Recorded like every drawing on the frame: a playfield frame is cleared
// and then covered by its quad batch, which lays the clear into its bands.
void Canvas::ClearFrame(Colour colour) {
  DrawKey key;
  key.kind = DrawKind::kClear;
  key.pixel = PixelOf(colour);
  impl_->Record(key);
}

// What was recorded so far is drawn under the old setting before it changes.
void Canvas::DrawOnlyChanges(bool only) {
  impl_->SettledFrame();
  impl_->record.onlyChanges = only;
}

// Const only towards the caller: reading the frame draws whatever is still recorded or batched.
const PixelBuffer& Canvas::Frame() const {
  return impl_->SettledFrame();
}

// Settling adds damage of its own, so it has to come before Finish.
const std::vector<DamageRect>& Canvas::Damage() const {
  return impl_->damage.Finish(impl_->SettledFrame());
}

const FrameMove* Canvas::Moved() const {
  impl_->SettledFrame();
  return impl_->damage.Moved();
}

// Settles nothing, so draws still waiting add their damage after this, once they are settled.
void Canvas::ForgetDamage() {
  impl_->damage.Forget();
}

// Settles the whole frame even for one pixel; a position outside it reads as black.
Colour Canvas::PixelAt(int x, int y) const {
  const PixelBuffer& frame = impl_->SettledFrame();
  if (!frame.Contains(x, y)) return kBlack;
  return ColourOf(frame.Row(y)[x]);
}

long Canvas::SpritesCreated() const {
  return impl_->spritesCreated;
}
long Canvas::QuadsCreated() const {
  return impl_->quadsCreated;
}
Canvas::FramesDrawn Canvas::FramesDrawnSoFar() const {
  return impl_->framesDrawn;
}

}  // namespace kolvane
