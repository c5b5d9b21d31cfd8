/*
 * Draws a quad's texture onto a pixel buffer and prepares such textures for drawing.
 * MakeQuadTexture turns the key colour into bits once and then derives strips from them, so
 * drawing asks Drawn or the strips and never compares colours again. DrawQuadTexture clips the
 * drawn rectangle, then hands the visible part to one of three routes: strip by strip at the
 * texture's own size, or row by row when scaled, nearest or bilinear. The routes gather pixels,
 * masks or coverages in the caller's scratch buffers and leave the writing to the kernels passed
 * in.
 */
#include "platform/draw/quad_raster.h"

#include <algorithm>

#include "platform/draw/composite_rows.h"
#include "platform/draw/pixel_rows.h"

namespace kolvane {

namespace {

// The visible rectangle of a drawing of w x h at (x, y) on the target.
struct Visible {
  // In both spans `offset` counts from the drawing's own corner and `target` from the frame's.
  // Offsets are drawn positions, which equal texture positions only when the quad is unscaled.
  Span columns;
  Span rows;
};

// `visible` is complete only on true: when the columns miss the target, the rows are not worked
// out.
bool ClipDrawing(const PixelBuffer& target, int x, int y, int w, int h, Visible& visible) {
  return ClipSpan(x, w, target.width, visible.columns) &&
         ClipSpan(y, h, target.height, visible.rows);
}

// The key bits of a w x h block from texture pixel (x, y) as a block of
// all-ones and zero words, the form the masked row kernels take.
const uint32_t* ExpandMask(const QuadTexture& quad, int x, int y, int w, int h,
                           std::vector<uint32_t>& masks) {
  // The block is packed, w words to a row. The pointer returned lasts only until `masks` is
  // resized, so each strip must be drawn before the next one is expanded.
  masks.resize(static_cast<size_t>(w) * h);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      masks[static_cast<size_t>(r) * w + c] = quad.Drawn(x + c, y + r) ? ~0u : 0u;
  return masks.data();
}

// Draws the strips' part inside the visible rectangle, solid strips without
// the mask.
void DrawUnscaled(PixelBuffer& target, const QuadTexture& quad, const Visible& v, int alpha,
                  QuadScratch& scratch, const DrawKernels& k) {
  const PixelBuffer& pixels = quad.Pixels();
  const int64_t width = pixels.width;
  const int64_t rowEnd = v.rows.offset + v.rows.count;
  const int64_t columnEnd = v.columns.offset + v.columns.count;
  for (const QuadStrip& strip : quad.strips) {
    // The strip cut to the visible part, in texture coordinates. A strip of rows 10 to 29 with
    // rows.offset 15 and rows.target 0 gives r0 = 15, which lands on frame row 0.
    const int64_t r0 = std::max<int64_t>(strip.row, v.rows.offset);
    const int64_t r1 = std::min<int64_t>(strip.row + strip.rows, rowEnd);
    const int64_t c0 = std::max<int64_t>(strip.first, v.columns.offset);
    const int64_t c1 = std::min<int64_t>(strip.end, columnEnd);
    if (r0 >= r1 || c0 >= c1) continue;
    const size_t first = static_cast<size_t>(r0 * width + c0);
    const PixelBlock dst{target.Row(static_cast<int>(v.rows.target + (r0 - v.rows.offset))) +
                             v.columns.target + (c0 - v.columns.offset),
                         target.width};
    const ConstPixelBlock src{&pixels.pixels[first], width};
    const int w = static_cast<int>(c1 - c0), h = static_cast<int>(r1 - r0);
    // The mask starts at (c0, r0) rather than at the texture's corner, hence its stride of w where
    // the source keeps the full texture width.
    const ConstPixelBlock mask{strip.solid ? nullptr
                                           : ExpandMask(quad, static_cast<int>(c0),
                                                        static_cast<int>(r0), w, h, scratch.masks),
                               w};
    if (alpha == 255) {
      strip.solid ? k.copyBlock(dst, src, w, h) : k.copyBlockMasked(dst, src, mask, w, h);
    } else if (strip.solid) {
      k.blendBlock(dst, src, w, h, static_cast<uint32_t>(alpha));
    } else {
      k.blendBlockMasked(dst, src, mask, w, h, static_cast<uint32_t>(alpha));
    }
  }
}

// The nearest source index for drawn position `offset` of `drawn` positions
// over `source` pixels: the source pixel under the drawn pixel's centre.
int NearestSource(int64_t offset, int drawn, int source) {
  // Two source pixels drawn as four give 0, 0, 1, 1. The last position, (2 * drawn - 1) * source /
  // (2 * drawn), stays below `source`, so no clamp is needed.
  return static_cast<int>((2 * offset + 1) * source / (2 * static_cast<int64_t>(drawn)));
}

void DrawNearest(PixelBuffer& target, const QuadTexture& quad, const Visible& v, int alpha,
                 QuadScratch& s, const DrawKernels& k) {
  const int count = v.columns.count;
  s.columns.resize(count);
  s.colours.resize(count);
  s.masks.resize(count);
  const PixelBuffer& pixels = quad.Pixels();
  for (int c = 0; c < count; ++c) {
    // Adding the clipped offset makes a partly hidden quad pick the same source pixels as a whole
    // one.
    s.columns[c] = NearestSource(v.columns.offset + c, quad.drawWidth, pixels.width);
  }
  for (int r = 0; r < v.rows.count; ++r) {
    const int sy = NearestSource(v.rows.offset + r, quad.drawHeight, pixels.height);
    const uint32_t* row = pixels.Row(sy);
    for (int c = 0; c < count; ++c) {
      s.colours[c] = row[s.columns[c]];
      s.masks[c] = quad.Drawn(s.columns[c], sy) ? ~0u : 0u;
    }
    const PixelBlock dst{target.Row(v.rows.target + r) + v.columns.target, target.width};
    k.blendBlockMasked(dst, ConstPixelBlock{s.colours.data(), count},
                       ConstPixelBlock{s.masks.data(), count}, count, 1,
                       static_cast<uint32_t>(alpha));
  }
}

// The bilinear tap of drawn position `offset`, edges clamped.
QuadTap BilinearTap(int64_t offset, int drawn, int source) {
  // Fixed point with 8 fraction bits; the 128 taken off is half a pixel, so that 0 means the
  // centre of source pixel 0. With two pixels drawn as four, position 1 gives 192 - 128 = 64: low
  // 0, high 1, weight 64.
  const int64_t at = (2 * offset + 1) * source * 256 / (2 * static_cast<int64_t>(drawn)) - 128;
  if (at <= 0) return QuadTap{};
  QuadTap tap;
  tap.low = static_cast<int>(at >> 8);
  // From the last pixel's centre onward both indices name that pixel, so `high` never runs past
  // the edge. A source one pixel wide ends here too.
  if (tap.low >= source - 1) return QuadTap{source - 1, source - 1, 0};
  tap.high = tap.low + 1;
  tap.weight = static_cast<int>(at & 255);
  return tap;
}

// The four weighted source pixels of one drawn pixel, key pixels weighing 0.
// Writes the covered pixels' weighted mean colour and the covered share of
// `alpha`.
void SampleBilinear(const QuadTexture& quad, const QuadTap& tx, const QuadTap& ty, int alpha,
                    uint32_t& colour, uint8_t& coverage) {
  const int xs[4] = {tx.low, tx.high, tx.low, tx.high};
  const int ys[4] = {ty.low, ty.low, ty.high, ty.high};
  // The four weights add up to 65536. A channel's sum is thus at most 65536 * 255, which fits in
  // 32 bits.
  const uint32_t weight[4] = {static_cast<uint32_t>((256 - tx.weight) * (256 - ty.weight)),
                              static_cast<uint32_t>(tx.weight * (256 - ty.weight)),
                              static_cast<uint32_t>((256 - tx.weight) * ty.weight),
                              static_cast<uint32_t>(tx.weight * ty.weight)};
  uint32_t total = 0, red = 0, green = 0, blue = 0;
  for (int i = 0; i < 4; ++i) {
    const uint32_t wi = quad.Drawn(xs[i], ys[i]) ? weight[i] : 0;
    const uint32_t p = quad.Pixels().Row(ys[i])[xs[i]];
    total += wi;
    red += wi * ((p >> 16) & 0xFF);
    green += wi * ((p >> 8) & 0xFF);
    blue += wi * (p & 0xFF);
  }
  // Four key pixels leave nothing to average, and the divisions below need a total above zero.
  if (total == 0) {
    colour = 0;
    coverage = 0;
    return;
  }
  const uint32_t half = total / 2;
  // Dividing by the covered weight, not by 65536, keeps key pixels from darkening the colour; they
  // lower the coverage instead. Half covered at alpha 255 gives (255 * 32768 + 32768) >> 16 = 128.
  colour =
      (((red + half) / total) << 16) | (((green + half) / total) << 8) | ((blue + half) / total);
  coverage = static_cast<uint8_t>((static_cast<uint32_t>(alpha) * total + 32768) >> 16);
}

void DrawBilinear(PixelBuffer& target, const QuadTexture& quad, const Visible& v, int alpha,
                  QuadScratch& s, const DrawKernels& k) {
  const int count = v.columns.count;
  s.taps.resize(count);
  s.colours.resize(count);
  s.alphas.resize(count);
  for (int c = 0; c < count; ++c) {
    s.taps[c] = BilinearTap(v.columns.offset + c, quad.drawWidth, quad.Pixels().width);
  }
  for (int r = 0; r < v.rows.count; ++r) {
    const QuadTap ty = BilinearTap(v.rows.offset + r, quad.drawHeight, quad.Pixels().height);
    for (int c = 0; c < count; ++c)
      SampleBilinear(quad, s.taps[c], ty, alpha, s.colours[c], s.alphas[c]);
    uint32_t* dst = target.Row(v.rows.target + r) + v.columns.target;
    k.blendRowPerPixel(dst, s.colours.data(), s.alphas.data(), count);
  }
}

// The strip of one row alone; rows == 0 when the row is all key colour.
QuadStrip RowStrip(const QuadTexture& quad, int y) {
  const int width = quad.Pixels().width;
  QuadStrip strip{y, 1, 0, width, true};
  while (strip.first < width && !quad.Drawn(strip.first, y)) ++strip.first;
  while (strip.end > strip.first && !quad.Drawn(strip.end - 1, y)) --strip.end;
  // In a row of key pixels `first` has run up to `width` and met `end`.
  if (strip.first == strip.end) return QuadStrip{y, 0, 0, 0, true};
  // Key pixels outside the trimmed range don't count; only a gap inside it clears `solid`.
  for (int x = strip.first; x < strip.end; ++x) strip.solid = strip.solid && quad.Drawn(x, y);
  return strip;
}

std::vector<QuadStrip> FindStrips(const QuadTexture& quad) {
  std::vector<QuadStrip> strips;
  for (int y = 0; y < quad.Pixels().height; ++y) {
    const QuadStrip row = RowStrip(quad, y);
    if (row.rows == 0) continue;
    if (!strips.empty()) {
      QuadStrip& last = strips.back();
      // The row test ends a strip at a key-only row: equal rows 0 to 2 and 4 make two strips, not
      // one. Strips stay in row order, which DrawnRows relies on when it reads the first and the
      // last.
      if (last.row + last.rows == y && last.first == row.first && last.end == row.end &&
          last.solid == row.solid) {
        ++last.rows;
        continue;
      }
    }
    strips.push_back(row);
  }
  return strips;
}

}  // namespace

bool QuadTexture::Drawn(int x, int y) const {
  // x and y are not checked and must lie inside the texture.
  return keyBits.empty() || KeyBitSet(&keyBits[static_cast<size_t>(y * keyBitStride)], x);
}

QuadTexture MakeQuadTexture(std::shared_ptr<const PixelBuffer> pixels, uint32_t keyPixel) {
  QuadTexture quad;
  // Still valid after the move below, since the buffer itself stays put and `quad` now holds it.
  const PixelBuffer& p = *pixels;
  quad.pixels = std::move(pixels);
  if (std::find(p.pixels.begin(), p.pixels.end(), keyPixel) != p.pixels.end()) {
    // A width of 12 takes 2 bytes of bits and 3 spare, 5 in all; pixel 10 is bit 2 of byte 1.
    quad.keyBitStride = (p.width + 7) / 8 + 3;
    quad.keyBits.assign(static_cast<size_t>(quad.keyBitStride) * p.height, 0);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.Row(y)[x] != keyPixel)
          quad.keyBits[static_cast<size_t>(y * quad.keyBitStride + x / 8)] |=
              static_cast<uint8_t>(1u << (x % 8));
  }
  // Must follow the key bits: while they are empty Drawn says yes to every pixel, and the whole
  // texture would become one solid strip.
  quad.strips = FindStrips(quad);
  quad.drawWidth = p.width;
  quad.drawHeight = p.height;
  return quad;
}

void DrawQuadTexture(PixelBuffer& target, const QuadTexture& quad, int x, int y, int alpha,
                     bool smooth, QuadScratch& scratch, const DrawKernels& kernels) {
  alpha = std::clamp(alpha, 0, 255);
  // The null test has to come before Pixels(), which dereferences the pointer.
  if (alpha == 0 || quad.pixels == nullptr || quad.Pixels().Empty()) return;
  Visible visible;
  if (!ClipDrawing(target, x, y, quad.drawWidth, quad.drawHeight, visible)) return;
  // Tested before `smooth`, so an unscaled quad is never filtered.
  if (QuadUnscaled(quad)) {
    DrawUnscaled(target, quad, visible, alpha, scratch, kernels);
  } else if (smooth) {
    DrawBilinear(target, quad, visible, alpha, scratch, kernels);
  } else {
    DrawNearest(target, quad, visible, alpha, scratch, kernels);
  }
}

}  // namespace kolvane
