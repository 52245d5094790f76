#pragma once

// HalvoUnit: the game's battle unit, an engine unit with the game's rules.
//
// This is an outline: it holds only the unit report, the skill-choice flag,
// the formation index, the pet/trigger/summon flags, the operations the
// scenes' action handling and feature queue call, and the reports of its
// arrival and death to its battle scene. The full game unit (virtual unit, skill
// driver, hit pipeline, sync data) replaces the plain fields and the empty
// operations.
//
// Made with InstanceUnit::Create<HalvoUnit>(zone, info, name, force, level)
// (or a derived kind). Threading: belongs to the thread that steps its zone.

#include <cstdint>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/scenes/statistics.h"
#include "zone/units/instance_unit.h"

namespace HalvoCommon {

class HalvoUnitReport;
class HalvoUnitVirtual;
class HalvoSkill;
class SceneBorder;

class HalvoUnit : public CommonAI::Zone::Instance::InstanceUnit {
 public:
  HalvoUnit(CreateKey key, CommonAI::Zone::Instance::InstanceZone& zone,
            const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name,
            uint8_t force, int32_t level);
  ~HalvoUnit() override;

  // The unit's battle report, made empty with the unit.
  const CommonLang::Ref<HalvoUnitReport>& ReportData() const noexcept { return reportData; }

  // The formation slot the unit stands in; later read from its sync data.
  int32_t FormationIndex() const noexcept { return formationIndex; }
  void FormationIndex(int32_t value) noexcept { formationIndex = value; }

  // The rage cap of the unit; the outline answers the engine's MP maximum.
  virtual int32_t GetMaxSP() const;

  // The player's big-skill launch; the outline does nothing.
  virtual void LauConSkill();
  // An MP change with its reason, made by the virtual unit.
  virtual void ModifyMP(int32_t mp, MPRecoverType type, bool show, bool isKill);
  // The scene's feature queue starts and ends this unit's big-skill
  // feature show; the outline does nothing.
  virtual void StartFeature();
  virtual void StopFeature();

  // "{0}{1}({2})": "我方" or "敌方", the template name, the object id.
  // The zone numbers a unit when it adds it, so the name is made again
  // then.
  CommonLang::Str DesName;
  // The skill choice must be made again.
  bool IsSkillChange = false;
  bool IsPet = false;
  bool IsTrigger = false;
  bool IsSummon = false;
  // Pets and trigger units take no damage and no game buffs, and choose
  // no skills.
  bool IsPetOrTrigger() const noexcept { return IsPet || IsTrigger; }

 protected:
  // The arrival is counted alive by the unit's battle scene (when its zone
  // is one).
  void onAdded() override;
  // The companion's death hooks, the killer's kill notice and count, then
  // the scene counts the death.
  void onDead(InstanceUnit* killer, CommonAI::Zone::Formula::AttackSource* attackSource) override;

  // The engine's hit road, handed to the companions (damage over time and
  // buff sources pass where the rules say so).
  void onDamaged(InstanceUnit* attacker, CommonAI::Zone::Formula::AttackSource* source,
                 int64_t reduceHP) override;
  bool onTryToStageDamage(InstanceUnit* attacker, CommonAI::Zone::Formula::AttackSource* source) override;
  int64_t onCuredUnit(InstanceUnit& attacker, InstanceUnit& hitter,
                      CommonAI::Zone::Formula::AttackSource* source, int64_t reduceHP) override;
  void beCured(InstanceUnit* attacker, CommonAI::Zone::Formula::AttackSource* source,
               int64_t reduceHP) override;
  void onMissAttack(InstanceUnit* attacker, CommonAI::Zone::Formula::AttackSource* source) override;
  int32_t onAttackedUnit(InstanceUnit& attacker, InstanceUnit& hitter,
                         CommonAI::Zone::Formula::AttackSource* source, int32_t damageValue) override;
  int64_t beAttackedUnit(InstanceUnit& attacker, InstanceUnit& hitter,
                         CommonAI::Zone::Formula::AttackSource* source, int64_t damageValue) override;
  void onBuffEnergy(int32_t energyValue) override;

 private:
  CommonLang::Str MakeDesName() const;

  CommonLang::Ref<HalvoUnitReport> reportData;
  int32_t formationIndex = 0;

  // ---- Facing, border and death helpers ----
 public:
  // Facing toward the enemy side (π for every force but 0) and away.
  float Front = 0;
  float Rear = 0;
  // By the facing's side: right is true, left false; straight up or down
  // is true for force 0 only.
  bool IsFaceToRight() const;
  // The template gives the unit a rebirth time.
  bool CanRebirth() const;
  // Kills the unit; with `showWords` an HP event of minus its current HP
  // goes first (none for a unit already at 0).
  void Kill(bool showWords);
  // Tells the scene the unit is dead, with no other effect.
  void SetUnitDead();
  // Whether the unit has come inside the scene border on its own side;
  // latched once true. False without a battle scene.
  bool isInside();
  // Outside the border on its own side, not latched.
  bool isOutside() const;

 private:
  // The border of the unit's battle scene; null outside one.
  const SceneBorder* BattleBorder() const;
  bool mHasEnterScene = false;

  // ---- Companion and buff support ----
 public:
  // The engine's companion as the game's virtual unit; null for another kind.
  HalvoUnitVirtual* UnitVirtual() const;
  // The unit has started fighting; set once.
  bool IsStart = false;
  // The unit's skill of that template id; none until the skill book is in.
  virtual HalvoSkill* GetSkill(int32_t skillID) const;
  // Interrupt the running skill (not a big one), the normal attack, or a
  // skill other than the normal attack; the outline has none running.
  virtual void BlockCurSkill(HalvoUnitVirtual* sender, int32_t fromSkillID);
  virtual void BlockNormalSkill();
  virtual void BlockExcNorSkill();
  // Forgets the fear walk's destination; the outline walks none.
  virtual void ClearFearTarget();
  // Refreshes after a buff changed a rate; the outline keeps nothing.
  virtual void SetHP_Per(int32_t rate);
  virtual void SetAtk_Per(int32_t rate);
  virtual void SetDef_Per(int32_t rate);
  virtual void SetAttackSpeed(int32_t rate);
  virtual void SetMoveRate(int32_t rate);
  virtual void SetActSpace(int32_t rate);
  // A copy of the zone's template `buffID` with these values, added with
  // `sender`; false when the zone has no such template or the engine
  // refuses the buff.
  bool AddBuffByValue(int32_t buffID, HalvoUnit* sender, int32_t launchSkillID,
                      int32_t effectValue, int32_t lifeTimeMS, int32_t launchCount,
                      uint8_t overlayLevel);
};

}  // namespace HalvoCommon
