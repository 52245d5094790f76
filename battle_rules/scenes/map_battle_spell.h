#pragma once

// MapBattleSpell: a spell of a map battle; its speed, size, reach, height,
// launch radius and seeking ranges are in map units (times the scene's
// ScaleConfig). The battle map never blocks its flight.
//
// Threading: belongs to the thread that steps its zone.

#include "battle_rules/scenes/scaled_battle_kinds.h"

namespace HalvoCommon {

class MapBattleScene;

class MapBattleSpell : public ScaledBattleSpell<MapBattleScene> {
 public:
  MapBattleSpell(CommonAI::Zone::Instance::InstanceZone& zone,
                 CommonLang::Ref<CommonAI::Zone::SpellTemplate> data,
                 CommonLang::Ref<CommonAI::Zone::LaunchSpell> launch,
                 CommonAI::Zone::Instance::InstanceUnit* launcher,
                 CommonAI::Zone::Instance::InstanceZoneObject* sender);
  // One step along `direction`; never blocked, so always false.
  bool flyToStraight(float direction, float speedSEC, int32_t intervalMS) override;

 protected:
  // Placed by its motion type at the scaled launch radius, at the launch
  // height.
  void onAdded() override;
};

}  // namespace HalvoCommon
