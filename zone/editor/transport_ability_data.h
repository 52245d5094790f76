#pragma once

// The region transports: UnitTransportAbilityData moves the units that
// enter its region to a scene object, filtered by unit type and force;
// SceneTransportAbilityData names a way point of another scene (the zone
// makes no trigger from it).

#include <cstdint>

#include "zone/data/launch_effect.h"
#include "zone/data/unit_info.h"
#include "zone/editor/ability_data.h"

namespace CommonAI::Zone::ZoneEditor {

class UnitTransportAbilityData : public RegionAbilityData {
  CL_REFLECT(UnitTransportAbilityData)
  Str NextPosition;
  UnitInfo::UnitType AcceptUnitType = UnitInfo::UnitType::TYPE_PLAYER;
  bool AcceptUnitTypeForAll = false;
  uint8_t AcceptForce = 0;
  bool AcceptForceForAll = false;
  Ref<LaunchEffect> TransportEffect;

  // "传送到->" + NextPosition.
  Str ToString() const override;
  // After Name: UTF NextPosition, u8 AcceptUnitType, bool
  // AcceptUnitTypeForAll, u8 AcceptForce, bool AcceptForceForAll, the
  // effect as a tagged record.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class SceneTransportAbilityData : public RegionAbilityData {
  CL_REFLECT(SceneTransportAbilityData)
  int32_t NextSceneID = 0;
  Str NextScenePosition;
  Ref<LaunchEffect> TransportEffect;

  // "传送到->场景:" + NextSceneID + "位置:" + NextScenePosition.
  Str ToString() const override;
  // After Name: s32 NextSceneID, UTF NextScenePosition, the effect.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone::ZoneEditor
