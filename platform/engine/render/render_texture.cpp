/*
 * Checks the size and depth of a render texture as it is built, so an existing one has both sides
 * above 0 and a depth from the accepted set.
 */
#include "platform/engine/render/render_texture.h"

#include <string>

#include "base/lang/exceptions.h"

namespace Platform::Engine {

RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depth)
    : mWidth(width), mHeight(height), mDepth(depth) {
  // Width is tested first, so when both sides are bad the exception names "width".
  if (width <= 0 || height <= 0)
    throw CommonLang::ArgumentOutOfRangeException(width <= 0 ? "width" : "height",
                                                  "A render texture is at least 1 × 1, not " +
                                                      std::to_string(width) + " × " +
                                                      std::to_string(height) + ".");
  if (depth != 0 && depth != 16 && depth != 24 && depth != 32)
    throw CommonLang::ArgumentOutOfRangeException(
        "depth", "A depth buffer has 0, 16, 24 or 32 bits, not " + std::to_string(depth) + ".");
}

}  // namespace Platform::Engine
