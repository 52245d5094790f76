#pragma once

// GameFormula: the game's rule hooks, owned by the game's zone factory,
// with the ten-thousand base and the template set's battle configuration.
// The hooks that hand a call to the game's units keep the engine's
// defaults until those units are in.
//
// Threading: DataRoot and Config are set while editor data loads and only
// read while battles run, on any thread; they are guarded all the same.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "battle_rules/rules/halvo_enums.h"
#include "zone/formula/simple_formula.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone {
class BuffTemplate;
class SkillTemplate;
namespace Formula {
class AttackSource;
}
}  // namespace CommonAI::Zone

namespace HalvoCommon {

class HalvoConfigProp;
class HalvoSkill;
class HalvoUnitVirtual;

class GameFormula : public CommonAI::Zone::Formula::SimpleFormula {
  CL_REFLECT(GameFormula)
  GameFormula() = default;

  static constexpr int32_t PerPer = 10000;
  static constexpr float PerPerF = 10000.0f;

  // The loaded editor data, and its extended configuration when that is a
  // HalvoConfigProp (else null).
  static CommonAI::Zone::ZoneEditor::EditorTemplates* DataRoot();
  // The reference stays valid on this thread until the next call.
  static const CommonLang::Ref<HalvoConfigProp>& Config();
  // For a loader that made the configuration itself.
  static void SetConfig(CommonLang::Ref<HalvoConfigProp> config);

  // Stores the data root and takes its configuration.
  void InitPluginsData(CommonAI::Zone::ZoneEditor::EditorTemplates& data_root) override;
  // A scene position is wanted for the position and formation-order types.
  bool IsTargetByScenePosByTargetProperties(CommonAI::Zone::ITargetProperties* properties) override;

  // The attack's HalvoAttackProp is a cure.
  static bool IsCureAttack(const CommonAI::Zone::Formula::AttackSource& source);
  // A fresh copy of the buff template from the data root; an unknown id
  // (or no data root) logs "编辑器不存在Buff模板ID= " with the id and gives
  // null.
  static CommonLang::Ref<CommonAI::Zone::BuffTemplate> CreateBuffData(int32_t buffID);

  // Terms of the damage of buffs without a script hit function, from the
  // units' working attributes.
  // min(3 d², 20000) for the attacker's level lead d (0 when behind).
  static int32_t GetActorLevel(const HalvoUnitVirtual& attacker, const HalvoUnitVirtual& hitter);
  static int32_t GetDamageAddition(const HalvoUnitVirtual& attacker, const HalvoUnitVirtual& hitter);
  // 12500 when the attacker's race counters the hitter's, else 0.
  static int32_t GetRaceAddition(const HalvoUnitVirtual& attacker, const HalvoUnitVirtual& hitter);
  // The damage-up and damage-reduction rates of a magic or physical type;
  // 10000 for any other.
  static int32_t GetMitigateDamage(const HalvoUnitVirtual& attacker, const HalvoUnitVirtual& hitter,
                                   BuffDamType buffDamType);
  // The damage of `attackValue` through defence, level, race, the hitter's
  // shields (magic and physical types) and its general reduction, in the
  // formula's single-precision steps.
  static int32_t GetBuffDamage(const HalvoUnitVirtual& attacker, HalvoUnitVirtual& hitter,
                               int32_t attackValue, BuffDamType buffDamType);

  // A big skill that costs rage, or an expand skill whose template costs
  // MP, empties the attacker's rage; rage is never partly spent.
  static void CalSkillCostSP(HalvoUnitVirtual& attacker, const HalvoSkill& skill);
  // Rage from launching a skill (none for a big skill, nor for a template
  // without a HalvoSkillProp): floor of GainMP raised by the attacker's
  // SPRecRate, at least 0, given without an event.
  static void CalSkillAddSP(HalvoUnitVirtual& attacker, const CommonAI::Zone::SkillTemplate& skill);
  // Whether the hit keeps its damage flag: tested only while it is set.
  static void CalBlockEffect(HalvoUnitVirtual& hitter, CommonAI::Zone::Formula::AttackSource& source,
                             int32_t damage);
  // A skill's damage comes from its script only: this logs the skill and
  // throws NullReferenceException.
  static int32_t GetNormalSkillDmg(HalvoUnitVirtual* attacker, HalvoUnitVirtual* hitter,
                                   CommonAI::Zone::Formula::AttackSource& source);

  // A hit counts only in the attacker's fighting stage: the target's
  // virtual unit computes it and both record it. Outside the fight, or on
  // an exiled target, the source loses its damage flag and nothing is
  // taken. Units without game companions keep the engine's rule.
  int64_t OnHit(CommonAI::Zone::Instance::InstanceUnit& attacker,
                CommonAI::Zone::Formula::AttackSource& source,
                CommonAI::Zone::Instance::InstanceUnit& target) override;

  // A launch needs the unit's buffs' consent and a level above 0.
  bool TryLaunchSkill(CommonAI::Zone::Instance::InstanceUnit& attacker,
                      CommonAI::Zone::Instance::InstanceUnit::SkillState& skill,
                      CommonAI::Zone::Instance::InstanceUnit::LaunchSkillParam& param) override;
  void SkillStop(CommonAI::Zone::Instance::InstanceUnit& attacker,
                 CommonAI::Zone::Instance::InstanceUnit::SkillState& skill) override;

  // The spell and summon hooks, answered by the launcher's virtual unit.
  bool TryLaunchSpell(CommonAI::Zone::Instance::InstanceUnit& launcher,
                      const CommonLang::Ref<CommonAI::Zone::LaunchSpell>& launchSpell) override;
  void TryLaunchSummonSpell(CommonAI::Zone::Instance::InstanceUnit& owner,
                            CommonAI::Zone::SummonUnit& summon) override;
  bool TrySummonUnit(CommonAI::Zone::Instance::InstanceUnit& owner, CommonAI::Zone::SummonUnit& summon,
                     CommonLang::Ref<CommonAI::Zone::UnitInfo>& summonUnit, CommonLang::Str& name) override;
  bool TryCheckSpellLife(CommonAI::Zone::Instance::InstanceUnit& launcher,
                         CommonAI::Zone::LaunchSpell& launchSpell) override;
  void BlockTargetSkill(CommonAI::Zone::Instance::InstanceUnit& attacker,
                        CommonAI::Zone::Instance::InstanceUnit& target, int32_t attackSkillId,
                        int32_t blockedSkillId) override;
  void BindSummonUnitBuff(CommonAI::Zone::Instance::InstanceUnit& launcher,
                          CommonAI::Zone::Instance::InstanceUnit& summonUnit,
                          CommonAI::Zone::SummonUnit& summon) override;
  // Target choice through a game unit's hate system (or its scene for
  // positions); null for other launchers.
  CommonAI::Zone::Instance::InstanceUnit* TryGetTargetForRandom(
      CommonAI::Zone::Instance::InstanceUnit& launcher,
      const CommonLang::List<CommonAI::Zone::Instance::InstanceUnit*>& targets) override;
  CommonAI::Zone::Instance::InstanceUnit* TryGetTargetForTargetProperties(
      CommonAI::Zone::Instance::InstanceUnit& launcher, CommonAI::Zone::ITargetProperties* properties,
      CommonAI::Zone::ModeSelectTargetEnum modeSelectTarget) override;
  CommonLang::Ref<CommonLang::List<CommonAI::Zone::Instance::InstanceUnit*>>
  TryGetMoreTargetByTargetProperties(CommonAI::Zone::Instance::InstanceUnit& launcher,
                                     CommonAI::Zone::ITargetProperties* properties, int32_t targetCount,
                                     CommonAI::Zone::ModeSelectTargetEnum selectTargetEnum) override;
  CommonLang::Ref<CommonLang::List<CommonLang::Vector::Vector2>> TryGetScenePosByTargetProperties(
      CommonAI::Zone::Instance::InstanceUnit& launcher, CommonAI::Zone::ITargetProperties* properties,
      int32_t targetCount, CommonAI::Zone::ModeSelectTargetEnum selectTargetEnum) override;
  CommonLang::Ref<CommonLang::Vector::Vector2> GetScenePosByTargetProperties(
      CommonAI::Zone::Instance::InstanceUnit& launcher, CommonAI::Zone::ITargetProperties* properties) override;

  // The kill reward: rage for the killer (for a summon, its summoner),
  // the word-report records, and every other unit's scene-event buffs.
  // Nothing for a suicide, a unit that can be reborn, a summon the scene
  // does not count, or a skill that waives the reward.
  void OnUnitDead(CommonAI::Zone::Instance::InstanceUnit& target,
                  CommonAI::Zone::Instance::InstanceUnit* killer,
                  CommonAI::Zone::Formula::AttackSource* source) override;

  // Buff moments, handed to the unit's HalvoUnitVirtual; a unit with
  // another kind of companion keeps the engine's defaults.
  bool TryAddBuff(CommonAI::Zone::Instance::InstanceUnit& owner,
                  CommonAI::Zone::Instance::InstanceUnit* sender,
                  CommonLang::Ref<CommonAI::Zone::BuffTemplate>& buff,
                  CommonLang::Ref<CommonLang::Object>& tag) override;
  bool TryAddSelfBuff(CommonAI::Zone::Instance::InstanceUnit& owner,
                      CommonAI::Zone::LaunchSkill& skill) override;
  void OnTriggerStart(CommonAI::Zone::Instance::InstanceUnit& unit,
                      CommonAI::Zone::Instance::InstanceUnit::TriggerState& trigger,
                      CommonAI::Zone::Instance::InstanceUnit* target, int64_t value,
                      CommonAI::Zone::Formula::AttackSource* attackSource) override;
  void OnBuffBegin(CommonAI::Zone::Instance::InstanceUnit& unit,
                   CommonAI::Zone::Instance::InstanceUnit::BuffState& buff,
                   CommonAI::Zone::Instance::InstanceUnit* sender) override;
  void OnBuffUpdate(CommonAI::Zone::Instance::InstanceUnit& unit,
                    CommonAI::Zone::Instance::InstanceUnit::BuffState& buff, int32_t time) override;
  void OnBuffEnd(CommonAI::Zone::Instance::InstanceUnit& unit,
                 CommonAI::Zone::Instance::InstanceUnit::BuffState& buff,
                 const CommonLang::Str& result) override;
  uint32_t GetLinkTargetID(CommonAI::Zone::Instance::InstanceUnit& unit,
                           CommonAI::Zone::Instance::InstanceUnit::BuffState& buff,
                           CommonAI::Zone::Instance::InstanceUnit* sender) override;
};

}  // namespace HalvoCommon
