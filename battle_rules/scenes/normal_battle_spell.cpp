/*
 * Builds a formation spell on the shared scaled spell and puts it at its start point when the zone
 * adds it.
 */
#include "battle_rules/scenes/normal_battle_spell.h"

#include "battle_rules/scenes/normal_battle_scene.h"
#include "zone/data/spell_template.h"

namespace HalvoCommon {

NormalBattleSpell::NormalBattleSpell(CommonAI::Zone::Instance::InstanceZone& zone,
                                     CommonLang::Ref<CommonAI::Zone::SpellTemplate> data,
                                     CommonLang::Ref<CommonAI::Zone::LaunchSpell> launch,
                                     CommonAI::Zone::Instance::InstanceUnit* launcher,
                                     CommonAI::Zone::Instance::InstanceZoneObject* sender)
    : ScaledBattleSpell(zone, std::move(data), std::move(launch), launcher, sender) {}

void NormalBattleSpell::onAdded() {
  // BeginLaunch() reads mInfo through GetTarget(), so this check has to come first.
  if (mInfo == nullptr) return;
  using MT = CommonAI::Zone::SpellTemplate::MotionType;
  PlaceStart(BeginLaunch(), true);
  // An Immovability spell lies at height 0; every other motion type starts at LaunchHeightZ().
  setPos(mStartPos.x, mStartPos.y, mInfo->MType == MT::Immovability ? 0.0f : LaunchHeightZ());
}

}  // namespace HalvoCommon
