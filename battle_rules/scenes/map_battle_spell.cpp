#include "battle_rules/scenes/map_battle_spell.h"

#include "base/math/c_math.h"
#include "base/math/math_vector.h"
#include "base/math/math_wrapper.h"
#include "base/math/vector2.h"
#include "battle_rules/scenes/map_battle_scene.h"
#include "zone/data/launch_spell.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/sync_records.h"
#include "zone/space/move_helper.h"
#include "zone/units/instance_unit.h"

namespace HalvoCommon {

namespace Zone = CommonAI::Zone;

MapBattleSpell::MapBattleSpell(Zone::Instance::InstanceZone& zone, CommonLang::Ref<Zone::SpellTemplate> data,
                               CommonLang::Ref<Zone::LaunchSpell> launch, Zone::Instance::InstanceUnit* launcher,
                               Zone::Instance::InstanceZoneObject* sender)
    : InstanceSpell(zone, std::move(data), std::move(launch), launcher, sender),
      mapScene(dynamic_cast<MapBattleScene*>(&zone)),
      scale(MapBattleScene::ScaleOf(zone)) {
  if (mInfo == nullptr) return;
  mSpeed = mConfigSpeed = mInfo->MSpeedSEC * scale;
  mBaseSize = mConfigBaseSize = mInfo->BodySize * scale;
  mDistance = mConfigDistance = mInfo->Distance * scale;
}

float MapBattleSpell::BodyHeight() const { return mInfo != nullptr ? mInfo->BodySize * scale : 0.0f; }

float MapBattleSpell::SeekingRange() const { return InstanceSpell::SeekingRange() * scale; }

Zone::Instance::InstanceUnit* MapBattleSpell::GetTarget() {
  if (mInfo == nullptr) return nullptr;
  if (mInfo->IsCustomTargetSelect()) {
    if (mLauncherUnit == nullptr) return nullptr;
    return Zone::TemplateManager::Formula().TryGetTargetForTargetProperties(
        *mLauncherUnit, mInfo->TargetProperties.get(), Zone::ModeSelectTargetEnum::ModeSpell);
  }
  if (mLaunchData == nullptr) return seekAttackable(SeekingRange());
  return Parent().SeekSpellAttackable(*this, X(), Y(), mLaunchData->SeekingTargetRange * scale, mInfo->ExpectTarget,
                                      mLaunchData->SeekingTargetExpect, mChainInfo.get());
}

void MapBattleSpell::MorePointLocusMoveToTargetPos() {
  const float r = mInfo->MorePointLocusRadius * scale;
  float px = 0.0f;
  float py = 0.0f;
  CommonLang::CMath::RandomPosInCycle(*Parent().RandomN(), X(), Y(), r, px, py);
  mLaunchDirection = CommonLang::MathVector::getDegree(X(), Y(), px, py);
  CommonLang::MathVector::movePolar(mStartPos, mLaunchDirection, r);
}

void MapBattleSpell::UpdateSpeed() {
  const Zone::SpellTemplate& t = *mInfo;
  Zone::Helper::MoveHelper::UpdateSpeed(Parent().UpdateIntervalMS(), mSpeed, t.MSpeedAdd * scale, t.MSpeedAcc * scale,
                                        t.MSpeed_MIN * scale, t.MSpeed_MAX * scale);
}

bool MapBattleSpell::flyToStraight(float direction, float speedSEC, int32_t intervalMS) {
  const float d = static_cast<float>(intervalMS) * speedSEC / 1000.0f;
  const float dx = static_cast<float>(CommonLang::MathCos(direction) * static_cast<double>(d));
  const float dy = static_cast<float>(CommonLang::MathSin(direction) * static_cast<double>(d));
  float ox = 0;
  float oy = 0;
  if (mapScene != nullptr && mapScene->MoveToBlockMap(X(), Y(), X() + dx, Y() + dy, ox, oy)) return true;
  setPos(X() + dx, Y() + dy);
  return false;
}

void MapBattleSpell::onAdded() {
  if (mInfo == nullptr) return;
  if (mTarget == nullptr) setTarget(GetTarget());
  mSyncInfo->ObjectID = ID();
  mLaunchDirection = Direction();
  float r = mLaunchData != nullptr ? mLaunchData->LaunchSpellRadius * scale : 0.0f;
  if (mLaunchData != nullptr && mLaunchData->FromUnitBody) {
    // A map battle unit's radius is scaled already.
    if (auto* su = dynamic_cast<Zone::Instance::InstanceUnit*>(mSender)) r = su->LaunchSpellRadius();
  }
  PlaceStart(r, false);
  setPos(mStartPos.x, mStartPos.y, LaunchHeightZ());
}

}  // namespace HalvoCommon
