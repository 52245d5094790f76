#pragma once

// ItemData: an item placed in the scene: its template, force and facing.

#include <cstdint>

#include "zone/editor/ability_data.h"
#include "zone/editor/scene_object_data.h"

namespace CommonAI::Zone::ZoneEditor {

class ItemData : public SceneObjectData {
  CL_REFLECT(ItemData)
  int32_t ItemTemplateID = 0;
  uint8_t Force = 0;
  float Direction = 0;
  Ref<List<Ref<ItemAbilityData>>> Abilities = CommonLang::New<List<Ref<ItemAbilityData>>>();

  float Radius() const override { return 1.0f; }
  Ref<List<Ref<AbilityData>>> GetAbilities() const override { return AsAbilities(Abilities); }

  // After the object's fields, in field order.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone::ZoneEditor
