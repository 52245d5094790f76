#pragma once

// HalvoLuaEvent: a Lua function of one of a unit's skills that runs when a
// death or a fatal hit happens. The unit's virtual unit makes one per
// script listener and keeps it; its registrations end with the zone.
//
// The function is "<kind name or given name>_<skill id>", looked up
// through the skill each time the event fires.
//
// Threading: belongs to the thread that steps the unit's zone.

#include <cstdint>
#include <string>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/i_lua_state.h"
#include "zone/units/instance_unit.h"

namespace HalvoCommon {

class HalvoSkill;
class HalvoUnitVirtual;

enum class ZidLuaSkillEventType : int32_t {
  OnRebirth = 0,
  OnFatalHit = 1,
  OnDead = 2,
  OnAllianceDead = 3,
  OnEnemyDead = 4,
};

// The kind's name; the number for a value outside the kinds.
std::string ToString(ZidLuaSkillEventType type);

class HalvoLuaEvent : public CommonLang::Object {
 public:
  using InstanceUnit = CommonAI::Zone::Instance::InstanceUnit;

  HalvoLuaEvent() = default;

  // Names the function and subscribes by kind: deaths in the zone (dead,
  // ally dead, enemy dead), the virtual unit's fatal hits, or the owner's
  // own death (rebirth). Another kind subscribes nothing. The event must be
  // held by a Ref; once it is gone its subscriptions do nothing.
  void Init(HalvoUnitVirtual* unitVirtual, HalvoSkill* skill, ZidLuaSkillEventType type,
            const CommonLang::Str& funcName);

  HalvoSkill* Skill() const { return mSkill.lock().get(); }
  HalvoUnitVirtual* UnitVirtual() const { return mUnitVirtual.lock().get(); }
  const std::string& FuncName() const noexcept { return mFuncName; }
  ZidLuaSkillEventType Type() const noexcept { return mType; }

 private:
  void OnUnitDead(InstanceUnit& dead);
  void OnFatalHit(HalvoUnitVirtual* attacker, HalvoUnitVirtual* hitter);
  void OnOwnerDead(InstanceUnit& dead, InstanceUnit* killer);
  void Call(const LuaArgs& args);

  CommonLang::WeakRef<HalvoSkill> mSkill;
  CommonLang::WeakRef<HalvoUnitVirtual> mUnitVirtual;
  std::string mFuncName;
  ZidLuaSkillEventType mType = ZidLuaSkillEventType::OnRebirth;
};

}  // namespace HalvoCommon
