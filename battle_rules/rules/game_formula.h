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
class HalvoUnitVirtual;

class GameFormula : public CommonAI::Zone::Formula::SimpleFormula {
  CL_REFLECT(GameFormula)
  GameFormula() = default;

  static constexpr int32_t PerPer = 10000;
  static constexpr float PerPerF = 10000.0f;

  // The loaded editor data, and its extended configuration when that is a
  // HalvoConfigProp (else null).
  static CommonAI::Zone::ZoneEditor::EditorTemplates* DataRoot();
  static CommonLang::Ref<HalvoConfigProp> Config();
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
