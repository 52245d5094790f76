#pragma once

// DecorationData: a decoration placed in the scene (a model, a wall, an
// effect) that may block the terrain under it with its BlockValue.

#include <cstdint>

#include "zone/editor/ability_data.h"
#include "zone/editor/scene_object_data.h"

namespace CommonAI::Zone::ZoneEditor {

class DecorationData : public SceneObjectData {
  CL_REFLECT(DecorationData)
  enum class Shape : int32_t { RECTANGLE = 0, ROUND = 1, STRIP = 2 };
  CL_NESTED_ENUM_DECLARE(Shape);

  DecorationData();

  Shape RegionType = Shape::ROUND;
  float W = 10.0f;
  float H = 10.0f;
  float Height = 0;          // visual height
  float StripDirection = 0;  // radians; strips only
  bool Blockable = false;
  int32_t BlockValue;   // the terrain value of blocked cells; opaque green
  float GridSizeW = 0;  // tiling of a wall's picture
  float GridSizeH = 0;
  Str ResourceID;
  Str ResourceID_Enabled;
  Str ResourceID_Disabled;
  float Direction = 0;  // effect direction
  Str AnimName;
  float Scale = 0;
  Str SoundAmbient;
  Ref<List<Ref<DecorationAbilityData>>> Abilities =
      CommonLang::New<List<Ref<DecorationAbilityData>>>();

  // Whether StripDirection applies (a strip).
  bool ShapDirectionality() const { return RegionType == Shape::STRIP; }
  // W / 2 for a round decoration, else max(W, H) / 2.
  float Radius() const override;
  Ref<List<Ref<AbilityData>>> GetAbilities() const override { return AsAbilities(Abilities); }

  // After the object's fields, in field order except that AnimName comes
  // before Direction.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone::ZoneEditor
