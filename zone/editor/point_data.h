#pragma once

// PointData: a way point of the scene and the names of the points that
// follow it.

#include "zone/editor/ability_data.h"
#include "zone/editor/scene_object_data.h"

namespace CommonAI::Zone::ZoneEditor {

class PointData : public SceneObjectData {
  CL_REFLECT(PointData)
  Ref<List<Str>> NextNames = CommonLang::New<List<Str>>();
  Ref<List<Ref<PointAbilityData>>> Abilities = CommonLang::New<List<Ref<PointAbilityData>>>();

  float Radius() const override { return 1.0f; }
  Ref<List<Ref<AbilityData>>> GetAbilities() const override { return AsAbilities(Abilities); }

  // After the object's fields: UTF list NextNames, the abilities.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone::ZoneEditor
