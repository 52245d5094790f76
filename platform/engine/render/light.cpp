/*
 * Copies a light's settings into its clone after the Behaviour part; a new field needs a line here
 * too, or clones keep its default.
 */
#include "platform/engine/render/light.h"

namespace Platform::Engine {

void Light::CloneInto(Component& copy) const {
  Behaviour::CloneInto(copy);
  auto& light = static_cast<Light&>(copy);
  light.mType = mType;
  light.mColor = mColor;
  light.mIntensity = mIntensity;
  light.mRange = mRange;
  light.mSpotAngle = mSpotAngle;
  light.mShadows = mShadows;
  light.mShadowStrength = mShadowStrength;
  light.mCullingMask = mCullingMask;
}

}  // namespace Platform::Engine
