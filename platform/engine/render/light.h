#pragma once

// Light: a light source on an object. Headless: nothing is lit; the light
// keeps the settings that effects and scripts read and set.
//
// A copy made by Runtime::Instantiate takes every setting.
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {

class Light final : public Behaviour {
 public:
  enum class Type : int32_t { Spot = 0, Directional = 1, Point = 2 };
  enum class Shadows : int32_t { None = 0, Hard = 1, Soft = 2 };

  // Defaults: point, white, intensity 1, range 10, spot angle 30, no
  // shadows (strength 1), every layer.
  Type GetType() const noexcept { return mType; }
  void SetType(Type type) noexcept { mType = type; }
  const Color& GetColor() const noexcept { return mColor; }
  void SetColor(const Color& color) noexcept { mColor = color; }
  float GetIntensity() const noexcept { return mIntensity; }
  void SetIntensity(float intensity) noexcept { mIntensity = intensity; }
  float GetRange() const noexcept { return mRange; }
  void SetRange(float range) noexcept { mRange = range; }
  float GetSpotAngle() const noexcept { return mSpotAngle; }
  void SetSpotAngle(float degrees) noexcept { mSpotAngle = degrees; }
  Shadows GetShadows() const noexcept { return mShadows; }
  void SetShadows(Shadows shadows) noexcept { mShadows = shadows; }
  float GetShadowStrength() const noexcept { return mShadowStrength; }
  void SetShadowStrength(float strength) noexcept { mShadowStrength = strength; }
  int32_t GetCullingMask() const noexcept { return mCullingMask; }
  void SetCullingMask(int32_t mask) noexcept { mCullingMask = mask; }

 protected:
  void CloneInto(Component& copy) const override;

 private:
  Type mType = Type::Point;
  Color mColor{1, 1, 1, 1};
  float mIntensity = 1;
  float mRange = 10;
  float mSpotAngle = 30;
  Shadows mShadows = Shadows::None;
  float mShadowStrength = 1;
  int32_t mCullingMask = -1;
};

}  // namespace Platform::Engine
