/*
 * Fills shapes on a grid of samples finer than the picture, then reduces each block of samples to
 * one pixel. The fills walk the samples near a shape's bounding box through ForSamplesIn, test
 * each centre against the exact outline and Plot those inside. A later shape replaces earlier
 * samples outright, so call order is paint order and colours are averaged only in the reduction.
 * SumCovered feeds both ways out: ResolveWithCoverage chooses between key and average colour,
 * while StampOnto mixes into an existing picture.
 */
#include "tools/gfxgen/layer.h"

#include <algorithm>
#include <cmath>

namespace gfxgen {

namespace {

// Calls visit(sampleX, sampleY, pictureX, pictureY) for every sample whose
// centre lies in the picture-space box, clipped to the layer.
template <typename Visit>
void ForSamplesIn(Layer& layer, float x0, float y0, float x1, float y1, Visit visit) {
  const int sw = layer.width * layer.ss, sh = layer.height * layer.ss;
  const float s = static_cast<float>(layer.ss);
  // The cast truncates, so the range is widened by one sample each way: at ss 4, x0 = 10.3 gives
  // 41.2, then 41, and the loop starts at 40. Samples just outside the box are therefore visited
  // too, and each visitor must do its own exact test.
  const int i0 = std::max(0, static_cast<int>(x0 * s) - 1);
  const int j0 = std::max(0, static_cast<int>(y0 * s) - 1);
  const int i1 = std::min(sw - 1, static_cast<int>(x1 * s) + 1);
  const int j1 = std::min(sh - 1, static_cast<int>(y1 * s) + 1);
  for (int j = j0; j <= j1; ++j) {
    const float py = (static_cast<float>(j) + 0.5f) / s;
    for (int i = i0; i <= i1; ++i) {
      const float px = (static_cast<float>(i) + 0.5f) / s;
      visit(i, j, px, py);
    }
  }
}

// Does no bounds check; it relies on indices that ForSamplesIn has already clipped to the layer.
void Plot(Layer& layer, int i, int j, Pixel colour) {
  const size_t at = static_cast<size_t>(j) * layer.width * layer.ss + i;
  layer.colour[at] = colour;
  layer.covered[at] = 1;
}

}  // namespace

Layer MakeLayer(int width, int height, int ss) {
  Layer layer;
  layer.width = width;
  layer.height = height;
  layer.ss = ss;
  // The cast comes first so the whole product is computed in size_t rather than int.
  const size_t count = static_cast<size_t>(width) * ss * height * ss;
  layer.colour.assign(count, 0);
  // Coverage is kept apart from colour because 0 is also a valid painted black.
  layer.covered.assign(count, 0);
  return layer;
}

Paint Solid(Pixel colour) {
  return [colour](float, float) { return colour; };
}

void FillPolygon(Layer& layer, const std::vector<Point>& points, const Paint& paint) {
  // Fewer than three points enclose nothing, and the return also protects points[0] below from an
  // empty list.
  if (points.size() < 3) return;
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (const Point& p : points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  const size_t n = points.size();
  ForSamplesIn(layer, x0, y0, x1, y1, [&](int i, int j, float px, float py) {
    bool inside = false;  // even-odd crossing test
    // b trails a by one and starts at the last point, so the closing edge is tested as well.
    for (size_t a = 0, b = n - 1; a < n; b = a++) {
      const Point& p = points[a];
      const Point& q = points[b];
      // Only edges with exactly one end below the sample's row count. Horizontal edges drop out,
      // so the division cannot be by zero, and a vertex shared by two edges is not counted twice.
      if ((p.y > py) != (q.y > py)) {
        const float cross = p.x + (py - p.y) * (q.x - p.x) / (q.y - p.y);
        if (px < cross) inside = !inside;
      }
    }
    if (inside) Plot(layer, i, j, paint(px, py));
  });
}

void FillEllipse(Layer& layer, float cx, float cy, float rx, float ry, const Paint& paint) {
  if (rx <= 0 || ry <= 0) return;
  ForSamplesIn(layer, cx - rx, cy - ry, cx + rx, cy + ry, [&](int i, int j, float px, float py) {
    const float dx = (px - cx) / rx, dy = (py - cy) / ry;
    if (dx * dx + dy * dy <= 1.0f) Plot(layer, i, j, paint(px, py));
  });
}

void FillRect(Layer& layer, float x, float y, float w, float h, const Paint& paint) {
  ForSamplesIn(layer, x, y, x + w, y + h, [&](int i, int j, float px, float py) {
    // Left and top edges belong to the rectangle, right and bottom do not, so rectangles that abut
    // never claim the same sample.
    if (px >= x && px < x + w && py >= y && py < y + h) Plot(layer, i, j, paint(px, py));
  });
}

void StrokeLine(Layer& layer, Point a, Point b, float width, const Paint& paint) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);  // correctly rounded everywhere
  const float r = width / 2;
  if (length > 0) {
    // The normal scaled to half the width: a stroke from (0, 0) to (10, 0) of width 4 gives (0,
    // 2), hence corners at y = 2 and y = -2.
    const float nx = -dy / length * r, ny = dx / length * r;
    FillPolygon(
        layer,
        {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
        paint);
  }
  // For a stroke of no length the caps are all that is drawn, leaving a dot.
  FillEllipse(layer, a.x, a.y, r, r, paint);
  FillEllipse(layer, b.x, b.y, r, r, paint);
}

void FillRing(Layer& layer, float cx, float cy, float outer, float inner, const Paint& paint) {
  ForSamplesIn(layer, cx - outer, cy - outer, cx + outer, cy + outer,
               [&](int i, int j, float px, float py) {
                 const float d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
                 if (d <= outer * outer && d >= inner * inner) Plot(layer, i, j, paint(px, py));
               });
}

void ClearEllipse(Layer& layer, float cx, float cy, float rx, float ry) {
  ForSamplesIn(layer, cx - rx, cy - ry, cx + rx, cy + ry, [&](int i, int j, float px, float py) {
    const float dx = (px - cx) / rx, dy = (py - cy) / ry;
    if (dx * dx + dy * dy <= 1.0f) {
      // Only the flag is cleared. The old colour stays in place but SumCovered skips it, and
      // whatever earlier shapes painted here is erased together.
      layer.covered[static_cast<size_t>(j) * layer.width * layer.ss + i] = 0;
    }
  });
}

namespace {

// Sums the colours of the covered samples of output pixel (x, y); returns
// how many samples were covered.
int SumCovered(const Layer& layer, int x, int y, int& r, int& g, int& b) {
  const int ss = layer.ss, sw = layer.width * ss;
  int n = 0;
  for (int j = y * ss; j < (y + 1) * ss; ++j) {
    for (int i = x * ss; i < (x + 1) * ss; ++i) {
      const size_t at = static_cast<size_t>(j) * sw + i;
      if (!layer.covered[at]) continue;
      // Adds to the caller's totals, which must start at zero for each pixel.
      r += Red(layer.colour[at]), g += Green(layer.colour[at]), b += Blue(layer.colour[at]);
      ++n;
    }
  }
  return n;
}

}  // namespace

kolvane::PixelBuffer ResolveWithCoverage(const Layer& layer, Pixel key,
                                         std::vector<uint8_t>& coverage) {
  kolvane::PixelBuffer out(layer.width, layer.height);
  coverage.assign(static_cast<size_t>(layer.width) * layer.height, 0);
  const int samples = layer.ss * layer.ss;
  for (int y = 0; y < layer.height; ++y) {
    for (int x = 0; x < layer.width; ++x) {
      int r = 0, g = 0, b = 0;
      const int n = SumCovered(layer, x, y, r, g, b);
      // Rounded to nearest: with 16 samples, 8 covered give 128 and 16 give 255.
      coverage[static_cast<size_t>(y) * layer.width + x] =
          static_cast<uint8_t>((n * 255 + samples / 2) / samples);
      Pixel pixel = key;
      // At ss 4, 8 covered samples keep the pixel and 7 turn it into the key, though its coverage
      // still reads 112. Passing this test also means n is above zero for the division.
      if (2 * n >= samples) {
        pixel = PixelRgb(r / n, g / n, b / n);
        // A painted pixel that happens to average to the key would vanish.
        if (pixel == key) pixel ^= 0x010000;
      }
      out.Row(y)[x] = pixel;
    }
  }
  return out;
}

kolvane::PixelBuffer Resolve(const Layer& layer, Pixel key) {
  std::vector<uint8_t> coverage;
  return ResolveWithCoverage(layer, key, coverage);
}

}  // namespace gfxgen

namespace gfxgen {

void StampOnto(const Layer& layer, kolvane::PixelBuffer& image) {
  const int samples = layer.ss * layer.ss;
  for (int y = 0; y < layer.height && y < image.height; ++y) {
    for (int x = 0; x < layer.width && x < image.width; ++x) {
      int r = 0, g = 0, b = 0;
      const int n = SumCovered(layer, x, y, r, g, b);
      // Leaves the picture untouched here and avoids dividing by zero.
      if (n == 0) continue;
      Pixel& p = image.Row(y)[x];
      // With 9 samples, 3 covered give a weight of 85 of 256, and all 9 replace the pixel
      // completely.
      p = Mix(p, PixelRgb(r / n, g / n, b / n), n * 256 / samples);
    }
  }
}

}  // namespace gfxgen
