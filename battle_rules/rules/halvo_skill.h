#pragma once

// HalvoSkill: the game's side of one skill of one battle unit. It binds the
// engine's skill state to the template's HalvoSkillProp, keeps the skill's
// level, target and target point, answers the fighting state's launch
// questions and runs the skill's Lua functions (its damage comes from the
// script's hit function). The battle kinds derive from it and replace the
// range rules.
//
// Lua: the file LuaFileName + "/" + skill id (see LoadLua) in the scene's
// state; every function name is a prefix followed by the skill id, e.g.
// "OH_30101". Script numbers are read through lua_values.h.
//
// Made with New<HalvoSkill>() by its unit, then Init once. Threading:
// belongs to the thread that steps the unit's zone.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/vector2.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/scenes/i_lua_state.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone {
class SkillTemplate;
class SummonUnit;
class UnitInfo;
class LaunchSpell;
namespace Formula {
class AttackSource;
}
}  // namespace CommonAI::Zone

namespace HalvoCommon {

class HalvoTargetSelectProp;
class HalvoUnit;
class HalvoUnitVirtual;

class HalvoSkill : public CommonLang::Object {
 public:
  CL_REFLECT(HalvoSkill)
  using SkillState = CommonAI::Zone::Instance::InstanceUnit::SkillState;
  using AttackSource = CommonAI::Zone::Formula::AttackSource;

  static constexpr const char* HitLogFormat =
      "{0}=> {1} 造成伤害 {2}  暴击:{3} skillId:{4} CHp = {5} frame {6}";

  HalvoSkill() = default;
  ~HalvoSkill() override;

  // Binds `skillState` (required) and what hangs off it, sets Level, loads
  // the Lua file and runs the skill-init function.
  void Init(const CommonLang::Ref<SkillState>& skillState, int32_t skillLv);
  // The file name rule, the load and its messages; failures are logged and
  // leave the skill without a file.
  void LoadLua();
  // Runs OnSkillInit_ (the name is kept from the scripts' side).
  void OnSkillBegin();
  void OnSkillLaunch();
  void OnSkillStop();

  // Null without a file; found functions are kept.
  std::shared_ptr<ILuaFunction> GetFunction(const std::string& name);

  // The script's damage of this skill on `hitter`. A skill without a file,
  // a nil result or a script error throws NullReferenceException
  // "技能{id}OnHit,异常"; a file without OH_ deals 0.
  int32_t OnHit(HalvoUnitVirtual* hitter, AttackSource& source);
  // Without SpellLife_: whether the target's unit is dead (a missing one
  // counts as dead).
  bool TryCheckSpellLife(HalvoUnitVirtual* target, CommonAI::Zone::LaunchSpell* launchSpell);
  // Passive skills only; a script error is logged, not passed on.
  void InitPasEffect();
  // The skill id to launch instead; the own id by default.
  int32_t TryLaunchExpandSkill();
  void KilledTarget(HalvoUnitVirtual* target);
  bool TryAddSelfBuff();
  // The script's answer when it gives one; else the summoned unit's
  // attributes come from HalvoActorProp's hooks and the answer is true.
  bool TrySummonUnit(HalvoUnitVirtual* launcher, CommonAI::Zone::SummonUnit* summon,
                     const CommonLang::Ref<CommonAI::Zone::UnitInfo>& summonUnit);
  void TryLaunchSummonSpell(HalvoUnitVirtual* launcher, CommonAI::Zone::SummonUnit* summon);
  void TryBindSummonUnitBuff(HalvoUnitVirtual* launcher, HalvoUnitVirtual* summoned);

  // Following cool-downs last `totalCD` ms at the owner's present
  // fast-cast rate.
  void ChangeTotalCD(int32_t totalCD);
  void ClearCD();
  void ClearActionQueue();

  // ---- Properties (after Init) ----
  int32_t TemplateID() const;
  // Template name + "_" + id.
  CommonLang::Str DesName() const;
  bool HasExpandSkill() const;
  const CommonLang::Ref<LaunchSkillList>& ExpandSkillList() const;
  bool IsNormalSkill() const;
  // The big skill, which needs full rage.
  bool IsConSkill() const;
  // A Nearest skill picks its target anew every time.
  bool IsForceFresh() const;
  bool IsReady() const;
  int32_t RemainCD() const;
  bool IsMeetMP() const;
  bool IsMove() const { return true; }
  bool IsPerCD() const;
  bool CanLaunch();
  bool CanLaunchSkill();
  // The stored target, not picked again.
  HalvoUnit* SkillTarget() const { return mTarget.lock().get(); }
  // The stored target, kept or picked again by the skill's rules; none
  // for a skill that moves to a point.
  HalvoUnit* Target();
  void Target(HalvoUnit* value);
  // Not in the pre-cool-down and, for a skill on allies other than the
  // caster, some ally alive.
  bool TryCanLaunch();

  virtual float AttackRange() const;
  virtual bool IsInRange();

  int32_t Level = 0;
  CommonLang::Ref<SkillState> state;
  HalvoUnit* Unit = nullptr;
  CommonLang::Ref<CommonAI::Zone::SkillTemplate> Template;
  CommonLang::Ref<HalvoSkillProp> Prop;
  CommonLang::Ref<HalvoTargetSelectProp> targetSelectProp;
  CommonLang::Ref<CommonLang::Vector::Vector2> TargetPoint;

 protected:
  // The new target: the unit's hate system's pick for Prop's target
  // selection in skill mode.
  virtual CommonAI::Zone::Instance::InstanceUnit* PickTarget();
  // The unit's hate system knows a living ally.
  virtual bool HasLivingAlly() const;

 private:
  std::string fnName(const char* prefix) const;
  HalvoUnitVirtual* UnitVirtual() const;
  void dropLua();

  std::shared_ptr<ILuaFile> luaFile;
  std::shared_ptr<ILuaFunction> funcInit, funcBegin, funcStop, funcHit, funcSpellLife;
  std::map<std::string, std::shared_ptr<ILuaFunction>> funcCache;
  CommonLang::WeakRef<HalvoUnit> mTarget;
};

}  // namespace HalvoCommon
