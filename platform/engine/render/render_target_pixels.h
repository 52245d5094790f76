#pragma once

// RenderTargetPixels: the colour buffer of a render target, kept beside it,
// so that a texture drawn into the target can be read back into another
// texture (the device's draw-and-read-back, done on the CPU). Pixels count
// as textures count them: x to the right, y up from the bottom row. A new
// buffer is transparent black. Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/placement.h"
#include "platform/engine/render/render_texture.h"

namespace Platform::Assets {
class Texture;
}

namespace Platform::Engine {

class RenderTargetPixels {
 public:
  // REQUIRES: `target` is not null.
  explicit RenderTargetPixels(std::shared_ptr<RenderTexture> target);

  const std::shared_ptr<RenderTexture>& Target() const noexcept { return mTarget; }
  int32_t Width() const noexcept { return mTarget->GetWidth(); }
  int32_t Height() const noexcept { return mTarget->GetHeight(); }

  // Draws `source` stretched over the rectangle whose lower left corner is
  // (x, y). Each covered pixel takes the mean of the source pixels whose
  // centres fall in its share of the source (the nearest one when the
  // source is enlarged). Pixels outside the target are skipped; nothing
  // for an empty rectangle or source.
  void DrawTexture(const Assets::Texture& source, int32_t x, int32_t y, int32_t width, int32_t height);
  // Zeros outside the target.
  Color GetPixel(int32_t x, int32_t y) const;
  // Writes the block of `width` x `height` pixels whose lower left corner
  // is (x, y) into `dest` with its lower left corner at (destX, destY).
  // Pixels outside the target read as zeros; those outside `dest` are
  // skipped. `dest` is not uploaded (call Apply).
  void ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, Assets::Texture& dest, int32_t destX,
                  int32_t destY) const;

 private:
  std::shared_ptr<RenderTexture> mTarget;
  std::vector<Color> mPixels;  // row by row from the bottom
};

}  // namespace Platform::Engine
