#pragma once

// RenderTexture: an off-screen image a camera can draw into; here only its
// size and depth buffer. Shared through std::shared_ptr. Threading: main
// thread only.

#include <cstdint>

namespace Platform::Engine {

class RenderTexture {
 public:
  // Throws CommonLang::ArgumentOutOfRangeException unless width and
  // height are above 0 and depth is 0, 16, 24 or 32 bits.
  RenderTexture(int32_t width, int32_t height, int32_t depth);
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int32_t GetWidth() const noexcept { return mWidth; }
  int32_t GetHeight() const noexcept { return mHeight; }
  int32_t GetDepth() const noexcept { return mDepth; }

  // Whether the image exists on the device: made by Create, let go by
  // Release (a new texture is made on first use, so both are optional).
  bool IsCreated() const noexcept { return mCreated; }
  void Create() noexcept { mCreated = true; }
  void Release() noexcept { mCreated = false; }

 private:
  int32_t mWidth;
  int32_t mHeight;
  int32_t mDepth;
  bool mCreated = false;
};

}  // namespace Platform::Engine
