/*
 * Connects a battle event to a script function of a skill. Init builds the function's name and
 * subscribes to the zone, the virtual unit or the owner, depending on the event type. When the
 * event is raised, a handler checks whether it applies and passes two unit arguments to Call,
 * which looks the function up on the skill. The event must already be held by a Ref when Init
 * runs, because its callbacks reach it through a weak reference.
 */
#include "battle_rules/rules/halvo_lua_event.h"

#include <memory>

#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/i_lua_state.h"
#include "zone/instance/instance_zone.h"

namespace HalvoCommon {

using CommonLang::Ref;
using CommonLang::WeakRef;

std::string ToString(ZidLuaSkillEventType type) {
  switch (type) {
    case ZidLuaSkillEventType::OnRebirth:
      return "OnRebirth";
    case ZidLuaSkillEventType::OnFatalHit:
      return "OnFatalHit";
    case ZidLuaSkillEventType::OnDead:
      return "OnDead";
    case ZidLuaSkillEventType::OnAllianceDead:
      return "OnAllianceDead";
    case ZidLuaSkillEventType::OnEnemyDead:
      return "OnEnemyDead";
  }
  // A value outside the named members becomes its number as text, so the function name is never
  // empty.
  return std::to_string(static_cast<int32_t>(type));
}

namespace {

template <class T>
WeakRef<T> WeakOf(T* obj) {
  return CommonLang::RefIfHeld(obj);
}

}  // namespace

// Each call adds a subscription and none is taken back here, so call it once per event object.
void HalvoLuaEvent::Init(HalvoUnitVirtual* unitVirtual, HalvoSkill* skill, ZidLuaSkillEventType type,
                         const CommonLang::Str& funcName) {
  mUnitVirtual = WeakOf(unitVirtual);
  mSkill = WeakOf(skill);
  mType = type;
  const std::string base = funcName.IsNull() || funcName.view().empty() ? HalvoCommon::ToString(type)
                                                                        : std::string(funcName.view());
  // With no name given, type OnDead and a skill template 1203, the result is OnDead_1203; a given
  // name replaces the first part, and a missing skill gives the suffix _0.
  mFuncName = base + "_" + std::to_string(skill != nullptr ? skill->TemplateID() : 0);

  HalvoUnit* owner = unitVirtual != nullptr ? unitVirtual->Unit : nullptr;
  const WeakRef<HalvoLuaEvent> self =
      std::static_pointer_cast<HalvoLuaEvent>(weak_from_this().lock());
  switch (type) {
    case ZidLuaSkillEventType::OnDead:
    case ZidLuaSkillEventType::OnAllianceDead:
    case ZidLuaSkillEventType::OnEnemyDead:
      if (owner == nullptr) return;
      owner->Parent().OnUnitDead().Add([self](auto&, InstanceUnit& dead, InstanceUnit*) {
        if (Ref<HalvoLuaEvent> e = self.lock()) e->OnUnitDead(dead);
      });
      return;
    case ZidLuaSkillEventType::OnFatalHit:
      if (unitVirtual == nullptr) return;
      unitVirtual->AddFatalHit([self](HalvoUnitVirtual* attacker, HalvoUnitVirtual* hitter, auto&) {
        if (Ref<HalvoLuaEvent> e = self.lock()) e->OnFatalHit(attacker, hitter);
      });
      return;
    // This type runs at the owner's death, not at its return to life.
    case ZidLuaSkillEventType::OnRebirth:
      if (owner == nullptr) return;
      owner->OnDead().Add([self](InstanceUnit& dead, InstanceUnit* killer) {
        if (Ref<HalvoLuaEvent> e = self.lock()) e->OnOwnerDead(dead, killer);
      });
      return;
  }
}

// The function is looked up by name on every call. A skill that is gone or a function that is not
// found means nothing happens.
void HalvoLuaEvent::Call(const LuaArgs& args) {
  HalvoSkill* skill = Skill();
  if (skill == nullptr) return;
  std::shared_ptr<ILuaFunction> fn = skill->GetFunction(mFuncName);
  if (fn != nullptr) fn->Call(args);
}

void HalvoLuaEvent::OnUnitDead(InstanceUnit& deadUnit) {
  auto* dead = dynamic_cast<HalvoUnit*>(&deadUnit);
  HalvoUnitVirtual* v = UnitVirtual();
  HalvoUnit* owner = v != nullptr ? v->Unit : nullptr;
  // A unit that can be reborn is skipped for all three death types, so OnDead does not run for an
  // owner that will come back.
  if (dead == nullptr || owner == nullptr || dead->IsSummonUnit() || dead->CanRebirth()) return;
  bool fires = false;
  switch (mType) {
    case ZidLuaSkillEventType::OnEnemyDead:
      fires = dead->Force() != owner->Force();
      break;
    case ZidLuaSkillEventType::OnAllianceDead:
      fires = dead->Force() == owner->Force();
      break;
    case ZidLuaSkillEventType::OnDead:
      fires = dead == owner;
      break;
    default:
      break;
  }
  if (!fires) return;
  // The dead unit fills both places, which keeps the two-argument form the other handlers use.
  const LuaValue d = LuaObject(dead->UnitVirtual());
  Call({d, d});
}

void HalvoLuaEvent::OnFatalHit(HalvoUnitVirtual* attacker, HalvoUnitVirtual* hitter) {
  Call({LuaObject(attacker), LuaObject(hitter)});
}

void HalvoLuaEvent::OnOwnerDead(InstanceUnit& dead, InstanceUnit* killer) {
  auto* deadUnit = dynamic_cast<HalvoUnit*>(&dead);
  // The killer may be null; the cast then gives null, and the script still receives a second
  // argument.
  auto* killerUnit = dynamic_cast<HalvoUnit*>(killer);
  Call({LuaObject(deadUnit != nullptr ? deadUnit->UnitVirtual() : nullptr),
        LuaObject(killerUnit != nullptr ? killerUnit->UnitVirtual() : nullptr)});
}

}  // namespace HalvoCommon
