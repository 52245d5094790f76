/*
 * Turns a camera size into a UI scale and writes it to a transform.
 */
#include "map/widgets/map_zoom_scale.h"

#include <algorithm>

#include "platform/engine/transform.h"

namespace MapZoomScale {

float At(float size, float maxScale, float minScale, float maxCameraSize, float minCameraSize,
         bool clamp) {
  if (size <= minCameraSize) return maxScale;
  if (size >= maxCameraSize) return minScale;
  // The slope does not depend on the limits. With scales 1 to 0.6 over sizes 1.5 to 2.8, size 2
  // gives 0.785, and 2.7 gives 0.484, clamped to 0.6. std::clamp needs minScale <= maxScale.
  const float scale = maxScale + (size - minCameraSize) * -0.43f;
  return clamp ? std::clamp(scale, minScale, maxScale) : scale;
}

void Apply(Platform::Engine::Transform& transform, float scale, Platform::Engine::Vector3& uiScale) {
  uiScale.x = scale;
  uiScale.y = scale;
  transform.SetLocalScale(uiScale);
}

}  // namespace MapZoomScale
