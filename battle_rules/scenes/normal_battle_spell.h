#pragma once

// NormalBattleSpell: a spell of a formation battle; its speed, size,
// reach, height, launch radius and seeking ranges are in field units
// (times the scene's ScaleConfig).
//
// Threading: belongs to the thread that steps its zone.

#include "zone/instance/instance_spell.h"

namespace HalvoCommon {

class NormalBattleScene;

class NormalBattleSpell : public CommonAI::Zone::Instance::InstanceSpell {
 public:
  NormalBattleSpell(CommonAI::Zone::Instance::InstanceZone& zone,
                    CommonLang::Ref<CommonAI::Zone::SpellTemplate> data,
                    CommonLang::Ref<CommonAI::Zone::LaunchSpell> launch,
                    CommonAI::Zone::Instance::InstanceUnit* launcher,
                    CommonAI::Zone::Instance::InstanceZoneObject* sender);

  NormalBattleScene* MapScene() const noexcept { return mapScene; }
  float BodyHeight() const override;
  float SeekingRange() const override;
  CommonAI::Zone::Instance::InstanceUnit* GetTarget() override;
  void MorePointLocusMoveToTargetPos() override;
  void UpdateSpeed() override;

 protected:
  // Placed by its motion type at the scaled launch radius.
  void onAdded() override;

 private:
  NormalBattleScene* mapScene;
  float scale;
};

}  // namespace HalvoCommon
