#pragma once

// HalvoBuff: the game's side of one running buff on one battle unit. The
// engine's buff state keeps the timing; the carrier's virtual unit makes a
// HalvoBuff when the state begins, keeps it in its buff list and calls it
// for updates, the end, hits, shields and the trigger events its
// HalvoBuffProp asks for. LinkTypeBuff picks the units a Link buff is
// linked to.
//
// Lua: the file "Buff/<template id>" of the carrier's scene state; every
// function name is a prefix followed by the template id.
//
// Threading: belongs to the thread that steps the carrier's zone.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/lua_values.h"
#include "battle_rules/scenes/i_lua_state.h"
#include "base/time/multi_time_line.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone {
class BuffTemplate;
class SkillTemplate;
namespace Formula {
class AttackSource;
}
namespace Instance {
class InstanceSpell;
}
}  // namespace CommonAI::Zone

namespace HalvoCommon {

class HalvoBaseScene;
class HalvoBuff;
class HalvoTargetSelectProp;
class HalvoUnit;
class HalvoUnitVirtual;

class LinkTypeBuff : public CommonLang::Object {
 public:
  // Picks the assigned unit when the buff asks for one, then tells the
  // script.
  explicit LinkTypeBuff(HalvoBuff& owner);

  // The linked units, or null when there are none.
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<HalvoUnit>>> GetLinkTargets();

  HalvoBuff* Owner;
  CommonLang::Ref<HalvoTargetSelectProp> selectProp;
  CommonLang::WeakRef<HalvoUnit> AssignTargeter;
};

class HalvoBuff : public CommonLang::Object {
 public:
  CL_REFLECT(HalvoBuff)
  using BuffState = CommonAI::Zone::Instance::InstanceUnit::BuffState;
  using AttackSource = CommonAI::Zone::Formula::AttackSource;

  HalvoBuff() = default;

  // Takes the state's template, prop and the carrier's scene, starts the
  // trigger cool-down, loads the script and makes the link part.
  void Init(HalvoUnitVirtual* hitter, HalvoUnitVirtual* attacker, BuffState* buffState);

  void OnBegin();
  void OnEnd();
  void OnUpdate(int32_t launchTime);
  // The buff's damage on `hitter`.
  int32_t OnHit(HalvoUnitVirtual* attacker, HalvoUnitVirtual* hitter, AttackSource* source);
  // What of `damage` passes the shield.
  int32_t OnShield(int32_t damage);
  int32_t LinkDamage(HalvoUnitVirtual* attacker, AttackSource* attackSource, int32_t totalDamage);
  void OnLinkTarget(HalvoUnit* assigned);

  void AddBuffEffect();
  void ClearBuffEffect();
  void ReplaceBuffValue(int32_t effectValue);
  void ResetPassTime();
  void ResetPassTimeMS();
  void AddLifeTimeMS(int32_t ms);
  void ChangeBuffIntervalMS(int32_t ms);
  bool AddStatisticsCount();
  void AddStatisticsValue(int32_t value);
  bool AddLaunchCount();
  bool IsLimitMaxLaunchCount() const;
  void OnLaunchSceneEvent();
  void AddStatistics(const CommonLang::Ref<HalvoBuff>& buff);
  void RemoveStatistics(const CommonLang::Ref<HalvoBuff>& buff);
  int32_t StatusticsCount() const;
  const CommonLang::Ref<CommonLang::List<CommonLang::Ref<HalvoBuff>>>& StatusticsList() const {
    return statisticBuffList;
  }
  HalvoUnit* GetLinkTypeAssignTarget() const;
  uint32_t GetLinkBuffTargetId() const;

  // Null without a script file; found functions are kept.
  std::shared_ptr<ILuaFunction> GetFunction(const std::string& name);

  // Trigger hooks.
  void OnTrigger(HalvoUnitVirtual* attacker, HalvoUnitVirtual* hitter, HalvoUnitVirtual* sender,
                 int32_t triggerSkillId, int64_t value, AttackSource* attackSource);
  void OnSkillDamaged(HalvoUnitVirtual* attacker, HalvoUnitVirtual* hitter, int64_t reduceHP);
  void OnCrit(HalvoUnitVirtual* attacker, HalvoUnitVirtual* hitter, AttackSource* attackSource);
  bool OnTryDamageStateToTarget(HalvoUnitVirtual* attacker, HalvoUnitVirtual* target,
                                AttackSource* source);
  void OnUnitConStateChanged();
  void OnUnitLaunchSkill(HalvoUnitVirtual* attacker, const CommonLang::Ref<CommonLang::Object>& skill);
  bool OnUnitTryLaunchSkill(HalvoUnitVirtual* launcher,
                            CommonAI::Zone::Instance::InstanceUnit::SkillState* skillState);
  // The same script function as OnUnitTryLaunchSkill, with no launch.
  bool OnUnitTryLaunchIPESkill(HalvoUnitVirtual* launcher, const CommonAI::Zone::SkillTemplate* skill);
  void OnUnitLaunchSpell(HalvoUnitVirtual* launcher, CommonAI::Zone::Instance::InstanceSpell* spell);
  void OnKillUnit(HalvoUnitVirtual* attacker, HalvoUnitVirtual* target, AttackSource* attackSource);
  void OnSummonedUnitCountChange(HalvoUnitVirtual* launcher, int32_t count);
  void OnDead(HalvoUnitVirtual* attacker, AttackSource* attackSource);
  int32_t OnAttackedUnitDamaged(HalvoUnitVirtual* attacker, HalvoUnitVirtual* hitter,
                                AttackSource* source, int64_t damage);
  int32_t BeAttackedUnitDamaged(HalvoUnitVirtual* attacker, HalvoUnitVirtual* hitter,
                                AttackSource* source, int64_t damage);
  int32_t OnCuredUnitDamaged(HalvoUnitVirtual* attacker, HalvoUnitVirtual* hitter,
                             AttackSource* source, int32_t damage);
  void OnBeCured(HalvoUnitVirtual* launcher, HalvoUnitVirtual* target, AttackSource* source,
                 int64_t cureValue);
  void OnBeRecoveredHp(HalvoUnitVirtual* launcher, HalvoUnitVirtual* target, int64_t cureValue,
                       int64_t exceedValue);
  bool OnTryAddBuff(HalvoUnitVirtual* sender, HalvoUnitVirtual* target,
                    const CommonLang::Ref<CommonAI::Zone::BuffTemplate>& buffTemplate);
  void OnBlockTargetSkill(HalvoUnitVirtual* attacker, HalvoUnitVirtual* target,
                          const CommonLang::Ref<CommonLang::Object>& skill);
  void OnBlockedSkill(HalvoUnitVirtual* attacker, HalvoUnitVirtual* target,
                      const CommonLang::Ref<CommonLang::Object>& skill);
  void OnMissAttack(HalvoUnitVirtual* attacker, HalvoUnitVirtual* target, AttackSource* attackSource);

  int32_t TemplateID() const;
  int32_t OverlayLevel() const;
  bool IsHalo() const { return Prop != nullptr && Prop->IsHaloBuff; }
  bool IsProp() const { return Prop != nullptr && Prop->PropType != BuffPropType::None; }
  bool IsCon() const { return Prop != nullptr && Prop->ConType != BuffConType::None; }
  bool IsDam() const { return Prop != nullptr && Prop->DamType != BuffDamType::None; }
  // The sender's virtual unit; null once it is gone.
  HalvoUnitVirtual* Attacker() const;

  HalvoUnitVirtual* hitter = nullptr;
  CommonLang::WeakRef<HalvoUnitVirtual> attacker;
  BuffState* State = nullptr;
  CommonLang::Ref<CommonAI::Zone::BuffTemplate> Template;
  CommonLang::Ref<HalvoBuffProp> Prop;
  HalvoBaseScene* Scene = nullptr;
  int32_t launchCount = 0;
  bool IsActive = true;
  uint32_t TargetUID = 0;
  CommonLang::TimeExpireHandle StoicTask;
  CommonLang::Ref<CommonLang::Object> triggerCD;
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<HalvoBuff>>> statisticBuffList;
  CommonLang::Ref<LinkTypeBuff> LinkType;

 private:
  // Adds or takes back the property effect (sign +1 or -1).
  void applyEffect(int32_t sign);
  // The trigger function `prefix`+id; null while the cool-down runs is
  // told apart by `inCD`.
  std::shared_ptr<ILuaFunction> trigger(const char* prefix, bool& inCD);
  template <class Damage>
  int32_t DamageHook(const char* prefix, HalvoUnitVirtual* attacker, HalvoUnitVirtual* hitter,
                     AttackSource* source, Damage damage);
  std::string fnName(const char* prefix) const;

  std::shared_ptr<ILuaFile> luaFile;
  std::shared_ptr<ILuaFunction> funcBegin, funcEnd, funcUpdate, funcHit;
  std::map<std::string, std::shared_ptr<ILuaFunction>> funcCache;
};

}  // namespace HalvoCommon
