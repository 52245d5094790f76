/*
 * Keeps a CPU copy of a render target's pixels, scales textures into it and copies blocks back
 * out. DrawTexture asks SourceSpan which source rows and columns each target pixel stands for and
 * stores their mean; ReadPixels later fetches the stored values through GetPixel. Both walk the
 * full requested rectangle and clip pixel by pixel, so a rectangle may hang over any edge.
 */
#include "platform/engine/render/render_target_pixels.h"

#include <algorithm>

#include "platform/assets/asset.h"

namespace Platform::Engine {

RenderTargetPixels::RenderTargetPixels(std::shared_ptr<RenderTexture> target) : mTarget(std::move(target)) {
  // The size is fixed here once; RenderTexture has no way to change its width or height, so the
  // row arithmetic below stays valid. The casts come first so that the product is not formed in 32
  // bits.
  mPixels.resize(static_cast<size_t>(Width()) * static_cast<size_t>(Height()));
}

namespace {
// The source range [first, last) whose pixel centres fall in the share of
// destination pixel `i` of `count`; at least the nearest pixel.
void SourceSpan(int64_t i, int64_t count, int64_t size, int64_t& first, int64_t& last) {
  // Centre c is in the share when i * size / count <= c + 0.5 < (i + 1) *
  // size / count: c from ceil((2 i size - count) / 2 count) on.
  const int64_t den = 2 * count;
  // Shrinking 4 pixels to 2 gives [0, 2) and [2, 4); 3 to 2 gives [0, 1) and [1, 3). The numerator
  // is never negative, so the division rounds as a ceiling.
  first = (2 * i * size - count + den - 1) / den;
  last = (2 * (i + 1) * size - count + den - 1) / den;
  first = std::clamp<int64_t>(first, 0, size);
  last = std::clamp<int64_t>(last, 0, size);
  // Enlarging can leave a share with no centre in it: for 2 pixels drawn over 4, i = 2 gives [1,
  // 1), and the fallback picks pixel 1.
  if (first >= last) {
    first = std::min<int64_t>((2 * i + 1) * size / (2 * count), size - 1);
    last = first + 1;
  }
}
}  // namespace

void RenderTargetPixels::DrawTexture(const Assets::Texture& source, int32_t x, int32_t y, int32_t width,
                                     int32_t height) {
  const int64_t sw = source.Width();
  const int64_t sh = source.Height();
  if (width <= 0 || height <= 0 || sw == 0 || sh == 0) return;
  const std::vector<Color> from = source.GetPixels();
  for (int32_t dy = 0; dy < height; ++dy) {
    const int64_t ty = int64_t{y} + dy;
    if (ty < 0 || ty >= Height()) continue;
    int64_t y0 = 0, y1 = 0;
    // The span comes from dy, not from the clipped row, so a partly hidden image is cut off rather
    // than squeezed.
    SourceSpan(dy, height, sh, y0, y1);
    for (int32_t dx = 0; dx < width; ++dx) {
      const int64_t tx = int64_t{x} + dx;
      if (tx < 0 || tx >= Width()) continue;
      int64_t x0 = 0, x1 = 0;
      SourceSpan(dx, width, sw, x0, x1);
      double r = 0, g = 0, b = 0, a = 0;
      for (int64_t sy = y0; sy < y1; ++sy) {
        for (int64_t sx = x0; sx < x1; ++sx) {
          const Color& c = from[static_cast<size_t>(sy * sw + sx)];
          r += c.r;
          g += c.g;
          b += c.b;
          a += c.a;
        }
      }
      // SourceSpan returns at least one pixel per axis, so n is never 0.
      const double n = static_cast<double>((y1 - y0) * (x1 - x0));
      mPixels[static_cast<size_t>(ty * Width() + tx)] =
          Color{static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n),
                static_cast<float>(a / n)};
    }
  }
}

Color RenderTargetPixels::GetPixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return {};
  return mPixels[static_cast<size_t>(y) * static_cast<size_t>(Width()) + static_cast<size_t>(x)];
}

// Only `dest` is clipped here. Source pixels outside the target still overwrite `dest` with zeros:
// reading 2 columns from x = 3 of a target 4 wide gives one real column and one of zeros.
void RenderTargetPixels::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, Assets::Texture& dest,
                                    int32_t destX, int32_t destY) const {
  for (int32_t dy = 0; dy < height; ++dy) {
    for (int32_t dx = 0; dx < width; ++dx) {
      const int64_t tx = int64_t{destX} + dx;
      const int64_t ty = int64_t{destY} + dy;
      if (tx < 0 || ty < 0 || tx >= dest.Width() || ty >= dest.Height()) continue;
      dest.SetPixel(static_cast<int32_t>(tx), static_cast<int32_t>(ty),
                    GetPixel(static_cast<int32_t>(int64_t{x} + dx), static_cast<int32_t>(int64_t{y} + dy)));
    }
  }
}

}  // namespace Platform::Engine
