// Drawing a quad's texture onto the frame: key pixels left out, the rest
// blended with one alpha, at the texture's own size (an exact copy at alpha
// 255) or scaled to another size, nearest-pixel or bilinear. Used by
// Canvas::DrawQuad.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw/draw_kernels.h"
#include "platform/draw/pixel_buffer.h"

namespace kolvane {

// Consecutive rows of a quad's texture whose non-key pixels all lie in the
// same columns [first, end). `solid` when no key pixel lies between them, so
// those rows are drawn without the mask. Key-only rows belong to no strip. The
// game's arrows and overlay are single shapes on black, so most of their
// pixels are never visited.
struct QuadStrip {
  int row = 0;
  int rows = 0;
  int first = 0;
  int end = 0;
  bool solid = false;
};

// A quad's pixels as its sprite had them when the quad was made. Later
// drawing on the sprite leaves the quad alone: the sprite and the quad share
// one buffer until the sprite is drawn on, which then gives the sprite a copy
// of its own (Canvas::Impl::SpriteToDraw). The game finishes drawing on its
// sprites before it makes their quads, so they are never copied.
//
// The key colour is kept as one bit per pixel, set where the pixel is drawn;
// a texture without key pixels keeps no bits at all.
struct QuadTexture {
  std::shared_ptr<const PixelBuffer> pixels;
  std::vector<uint8_t> keyBits;   // empty when no pixel is the key colour
  int64_t keyBitStride = 0;       // bytes per row, three spare bytes included
  std::vector<QuadStrip> strips;  // top to bottom
  int drawWidth = 0;              // the size it is drawn at (ResizeQuad)
  int drawHeight = 0;
  uint64_t stamp = 0;  // new at each MakeQuad, naming what it draws

  const PixelBuffer& Pixels() const { return *pixels; }
  bool Keyed() const { return !keyBits.empty(); }
  // Whether pixel (x, y) of the texture is drawn (is not the key colour).
  bool Drawn(int x, int y) const;
};

// Builds the texture and its key bits from a sprite's pixels (not null) and
// key colour.
QuadTexture MakeQuadTexture(std::shared_ptr<const PixelBuffer> pixels, uint32_t keyPixel);

// Whether the texture is drawn at its own size.
inline bool QuadUnscaled(const QuadTexture& quad) {
  return quad.drawWidth == quad.Pixels().width && quad.drawHeight == quad.Pixels().height;
}

// Where a drawn pixel's centre falls between two source pixels along one
// axis: the lower index, the upper one and the upper one's weight out of 256.
struct QuadTap {
  int low = 0;
  int high = 0;
  int weight = 0;
};

// Row buffers reused from one scaled drawing to the next.
struct QuadScratch {
  std::vector<QuadTap> taps;
  std::vector<uint32_t> colours;
  std::vector<uint32_t> masks;  // all ones where drawn, a row or a block of them
  std::vector<uint8_t> alphas;
  std::vector<int> columns;
};

// Draws the texture with its top-left corner at (x, y), clipped to the target.
// alpha outside 0..255 is clamped. `smooth` chooses bilinear scaling; scaled
// key pixels then count as no coverage, so no key colour bleeds into the
// picture and the quad's edge against them fades instead. Draws with the
// canvas's kernels.
void DrawQuadTexture(PixelBuffer& target, const QuadTexture& quad, int x, int y, int alpha,
                     bool smooth, QuadScratch& scratch, const DrawKernels& kernels);

}  // namespace kolvane
