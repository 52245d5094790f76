#include "battle_rules/scenes/normal_battle_spell.h"

#include "base/math/c_math.h"
#include "base/math/math_vector.h"
#include "base/math/vector2.h"
#include "battle_rules/scenes/normal_battle_scene.h"
#include "zone/data/launch_spell.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/sync_records.h"
#include "zone/space/move_helper.h"
#include "zone/units/instance_unit.h"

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

CommonAI::Zone::Instance::InstanceUnit* NormalBattleSpell::GetTarget() {
  if (mInfo == nullptr) return nullptr;
  if (mInfo->IsCustomTargetSelect()) {
    if (mLauncherUnit == nullptr) return nullptr;
    return CommonAI::Zone::TemplateManager::Formula().TryGetTargetForTargetProperties(
        *mLauncherUnit, mInfo->TargetProperties.get(), CommonAI::Zone::ModeSelectTargetEnum::ModeSpell);
  }
  if (mLaunchData == nullptr) return seekAttackable(SeekingRange());
  return Parent().SeekSpellAttackable(*this, X(), Y(), mLaunchData->SeekingTargetRange * scale,
                                      mInfo->ExpectTarget, mLaunchData->SeekingTargetExpect, mChainInfo.get());
}

void NormalBattleSpell::MorePointLocusMoveToTargetPos() {
  const float r = mInfo->MorePointLocusRadius * scale;
  float px = 0.0f;
  float py = 0.0f;
  CommonLang::CMath::RandomPosInCycle(*Parent().RandomN(), X(), Y(), r, px, py);
  mLaunchDirection = CommonLang::MathVector::getDegree(X(), Y(), px, py);
  CommonLang::MathVector::movePolar(mStartPos, mLaunchDirection, r);
}

void NormalBattleSpell::UpdateSpeed() {
  const CommonAI::Zone::SpellTemplate& t = *mInfo;
  CommonAI::Zone::Helper::MoveHelper::UpdateSpeed(Parent().UpdateIntervalMS(), mSpeed, t.MSpeedAdd * scale,
                                                  t.MSpeedAcc * scale, t.MSpeed_MIN * scale, t.MSpeed_MAX * scale);
}

void NormalBattleSpell::onAdded() {
  if (mInfo == nullptr) return;
  using MT = CommonAI::Zone::SpellTemplate::MotionType;
  const CommonAI::Zone::SpellTemplate& t = *mInfo;
  if (mTarget == nullptr) setTarget(GetTarget());
  mSyncInfo->ObjectID = ID();
  mLaunchDirection = Direction();
  float r = mLaunchData != nullptr ? mLaunchData->LaunchSpellRadius * scale : 0.0f;
  if (mLaunchData != nullptr && mLaunchData->FromUnitBody) {
    // A formation unit's radius is scaled already.
    if (auto* su = dynamic_cast<CommonAI::Zone::Instance::InstanceUnit*>(mSender)) r = su->LaunchSpellRadius();
  }
  PlaceStart(r, true);
  setPos(mStartPos.x, mStartPos.y, t.MType == MT::Immovability ? 0.0f : LaunchHeightZ());
}

}  // namespace HalvoCommon
