#pragma once

// UnitData: a unit placed in the scene: its template and level, force,
// facing, scale, tag and the way point it starts its path from.

#include <cstdint>

#include "zone/editor/ability_data.h"
#include "zone/editor/scene_object_data.h"

namespace CommonAI::Zone::ZoneEditor {

class UnitData : public SceneObjectData {
  CL_REFLECT(UnitData)
  int32_t UnitTemplateID = 0;
  int32_t UnitLevel = 0;
  uint8_t Force = 0;
  float Direction = 0;
  float Scale = 1.0f;
  Str UnitTag;
  Str StartPointName;
  Ref<List<Ref<UnitAbilityData>>> Abilities = CommonLang::New<List<Ref<UnitAbilityData>>>();

  float Radius() const override { return 1.0f; }
  Ref<List<Ref<AbilityData>>> GetAbilities() const override { return AsAbilities(Abilities); }

  // After the object's fields, in field order.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone::ZoneEditor
