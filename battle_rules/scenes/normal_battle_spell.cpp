#include "battle_rules/scenes/normal_battle_spell.h"

#include "battle_rules/scenes/normal_battle_scene.h"
#include "zone/data/spell_template.h"

namespace HalvoCommon {

NormalBattleSpell::NormalBattleSpell(CommonAI::Zone::Instance::InstanceZone& zone,
                                     CommonLang::Ref<CommonAI::Zone::SpellTemplate> data,
                                     CommonLang::Ref<CommonAI::Zone::LaunchSpell> launch,
                                     CommonAI::Zone::Instance::InstanceUnit* launcher,
                                     CommonAI::Zone::Instance::InstanceZoneObject* sender)
    : InstanceSpell(zone, std::move(data), std::move(launch), launcher, sender),
      mapScene(dynamic_cast<NormalBattleScene*>(&zone)),
      scale(NormalBattleScene::ScaleOf(zone)) {
  if (mInfo == nullptr) return;
  mSpeed = mConfigSpeed = mInfo->MSpeedSEC * scale;
  mBaseSize = mConfigBaseSize = mInfo->BodySize * scale;
  mDistance = mConfigDistance = mInfo->Distance * scale;
}

float NormalBattleSpell::BodyHeight() const { return mInfo != nullptr ? mInfo->BodySize * scale : 0.0f; }

float NormalBattleSpell::SeekingRange() const { return InstanceSpell::SeekingRange() * scale; }

}  // namespace HalvoCommon
