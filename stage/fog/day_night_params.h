#pragma once

// DayNightParams: one set of day-and-night shader parameters (four
// colours, four light levels, a dynamic-light strength and the time
// interval vector). How the shaders pick or blend them by the time of day
// is theirs; this only carries the values and writes them.
//
// A plain value: copies are independent.

#include "platform/engine/placement.h"
#include "platform/engine/render/vector4.h"

namespace Platform::Engine {
class Material;
class MaterialPropertyBlock;
}  // namespace Platform::Engine

struct DayNightParams {
  using Color = Platform::Engine::Color;
  using Vector4 = Platform::Engine::Vector4;

  // A strength of this value is never written.
  static constexpr float kNoDynamicLightStrength = -1;

  Color NightColor;
  Color EarlyColor;
  Color NoorColor;
  Color EveningColor;
  float NightLight = 0;
  float EarlyLight = 0;
  float NoorLight = 0;
  float EveningLight = 0;
  float DynamicLightStrength = 0;
  Vector4 TimeInterval;

  static const Vector4 ConfigTimeInterval;
  static const DayNightParams MapParams;
  static const DayNightParams MapUnitParams;
  static const DayNightParams MapFogParams;

  // The set a material holds now; the strength is 0 (not read).
  static DayNightParams CreateDayNightParams(const Platform::Engine::Material& material);
  static DayNightParams Clone(const DayNightParams& params) { return params; }

  void SetMaterial(Platform::Engine::Material& material) const;
  void SetMaterial(Platform::Engine::MaterialPropertyBlock& block) const;

  friend bool operator==(const DayNightParams&, const DayNightParams&) = default;
};
