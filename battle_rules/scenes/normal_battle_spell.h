#pragma once

// NormalBattleSpell: a spell of a formation battle; its speed, size,
// reach, height, launch radius and seeking ranges are in field units
// (times the scene's ScaleConfig).
//
// Threading: belongs to the thread that steps its zone.

#include "battle_rules/scenes/scaled_battle_kinds.h"

namespace HalvoCommon {

class NormalBattleScene;

class NormalBattleSpell : public ScaledBattleSpell<NormalBattleScene> {
 public:
  NormalBattleSpell(CommonAI::Zone::Instance::InstanceZone& zone,
                    CommonLang::Ref<CommonAI::Zone::SpellTemplate> data,
                    CommonLang::Ref<CommonAI::Zone::LaunchSpell> launch,
                    CommonAI::Zone::Instance::InstanceUnit* launcher,
                    CommonAI::Zone::Instance::InstanceZoneObject* sender);

 protected:
  // Placed by its motion type at the scaled launch radius.
  void onAdded() override;
};

}  // namespace HalvoCommon
