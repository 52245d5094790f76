/*
 * Converts configured lengths and speeds into field units for the units, skills and spells of both
 * battle kinds. Each class gets its factor from SceneT: units and skills ask for it on each call,
 * while a spell stores it when built. Results leave the overrides already scaled, so a caller must
 * not multiply them again. A unit also sets up its view trigger here, whose events lead to the
 * hate system, and a spell chooses its target and launch radius. The instantiations after each
 * group produce the code for the two kinds.
 */
#include "battle_rules/scenes/scaled_battle_kinds.h"

#include <algorithm>

#include "base/math/math_vector.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/scenes/battle_unit_hate_system.h"
#include "battle_rules/scenes/map_battle_scene.h"
#include "battle_rules/scenes/map_battle_unit.h"
#include "battle_rules/scenes/map_unit_hate_system.h"
#include "battle_rules/scenes/normal_battle_scene.h"
#include "battle_rules/scenes/normal_battle_view_triggers.h"
#include "zone/data/config.h"
#include "zone/data/launch_spell.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/messages/sync_records.h"
#include "zone/space/move_helper.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_skills.h"

namespace HalvoCommon {

namespace Zone = CommonAI::Zone;
using CommonLang::New;
using CommonLang::Ref;

// ---- Unit ----

template <class SceneT, class TriggerT, class SensingT, class HateT>
ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::ScaledBattleUnit(
    CreateKey key, Zone::Instance::InstanceZone& zone, const Ref<Zone::UnitInfo>& info,
    const CommonLang::Str& name, uint8_t force, int32_t level)
    : HalvoUnit(key, zone, info, name, force, level) {}

template <class SceneT, class TriggerT, class SensingT, class HateT>
ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::~ScaledBattleUnit() {
  // The trigger keeps a plain link to this unit as its listener.
  if (auto* trigger = dynamic_cast<TriggerT*>(mViewTrigger.get())) trigger->setListener(nullptr);
}

template <class SceneT, class TriggerT, class SensingT, class HateT>
void ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::onCreated() {
  HalvoUnit::onCreated();
  // The listener is set before the trigger is enabled, so no enabled trigger is without the unit
  // it reports to.
  auto trigger = New<TriggerT>(Parent());
  trigger->setListener(this);
  trigger->Enable(true);
  mViewTrigger = trigger;
  const float least = Parent().CFG().UNIT_MOVE_TO_NORMAL_STEP_SEC;
  // The floor applies before scaling, so it shrinks with the field: a speed of 2, a floor of 3 and
  // a scale of 0.1 give 0.3.
  InitMoveSpeed(std::max(Template().MoveSpeedSEC, least) * Scale());
}

template <class SceneT, class TriggerT, class SensingT, class HateT>
void ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::Disposing() {
  HalvoUnit::Disposing();
  // The trigger is disposed but not dropped here; the destructor looks it up again to cut its link
  // to this unit.
  if (mViewTrigger != nullptr) mViewTrigger->Dispose();
  HateSystem = nullptr;
  // This Ref shares ownership of the same hate system, so it must be cleared as well as the base's
  // field.
  unitHateSystem = nullptr;
}

template <class SceneT, class TriggerT, class SensingT, class HateT>
float ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::Scale() const {
  return SceneT::ScaleOf(Parent());
}

template <class SceneT, class TriggerT, class SensingT, class HateT>
SceneT* ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::BattleScene() const {
  // Null when the zone is not a SceneT, so callers check the result, as moveBlink does.
  return dynamic_cast<SceneT*>(&Parent());
}

template <class SceneT, class TriggerT, class SensingT, class HateT>
float ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::BodyBlockSize() const {
  return HalvoUnit::BodyBlockSize() * Scale();
}

template <class SceneT, class TriggerT, class SensingT, class HateT>
float ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::BodyHitSize() const {
  return HalvoUnit::BodyHitSize() * Scale();
}

template <class SceneT, class TriggerT, class SensingT, class HateT>
float ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::BodyHeight() const {
  return HalvoUnit::BodyHeight() * Scale();
}

template <class SceneT, class TriggerT, class SensingT, class HateT>
float ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::LaunchSpellRadius() const {
  return HalvoUnit::LaunchSpellRadius() * Scale();
}

template <class SceneT, class TriggerT, class SensingT, class HateT>
float ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::GetSkillAttackRange(float range) const {
  // For an unscaled body of 1, a range of 4 and a scale of 0.5, BodyBlockSize() is 0.5 and the
  // result is (0.5 + 4) * 0.5 = 2.25.
  if (mIsAttackRangeIncludeBodySize) return (BodyBlockSize() + range) * Scale();
  return range * Scale();
}

template <class SceneT, class TriggerT, class SensingT, class HateT>
float ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::MoveToTargetMinIntervalDistance(
    float distance) {
  return Scale() * distance;
}

template <class SceneT, class TriggerT, class SensingT, class HateT>
Ref<HalvoUnit::FallingDown> ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::StartFly(
    CommonLang::Object* launcher, float speedZ, float gravity, float zlimit) {
  const float s = Scale();
  // All three values take the same factor, which leaves the ratio of speed to gravity as
  // configured.
  return HalvoUnit::StartFly(launcher, speedZ * s, gravity * s, zlimit * s);
}

template <class SceneT, class TriggerT, class SensingT, class HateT>
HalvoUnit::HitMoveHandle ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::StartHitMove(
    CommonLang::Object* launcher, float direction, float rotateSpeedSEC, int32_t expectlTimeMS,
    float moveSpeedSEC, float moveSpeedAdd, float moveSpeedAcc, bool isNoneTouch) {
  const float s = Scale();
  // Only the linear speeds are scaled; the direction, turning speed and duration do not depend on
  // the field's size.
  return HalvoUnit::StartHitMove(launcher, direction, rotateSpeedSEC, expectlTimeMS,
                                 moveSpeedSEC * s, moveSpeedAdd * s, moveSpeedAcc * s, isNoneTouch);
}

template <class SceneT, class TriggerT, class SensingT, class HateT>
Ref<Zone::Instance::ObjectRangeSensing>
ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::CreateObjectRangeSensing() {
  // NormalBattleObjectRangeSensing copies the scale, so one made earlier does not follow a later
  // change of it.
  return New<SensingT>(Scale());
}

template <class SceneT, class TriggerT, class SensingT, class HateT>
void ScaledBattleUnit<SceneT, TriggerT, SensingT, HateT>::CreateHateSystem() {
  // onObjectEnterView calls this for each arrival, so the guard keeps the existing hate system and
  // its entries.
  if (HateSystem != nullptr) return;
  // The cast gives null when the factory returns another kind. Both fields then stay null, and the
  // next call tries again.
  unitHateSystem =
      std::dynamic_pointer_cast<HateT>(Zone::TemplateManager::Factory().CreateHateSystem(*this));
  HateSystem = unitHateSystem;
}

// The member definitions live in this source file, so a further battle kind needs its own
// instantiation here or its members will not link.
template class ScaledBattleUnit<NormalBattleScene, NormalBattleViewTriggers,
                                NormalBattleObjectRangeSensing, BattleUnitHateSystem>;
template class ScaledBattleUnit<MapBattleScene, MapBattleViewTriggers, MapBattleObjectRangeSensing,
                                MapUnitHateSystem>;

// ---- Skill ----

template <class SceneT>
float ScaledBattleSkill<SceneT>::SceneScale() const {
  return state != nullptr && state->Owner != nullptr ? SceneT::ScaleOf(state->Owner->Parent())
                                                     : SceneT::DefaultScaleConfig;
}

template <class SceneT>
float ScaledBattleSkill<SceneT>::AttackRange() const {
  // A configured range of 5 at a scale of 0.1 gives 0.5, ready to compare with a field distance.
  return HalvoSkill::AttackRange() * SceneScale();
}

template <class SceneT>
HalvoUnit* ScaledBattleSkill<SceneT>::TakeRangeTarget() {
  // An existing skill target wins. Otherwise the base's Target() supplies one, and passing it to
  // the setter keeps it; a null result is never stored.
  HalvoUnit* target = SkillTarget();
  if (target != nullptr) return target;
  target = HalvoSkill::Target();
  if (target != nullptr) HalvoSkill::Target(target);
  return target;
}

template class ScaledBattleSkill<NormalBattleScene>;
template class ScaledBattleSkill<MapBattleScene>;

// ---- Spell ----

template <class SceneT>
ScaledBattleSpell<SceneT>::ScaledBattleSpell(Zone::Instance::InstanceZone& zone,
                                             Ref<Zone::SpellTemplate> data,
                                             Ref<Zone::LaunchSpell> launch,
                                             Zone::Instance::InstanceUnit* launcher,
                                             Zone::Instance::InstanceZoneObject* sender)
    : InstanceSpell(zone, std::move(data), std::move(launch), launcher, sender),
      mapScene(dynamic_cast<SceneT*>(&zone)),
      scale(SceneT::ScaleOf(zone)) {
  // Without a template the base class's speed, size and distance stay as they are.
  if (mInfo == nullptr) return;
  // Current and configured values both start out scaled, so later changes to either have to be in
  // field units too.
  mSpeed = mConfigSpeed = mInfo->MSpeedSEC * scale;
  mBaseSize = mConfigBaseSize = mInfo->BodySize * scale;
  mDistance = mConfigDistance = mInfo->Distance * scale;
}

template <class SceneT>
float ScaledBattleSpell<SceneT>::BodyHeight() const {
  // The template's body size serves as the height as well.
  return mInfo != nullptr ? mInfo->BodySize * scale : 0.0f;
}

template <class SceneT>
float ScaledBattleSpell<SceneT>::SeekingRange() const {
  return InstanceSpell::SeekingRange() * scale;
}

template <class SceneT>
Zone::Instance::InstanceUnit* ScaledBattleSpell<SceneT>::GetTarget() {
  if (mInfo == nullptr) return nullptr;
  // Custom selection comes first and leaves the choice to the formula, which needs a launching
  // unit; without one there is no target.
  if (mInfo->IsCustomTargetSelect()) {
    if (mLauncherUnit == nullptr) return nullptr;
    return Zone::TemplateManager::Formula().TryGetTargetForTargetProperties(
        *mLauncherUnit, mInfo->TargetProperties.get(), Zone::ModeSelectTargetEnum::ModeSpell);
  }
  // SeekingRange() is scaled already, whereas the launch data's range below is raw and takes the
  // factor there.
  if (mLaunchData == nullptr) return seekAttackable(SeekingRange());
  return Parent().SeekSpellAttackable(*this, X(), Y(), mLaunchData->SeekingTargetRange * scale,
                                      mInfo->ExpectTarget, mLaunchData->SeekingTargetExpect,
                                      mChainInfo.get());
}

template <class SceneT>
void ScaledBattleSpell<SceneT>::MorePointLocusMoveToTargetPos() {
  const float r = mInfo->MorePointLocusRadius * scale;
  float px = 0.0f;
  float py = 0.0f;
  CommonLang::CMath::RandomPosInCycle(*Parent().RandomN(), X(), Y(), r, px, py);
  // Only the random point's direction is used; its distance is dropped and the start moves by the
  // full radius r. mInfo must not be null here.
  mLaunchDirection = CommonLang::MathVector::getDegree(X(), Y(), px, py);
  CommonLang::MathVector::movePolar(mStartPos, mLaunchDirection, r);
}

template <class SceneT>
void ScaledBattleSpell<SceneT>::UpdateSpeed() {
  const Zone::SpellTemplate& t = *mInfo;
  // mSpeed has been in field units since construction, so the increments and both limits need the
  // same factor; a raw minimum or maximum would clamp it at the wrong speed.
  Zone::Helper::MoveHelper::UpdateSpeed(Parent().UpdateIntervalMS(), mSpeed, t.MSpeedAdd * scale,
                                        t.MSpeedAcc * scale, t.MSpeed_MIN * scale,
                                        t.MSpeed_MAX * scale);
}

template <class SceneT>
float ScaledBattleSpell<SceneT>::BeginLaunch() {
  // A target set earlier is kept. The search may also find nothing, so mTarget can still be null
  // afterwards.
  if (mTarget == nullptr) setTarget(GetTarget());
  mSyncInfo->ObjectID = ID();
  mLaunchDirection = Direction();
  float r = mLaunchData != nullptr ? mLaunchData->LaunchSpellRadius * scale : 0.0f;
  // A ScaledBattleUnit scales its own launch radius, so it replaces r unmultiplied. If the sender
  // is not a unit, the launch data's radius stays: 2 at a scale of 0.5 gives 1.
  if (mLaunchData != nullptr && mLaunchData->FromUnitBody) {
    if (auto* su = dynamic_cast<Zone::Instance::InstanceUnit*>(mSender))
      r = su->LaunchSpellRadius();
  }
  return r;
}

template class ScaledBattleSpell<NormalBattleScene>;
template class ScaledBattleSpell<MapBattleScene>;

}  // namespace HalvoCommon
