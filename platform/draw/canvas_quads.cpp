// Canvas: quads, made from texture-capable sprites and drawn onto the frame
// only between BeginQuads and EndQuads.
#include <algorithm>

#include "platform/draw/canvas.h"
#include "platform/draw/canvas_impl.h"

namespace kolvane {

void Canvas::MakeQuad(QuadId quad, SpriteId sprite) {
  // Recorded draws point at the textures they draw.
  if (!impl_->batch.draws.empty()) impl_->SettledFrame();
  ForgetBatchMemo(impl_->batch);
  impl_->quads.erase(quad);
  const Sprite* source = impl_->FindSprite(sprite);
  if (source == nullptr || source->mode != kTextureSprite) return;
  impl_->quads[quad] = MakeQuadTexture(source->pixels, source->keyPixel);
  ++impl_->quadsCreated;
}

void Canvas::BeginQuads() {
  impl_->inQuads = true;
}
void Canvas::EndQuads() {
  impl_->inQuads = false;
  impl_->SettleBatchOnly();
}

// Scaled quads are drawn at once, after what was recorded before them.
void Canvas::DrawQuad(QuadId quad, int x, int y, int alpha) {
  if (!impl_->inQuads) return;
  auto found = impl_->quads.find(quad);
  if (found == impl_->quads.end()) return;
  const QuadTexture& texture = found->second;
  if (impl_->quadDrawing != QuadDrawing::kDirect && QuadUnscaled(texture)) {
    RecordQuadDraw(impl_->batch, texture, x, y, alpha, impl_->frame.width, impl_->frame.height);
    return;
  }
  DrawQuadTexture(
      impl_->FrameToDraw(y, texture.drawHeight, x, int64_t{x} + std::max(texture.drawWidth, 0)),
      texture, x, y, alpha, impl_->smoothQuads, impl_->scratch, impl_->kernels);
}

void Canvas::Impl::UseCompositor(QuadDrawing how, const DrawKernels& with) {
  SettledFrame();
  ForgetBatchMemo(batch);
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
  ForgetBatchMemo(impl_->batch);
  impl_->batch.keepStacks = keep;
}

void Canvas::ResizeQuad(QuadId quad, int width, int height) {
  auto found = impl_->quads.find(quad);
  if (found == impl_->quads.end()) return;
  found->second.drawWidth = width;
  found->second.drawHeight = height;
}

void Canvas::SetQuadFiltering(bool smooth) {
  impl_->smoothQuads = smooth;
}

bool Canvas::QuadExists(QuadId quad) const {
  return impl_->quads.count(quad) != 0;
}

}  // namespace kolvane
