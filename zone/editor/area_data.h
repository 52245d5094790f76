#pragma once

// AreaData: a rectangular area of the scene with a force and a localised
// display name.

#include <cstdint>

#include "zone/editor/ability_data.h"
#include "zone/editor/scene_object_data.h"

namespace CommonAI::Zone::ZoneEditor {

class AreaData : public SceneObjectData {
  CL_REFLECT(AreaData)
  uint8_t Force = 0;
  Str DisplayName;
  float W = 10.0f;
  float H = 10.0f;
  Ref<List<Ref<AreaAbilityData>>> Abilities = CommonLang::New<List<Ref<AreaAbilityData>>>();

  // max(W, H) / 2.
  float Radius() const override;
  Ref<List<Ref<AbilityData>>> GetAbilities() const override { return AsAbilities(Abilities); }

  // After the object's fields, in field order.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone::ZoneEditor
