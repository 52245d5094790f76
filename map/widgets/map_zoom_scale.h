#pragma once

// The zoom scale the floating map UI shares: maxScale up to camera size
// minCameraSize, minScale from maxCameraSize, and 0.43 less per unit of
// size between (kept within the range when `clamp`).

#include "platform/engine/placement.h"

namespace Platform::Engine {
class Transform;
}

namespace MapZoomScale {

float At(float size, float maxScale, float minScale, float maxCameraSize, float minCameraSize,
         bool clamp);
// `uiScale` takes `scale` on x and y (z kept) and becomes the local scale.
void Apply(Platform::Engine::Transform& transform, float scale, Platform::Engine::Vector3& uiScale);

}  // namespace MapZoomScale
