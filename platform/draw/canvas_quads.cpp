// Canvas: quads, made from texture-capable sprites and drawn onto the frame
// only between BeginQuads and EndQuads.
#include <algorithm>

#include "platform/draw/canvas.h"
#include "platform/draw/canvas_impl.h"

namespace kolvane {

void Canvas::MakeQuad(QuadId quad, SpriteId sprite) {
  // Recorded draws point at the textures they draw.
  if (impl_->record.Pending() || !impl_->batch.draws.empty()) impl_->SettledFrame();
  ForgetKeptBatch(impl_->batch);
  impl_->quads.erase(quad);
  const int number = IdNumber(quad);
  const bool numbered = number >= 0 && number < Impl::kQuadsByNumber;
  if (numbered) impl_->quadsByNumber[static_cast<size_t>(number)] = nullptr;
  const Sprite* source = impl_->FindSprite(sprite);
  if (source == nullptr || source->mode != kTextureSprite) return;
  QuadTexture& made = impl_->quads[quad] = MakeQuadTexture(source->pixels, source->keyPixel);
  made.stamp = impl_->NewStamp();
  if (numbered) impl_->quadsByNumber[static_cast<size_t>(number)] = &made;
  ++impl_->quadsCreated;
}

QuadTexture* Canvas::Impl::FindQuad(QuadId quad) {
  const int number = IdNumber(quad);
  if (number >= 0 && number < kQuadsByNumber) return quadsByNumber[static_cast<size_t>(number)];
  auto found = quads.find(quad);
  return found == quads.end() ? nullptr : &found->second;
}

void Canvas::BeginQuads() {
  impl_->inQuads = true;
}
void Canvas::EndQuads() {
  impl_->inQuads = false;
}

void Canvas::DrawQuad(QuadId quad, int x, int y, int alpha) {
  if (!impl_->inQuads) return;
  QuadTexture* found = impl_->FindQuad(quad);
  if (found == nullptr) return;
  QuadTexture& texture = *found;
  // The game draws every field of the map, a third of them off the frame:
  // they draw nothing, so they are not recorded or compared.
  const PixelBuffer& frame = impl_->frame;
  if (x >= frame.width || y >= frame.height || int64_t{x} + texture.drawWidth <= 0 ||
      int64_t{y} + texture.drawHeight <= 0)
    return;
  DrawKey key;
  key.kind = DrawKind::kQuad;
  // Filtering matters only to a quad drawn at another size than its own.
  key.flags = impl_->smoothQuads && !QuadUnscaled(texture) ? kDrawSmooth : 0;
  key.pixel = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
  key.x = x, key.y = y;
  key.width = texture.drawWidth, key.height = texture.drawHeight;
  key.content = texture.stamp;
  impl_->Record(key, &texture);
}

// Frames drawn another way are not compared with those drawn before.
void Canvas::Impl::UseCompositor(QuadDrawing how, const DrawKernels& with) {
  SettledFrame();
  record.shownKnown = false;
  ForgetKeptBatch(batch);
  quadDrawing = how;
  const bool scalar = how == QuadDrawing::kCompositedScalar;
  batch.kernel = scalar ? CompositeLayerScalar : with.compositeLayer;
  batch.stackKernel = scalar ? CompositeStackScalar : with.compositeStack;
}

void Canvas::SetQuadDrawing(QuadDrawing drawing) {
  impl_->UseCompositor(drawing, impl_->kernels);
}

void Canvas::SetQuadDrawing(QuadDrawing drawing, VectorIsa build) {
  impl_->UseCompositor(drawing, KernelsOf(build));
}

void Canvas::UseKernels(const DrawKernels& kernels) {
  impl_->kernels = kernels;
  impl_->UseCompositor(impl_->quadDrawing, kernels);
}

const DrawKernels& Canvas::Kernels() const {
  return impl_->kernels;
}

void Canvas::KeepFinishedFields(bool keep) {
  impl_->SettledFrame();
  impl_->record.shownKnown = false;
  ForgetKeptBatch(impl_->batch);
  impl_->batch.keepStacks = keep;
}

void Canvas::ResizeQuad(QuadId quad, int width, int height) {
  auto found = impl_->quads.find(quad);
  if (found == impl_->quads.end()) return;
  found->second.drawWidth = width;
  found->second.drawHeight = height;
}

// Read only when a quad is drawn at once; recorded quads are unscaled and do not use it.
void Canvas::SetQuadFiltering(bool smooth) {
  impl_->smoothQuads = smooth;
}

bool Canvas::QuadExists(QuadId quad) const {
  return impl_->quads.count(quad) != 0;
}

}  // namespace kolvane
