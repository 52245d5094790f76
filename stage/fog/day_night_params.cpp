/*
 * Defines the fixed day-and-night parameter sets and moves a set between memory and shader
 * properties. The static sets come from two makers, and CreateDayNightParams reads a set back from
 * a live material. Both SetMaterial overloads go through one template, so a material and a
 * property block get the same property names and the same rule for the strength.
 */
#include "stage/fog/day_night_params.h"

#include "platform/engine/render/material.h"
#include "platform/engine/render/material_property_block.h"

namespace {

using Platform::Engine::Color;

// The artists' colour values are on a 225 scale, not 255.
constexpr Color Rgb225(float r, float g, float b) { return Color{r / 225.0f, g / 225.0f, b / 225.0f, 1.0f}; }

DayNightParams MakeMapSet(float dynamicLightStrength) {
  DayNightParams p;
  // Each channel is divided by 225, so 35, 79, 190 becomes about 0.156, 0.351, 0.844, and a
  // channel of 225 is exactly 1.
  p.NightColor = Rgb225(35, 79, 190);
  p.EarlyColor = Rgb225(170, 186, 225);
  p.NoorColor = Rgb225(225, 225, 225);
  p.EveningColor = Rgb225(225, 215, 184);
  p.NightLight = 1.49f;
  p.EarlyLight = 1;
  p.NoorLight = 1;
  p.EveningLight = 0.92f;
  p.DynamicLightStrength = dynamicLightStrength;
  p.TimeInterval = DayNightParams::ConfigTimeInterval;
  return p;
}

DayNightParams MakeFogSet() {
  DayNightParams p;
  p.NightColor = Rgb225(72, 87, 128);
  p.EarlyColor = Rgb225(126, 126, 130);
  p.NoorColor = Rgb225(225, 225, 225);
  p.EveningColor = Rgb225(120, 120, 120);
  p.NightLight = 1.1f;
  p.EarlyLight = 1;
  p.NoorLight = 0.2f;
  p.EveningLight = 1;
  // With this sentinel WriteParams leaves _DynamicLightStrength out, so the fog material keeps the
  // strength it already holds.
  p.DynamicLightStrength = DayNightParams::kNoDynamicLightStrength;
  p.TimeInterval = DayNightParams::ConfigTimeInterval;
  return p;
}

// Works on a target that has SetColor, SetFloat and SetVector. The property names must match those
// in CreateDayNightParams, or a set read from one material would not carry over to another.
template <class Target>
void WriteParams(const DayNightParams& p, Target& target) {
  target.SetColor("_NightColor", p.NightColor);
  target.SetColor("_EarlyColor", p.EarlyColor);
  target.SetColor("_NoorColor", p.NoorColor);
  target.SetColor("_EveningColor", p.EveningColor);
  target.SetFloat("_NightLight", p.NightLight);
  target.SetFloat("_EarlyLight", p.EarlyLight);
  target.SetFloat("_NoorLight", p.NoorLight);
  target.SetFloat("_EveningLight", p.EveningLight);
  target.SetVector("_TimeInterval", p.TimeInterval);
  // The exact float comparison holds because the sentinel is assigned as a constant, not computed.
  if (p.DynamicLightStrength != DayNightParams::kNoDynamicLightStrength)
    target.SetFloat("_DynamicLightStrength", p.DynamicLightStrength);
}

}  // namespace

// Defined before the sets that copy it (one translation unit, in order).
const Platform::Engine::Vector4 DayNightParams::ConfigTimeInterval{60, 10, 600, 10};
const DayNightParams DayNightParams::MapParams = MakeMapSet(1.408f);
const DayNightParams DayNightParams::MapUnitParams = MakeMapSet(1);
const DayNightParams DayNightParams::MapFogParams = MakeFogSet();

DayNightParams DayNightParams::CreateDayNightParams(const Platform::Engine::Material& material) {
  DayNightParams p;
  p.NightColor = material.GetColor("_NightColor");
  p.EarlyColor = material.GetColor("_EarlyColor");
  p.NoorColor = material.GetColor("_NoorColor");
  p.EveningColor = material.GetColor("_EveningColor");
  p.NightLight = material.GetFloat("_NightLight");
  p.EarlyLight = material.GetFloat("_EarlyLight");
  p.NoorLight = material.GetFloat("_NoorLight");
  p.EveningLight = material.GetFloat("_EveningLight");
  p.TimeInterval = material.GetVector("_TimeInterval");
  // Since 0 is not the sentinel, writing this set with SetMaterial does set the target's strength,
  // to 0.
  p.DynamicLightStrength = 0;
  return p;
}

void DayNightParams::SetMaterial(Platform::Engine::Material& material) const { WriteParams(*this, material); }

void DayNightParams::SetMaterial(Platform::Engine::MaterialPropertyBlock& block) const { WriteParams(*this, block); }
