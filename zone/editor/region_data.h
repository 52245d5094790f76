#pragma once

// RegionData: a round or rectangular region of the scene, centred on its
// position, that carries region abilities (player starts, spawns,
// transports).

#include <cstdint>

#include "zone/editor/ability_data.h"
#include "zone/editor/scene_object_data.h"

namespace CommonAI::Zone::ZoneEditor {

class RegionData : public SceneObjectData {
  CL_REFLECT(RegionData)
  enum class Shape : int32_t { RECTANGLE = 0, ROUND = 1 };
  CL_NESTED_ENUM_DECLARE(Shape);

  Shape RegionType = Shape::ROUND;
  float W = 10.0f;
  float H = 10.0f;  // rectangles only
  Ref<List<Ref<RegionAbilityData>>> Abilities = CommonLang::New<List<Ref<RegionAbilityData>>>();

  bool IsRound() const { return RegionType == Shape::ROUND; }
  // W / 2 for a round region, else max(W, H) / 2.
  float Radius() const override;
  Ref<List<Ref<AbilityData>>> GetAbilities() const override { return AsAbilities(Abilities); }

  // After the object's fields: s32 RegionType, f32 W, f32 H, the abilities
  // as a record list (none entries are skipped on reading).
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone::ZoneEditor
