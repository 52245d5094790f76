#pragma once

// PlayerStartAbilityData: the players of START_Force start in the region
// that carries it; TestActorTemplateID and TestActorLevel give the
// substitute player the editor uses when it tests the scene.

#include <cstdint>

#include "zone/editor/ability_data.h"

namespace CommonAI::Zone::ZoneEditor {

class PlayerStartAbilityData : public RegionAbilityData {
  CL_REFLECT(PlayerStartAbilityData)
  int32_t START_Force = 0;
  int32_t TestActorTemplateID = 1;
  int32_t TestActorLevel = 0;

  // "玩家出生点: " + START_Force.
  Str ToString() const override;
  // After Name: s32 START_Force, s32 TestActorTemplateID, s32 TestActorLevel.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone::ZoneEditor
