#pragma once

// HalvoUnitVirtual: the game's companion of one battle unit, made by the
// game's zone factory while the engine builds the unit. It holds the
// unit's attribute records, its game buffs and the control flags that are
// rebuilt from those buffs whenever one begins or ends. Skill and buff
// scripts receive virtual units, not game units.
//
// Buff bookkeeping and the buff operations: halvo_unit_virtual_buffs.cpp.
// HP and MP changes, direct damage, statistics and kill notices:
// halvo_unit_virtual_hp.cpp.
//
// Threading: belongs to the thread that steps the unit's zone.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_enums.h"
#include "battle_rules/rules/i_unit_virtual_expand.h"
#include "battle_rules/scenes/statistics.h"
#include "zone/formula/i_formula.h"
#include "zone/units/i_virtual_unit.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone {
class BuffTemplate;
class LaunchSpell;
class SummonUnit;
class LaunchSkill;
class TemplateManager;
class UnitInfo;
namespace Formula {
class AttackSource;
}
namespace Instance {
class InstanceSpell;
}
class ObjectEvent;
}  // namespace CommonAI::Zone

namespace HalvoCommon {

class HalvoBaseScene;
class HalvoBuff;
class HalvoLuaEvent;
class HalvoSkill;
class HalvoTargetSelectProp;
class HalvoUnit;
class WordReport;
enum class ZidLuaSkillEventType : int32_t;

class HalvoUnitVirtual : public CommonAI::Zone::Instance::IVirtualUnit, public IUnitVirtualExpand {
 public:
  CL_REFLECT(HalvoUnitVirtual)
  using InstanceUnit = CommonAI::Zone::Instance::InstanceUnit;
  using BuffState = InstanceUnit::BuffState;
  using BuffList = std::vector<CommonLang::Ref<HalvoBuff>>;

  // Takes the unit's attribute record (raising a MaxHP below InitHP) and
  // sets its HP and MP from it. A unit that is not a HalvoUnit is logged
  // and gets an empty companion; a record that is not a HalvoActorProp
  // throws InvalidCastException.
  explicit HalvoUnitVirtual(InstanceUnit& owner);
  ~HalvoUnitVirtual() override;

  void OnInit(InstanceUnit& owner) override;
  void OnDispose(InstanceUnit& owner) override;

  // ---- Control state ----
  // Rebuilds every control flag but IsDisarm from the buffs.
  void FreshConBuff();
  // The begin (`begin`) or end action of a control buff.
  void ConBuffEffect(HalvoBuff& buff, bool begin);
  // Removes the buffs of that control type (Invincible: every harmful
  // one; ImmCon: every harmful control buff).
  void RemoveConBuff(BuffConType type);
  void OnUnitControlStateChanged();

  bool CanMove() const;
  bool CanLauSkill() const;
  bool IsNormalSkill() const;
  bool IsIgnoreDodge() const;
  bool HasShield() const;
  bool IsIgnoreNormalSkill() const;
  bool IsSameCamp(const HalvoUnitVirtual& other) const;
  bool CanSelectedAsTarget(bool sameCamp, CommonAI::Zone::ModeSelectTargetEnum mode) const;
  bool ModeSkillSelectedAsTarget(bool sameCamp) const;
  bool ModelSpellSelectedAsTarget(bool sameCamp) const;

  CommonAI::Zone::TemplateManager* Templates() const;
  HalvoBaseScene* HalvoScene() const;
  CommonLang::Str DesName() const;
  bool IsSummon() const;

  // The floating word `type` with `value`; nothing for None or while the
  // zone keeps its events back.
  void SendFlyWordEvent(FlyWordType type, int32_t value);
  // The amount a shield absorbed; the shield passes check the zone's
  // suppression themselves.
  void SendShieldEvent(int32_t value);

  // ---- Shields ----
  // The damage left after the unit's shields: the all-shield pass when
  // one is up, else the pass of the attack type (Magic, Physical); other
  // types pass unchanged. Below 1 gives 0.
  int32_t CalShield(int32_t damage, HalvoAttackType attackType);
  // One pass: the active shield buffs of that kind absorb in list order;
  // those used up are removed afterwards. Below 1 gives 0; without such a
  // shield the damage is left as it is.
  int32_t CalPhyShield(int32_t damage);
  int32_t CalMagShield(int32_t damage);
  int32_t CalAllShield(int32_t damage);

  // ---- Buffs: engine moments ----
  bool TryAddBuff(InstanceUnit& owner, InstanceUnit* sender,
                  const CommonLang::Ref<CommonAI::Zone::BuffTemplate>& buff);
  void OnBuffBegin(BuffState& state, HalvoUnitVirtual* sender);
  void OnBuffUpdate(BuffState& state, int32_t tickCount);
  void OnBuffEnd(BuffState& state);
  uint32_t GetLinkBuffTargetId(int32_t templateID) const;
  bool TryAddSelfBuff(InstanceUnit& owner, CommonAI::Zone::LaunchSkill& skill);

  // ---- Buffs: operations for skills and scripts ----
  bool CheckCanAddBuff(HalvoUnitVirtual* sender, int32_t buffTemplateID);
  bool OnTryAddBuff(InstanceUnit& owner, InstanceUnit* sender,
                    const CommonLang::Ref<CommonAI::Zone::BuffTemplate>& buff);
  void AddBuff(const CommonLang::Ref<CommonAI::Zone::BuffTemplate>& buff, HalvoUnitVirtual* sender,
               int32_t launchSkillID, uint8_t overlayLevel);
  void AddSelfBuff(int32_t buffID, int32_t fromSkillID, int32_t effectValue, int32_t lifeTimeMS,
                   int32_t launchCount, uint8_t overlayLevel);
  void AddBuff(HalvoUnitVirtual* attacker, CommonAI::Zone::Formula::AttackSource* source,
               int32_t buffID, int32_t effectValue, int32_t lifeTimeMS, int32_t launchCount,
               uint8_t overlayLevel);
  void AddBuffByValue(int32_t buffID, HalvoUnitVirtual* attacker, int32_t launchSkillID,
                      int32_t effectValue, int32_t lifeTimeMS, int32_t launchCount,
                      uint8_t overlayLevel);
  void AddHaloBuff(int32_t skillID, int32_t buffID, int32_t effectValue, int32_t lifeTimeMS,
                   bool enemy, int32_t launchCount, uint8_t overlayLevel);
  void AddHaloBuff(int32_t skillID, int32_t buffID, int32_t effectValue, bool enemy,
                   int32_t launchCount, uint8_t overlayLevel);
  void AddHaloBuffWhitoutSelf(int32_t skillID, int32_t buffID, int32_t effectValue,
                              int32_t lifeTimeMS, int32_t launchCount, uint8_t overlayLevel);
  void AddLinkTargetBuff(int32_t buffID, HalvoUnitVirtual* attacker, int32_t launchSkillID,
                         int32_t lifeTimeMS, bool assignTarget,
                         const CommonLang::Ref<HalvoTargetSelectProp>& select);
  void RemoveBuff(int32_t buffTemplateID);
  void RemoveSelfBuff(const HalvoBuff& buff);
  void RemoveAllHarmfulBuff();
  void RemoveAllNotHarmfulBuff();
  void RemoveAllBuff();
  bool ContainBuff(int32_t buffTemplateID) const;
  HalvoBuff* GetBuff(int32_t buffTemplateID) const;
  HalvoBuff* GetLinkBuff() const;
  bool HasHarmfulBuff() const;
  void ResetBuffPassTime(int32_t buffTemplateID);
  void AddBuffStatistic(HalvoUnitVirtual& other, const CommonLang::Ref<HalvoBuff>& buff);
  void RemoveBuffStatistic(HalvoUnitVirtual& other, const CommonLang::Ref<HalvoBuff>& buff);
  int32_t GetStatisticBuffCount(int32_t buffTemplateID) const;
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<HalvoBuff>>> GetStatisticBuffList(
      int32_t buffTemplateID) const;
  void DoUnitDeadSceneEvent(HalvoUnitVirtual& dead);
  void OnSummonUnitCountChanged(int32_t count);
  // Applies an attack speed rate (parts per ten thousand) to the unit's
  // skill actions and reports it; returns the applied change.
  float ChangeAttackSpeedRate(int32_t rate);
  // Stores the working move rate and applies it to the engine's move speed.
  void ChangeMoveSpeedRate(int32_t rate);
  // Word-report records of a kill; scripts may keep them, the rules don't.
  void RecordKillWR(HalvoUnitVirtual* /*killed*/, int32_t /*killMP*/) {}
  void RecordKilledWR(HalvoUnitVirtual* /*killer*/) {}
  void OnLaunchSpell(CommonAI::Zone::Instance::InstanceSpell* spell);
  // The skill road's buff hooks: the first buff that refuses ends the
  // asking.
  bool TryLaunchSkill(InstanceUnit::SkillState& skill, const InstanceUnit::LaunchSkillParam& param);
  bool TryLaunchIPESkill(const HalvoSkill& skill);
  // The spell and summon hooks, answered by the skill the launch or
  // summon comes from; a spell of no skill may launch.
  bool TryLaunchSpell(const CommonAI::Zone::LaunchSpell& launchSpell);
  bool TryCheckSpellLife(CommonAI::Zone::LaunchSpell& launchSpell);
  bool TrySummonUnit(CommonAI::Zone::SummonUnit& summon,
                     const CommonLang::Ref<CommonAI::Zone::UnitInfo>& summonUnit);
  void TryLaunchSummonSpell(CommonAI::Zone::SummonUnit& summon);
  void TryBindSummonUnitBuff(InstanceUnit& summoned, CommonAI::Zone::SummonUnit& summon);
  void OnLaunchSkill(const CommonLang::Ref<HalvoSkill>& skill);
  void OnTriggerStart(InstanceUnit& unit, InstanceUnit::TriggerState& trigger, InstanceUnit* target,
                      int64_t value, CommonAI::Zone::Formula::AttackSource* source);
  void OnBlockTargetSkill(HalvoUnitVirtual* target, int32_t attackSkillID);
  void OnBlockedSkill(HalvoUnitVirtual* attacker, int32_t blockedSkillID);

  // ---- HP, MP, direct damage, statistics and kill notices ----
  using AttackSource = CommonAI::Zone::Formula::AttackSource;

  // Called, in order, for a hit that would kill; a callback takes the hit
  // over (it deals nothing). Subscribers may come and go from any thread.
  using FatalHitHandler =
      std::function<void(HalvoUnitVirtual* attacker, HalvoUnitVirtual* target, AttackSource& source)>;
  uint64_t AddFatalHit(FatalHitHandler handler);
  void RemoveFatalHit(uint64_t token);

  // The HP this unit loses from `attacker`'s hit (negative: a cure): the
  // raw damage of the buff or skill the source names, then the critical
  // notice, the locked HP, the fatal-hit interceptors and waking a sleeper.
  int32_t OnHit(HalvoUnitVirtual* attacker, AttackSource& source);
  // The attack's extra script of the attacking skill, when it names one.
  void ExtraAttack(HalvoUnitVirtual* attacker, AttackSource& source);
  // The raw damage of the source's skill (of the attacker) or buff (of
  // this unit).
  int32_t ParseFromSkill(HalvoUnitVirtual* attacker, AttackSource& source);
  int32_t ParseFromBuff(HalvoUnitVirtual* attacker, AttackSource& source);

  // Damage outside the engine's hit road, through the engine's hit with
  // source; immunities refuse a positive damage, a pet or trigger target
  // takes 0. Nothing without an attacking game unit or a source.
  void DoHitDamage(HalvoUnitVirtual* attacker, AttackSource* source, int64_t damage);
  // Reflected damage: a plain engine hit that never calls onDead.
  void DoBackHitDamage(HalvoUnitVirtual* attacker, int64_t damage);
  // Reflection onto the attacker and life steal from the working rates.
  void CalAntiDamage(HalvoUnitVirtual* attacker, int32_t reduceHP);
  void CalSuckBlood(int32_t reduceHP);
  // Heals (positive) or hurts within 0 and the maximum; never the death
  // road. A heal is refused while IsUnCure.
  void ModifyHP(int32_t hp);
  void ModifyHP(int32_t hp, bool show);
  // The event and the statistics carry the requested mp, not what the
  // range let through. A gain is refused while IsUnRecMp.
  void ModifyMP(int32_t mp, MPRecoverType type, bool show, bool isKill);
  void ModifyMPByBuff(int32_t mp);
  void ModifyMPBySkill(int32_t mp);
  void ModifyHitTypeMP(int32_t mp);
  int64_t LoseHP() const;
  void KillSelf();
  // A summon sharing life sets its fellow sharers of the same summoner to
  // its own HP; one left below 1 goes straight to the dead state.
  void SharedSummonHP();
  void SendModifyHPEvent(int64_t hp);
  // Does not test the zone's suppression; ModifyMP does.
  void SendModifyMPEvent(int32_t mp, bool isKill);

  // Into the unit's own report. Damage and cure entries flag units of the
  // same force, block entries units of different forces.
  void StatisticCure(HalvoUnitVirtual& healer, int64_t hp);
  void StatisticMP(int32_t mp, MPRecoverType type);
  void StatisticAttackDamage(HalvoUnitVirtual& target, const AttackSource& source, int64_t hp);
  void StatisticHittedDamage(HalvoUnitVirtual& attacker, const AttackSource& source, int64_t hp);
  void StatisticAttackBlock(HalvoUnitVirtual& target);
  void StatisticHittedBlock(HalvoUnitVirtual& attacker);
  void StatisticAddKillCount(HalvoUnitVirtual& target);

  // The dead unit's buffs that watch for death; a killer that is not a
  // game unit reaches them as null.
  void OnDead(InstanceUnit* killer, AttackSource* source);
  // The killer's buffs that watch for kills; only for a game unit target.
  void OnKill(InstanceUnit* target, AttackSource* source);

  // Buff hooks of the hit road, over the buffs with the matching trigger.
  void OnSkillDamaged(HalvoUnitVirtual* attacker, int64_t reduceHP);
  bool OnTryTargetToStageDamage(HalvoUnitVirtual* target, AttackSource* source);
  int32_t OnAttackedUnit(HalvoUnitVirtual* target, AttackSource* source, int32_t damage);
  int64_t BeAttackedUnit(HalvoUnitVirtual* attacker, AttackSource* source, int64_t damage);
  int64_t OnCuredUnit(HalvoUnitVirtual* target, AttackSource* source, int64_t value);
  void OnBeCured(HalvoUnitVirtual* healer, AttackSource* source, int64_t value);
  void OnRecoveredHP(HalvoUnitVirtual* other, int64_t cure, int64_t excess);
  void OnMissAttack(HalvoUnitVirtual* attacker, AttackSource* source);
  void OnCrit(HalvoUnitVirtual* target, AttackSource* source);
  void BeCured(int32_t value);

  // ---- Script services (halvo_unit_virtual_script.cpp) ----
  using UnitList = CommonLang::List<CommonLang::Ref<HalvoUnit>>;
  using SelectProp = CommonLang::Ref<HalvoTargetSelectProp>;

  // Spell launches from this unit through the zone; each builds a new
  // launch record. Without a game unit (or a needed target) nothing is
  // launched.
  void AddSpellByTarget(int32_t spellID, const SelectProp& select, int32_t fromSkillID,
                        HalvoUnitVirtual* target, int32_t count);
  // Bound to the target with the camp it has for this unit.
  void AddSpellToTarget(int32_t spellID, int32_t fromSkillID, HalvoUnitVirtual* target,
                        int32_t count);
  void AddSpellByPos(int32_t spellID, const SelectProp& select, int32_t fromSkillID, float x,
                     float y, int32_t count);
  // The target comes from the selection; when none is found the launch is
  // logged and dropped.
  void AddSpell(int32_t spellID, const SelectProp& select, int32_t fromSkillID, int32_t count,
                bool fromBody, float launchHeight, float launchRadius, int32_t maxAffectUnit,
                int32_t lifeTimeMS, bool lifeBySender);
  void AddImmovabilitySpell(int32_t spellID, int32_t fromSkillID, int32_t count,
                            int32_t lifeTimeMS);
  void AddFanSpell(int32_t spellID, int32_t skillID, int32_t count, float angle, float startAngle,
                   float launchHeight, float launchRadius, bool fromBody, bool lifeBySender);
  // At formation slot |pos| - 1: own side for a positive pos, the other
  // side for a negative one (mirrored for a force other than 0); 0 and
  // |pos| > 11 launch nothing.
  void AddFormatSpell(int32_t spellID, int32_t pos);
  void AddCenterSpell(int32_t spellID);

  // A listener of one of the unit's skills, kept as long as this unit.
  void AddListener(ZidLuaSkillEventType type, int32_t skillID, const CommonLang::Str& funcName);

  // From the hate system; empty without one.
  CommonLang::Ref<UnitList> GetAllinceUnits();
  CommonLang::Ref<UnitList> GetOurUnits();
  CommonLang::Ref<UnitList> GetEnemyUnits();

  int32_t GetSkillLevel(const AttackSource& source) const;
  int32_t GetSkillLevel(int32_t skillID) const;

  // The battle's seeded draws; false / 0 outside a battle scene.
  bool RandomRange(int32_t percent) override;
  int32_t RandomNextInt(int32_t min, int32_t max) override;
  InstanceUnit* getUnit(uint32_t id) const override;

  // Queued as given, whatever the zone's suppression.
  void SendEvent(const CommonLang::Ref<CommonAI::Zone::ObjectEvent>& evt);
  void SendConSkill(bool canLaunch);
  void SendWordReportEvent(const CommonLang::Ref<WordReport>& report);
  void StatisticWordReport(const CommonLang::Ref<WordReport>& report);
  // Word-report records scripts may keep; the rules keep none.
  void RecordLaunchSkillWR(HalvoSkill* /*skill*/) {}
  void RecordBlockedSkillWR(HalvoSkill* /*blocked*/, HalvoUnitVirtual* /*attacker*/,
                            int32_t /*fromSkillID*/) {}
  void RecordAddBuffWR(HalvoUnitVirtual* /*sender*/, int32_t /*fromSkillID*/,
                       int32_t /*buffID*/, int32_t /*effectValue*/) {}

  std::vector<CommonLang::Ref<HalvoLuaEvent>> luaSkillEventList;

  const BuffList& Buffs() const noexcept { return buffList; }
  HalvoUnitVirtual* HypnosisSenderUnit() const { return HypnosisSender.lock().get(); }

  HalvoUnit* Unit = nullptr;
  CommonLang::Ref<CommonAI::Zone::UnitInfo> mInfo;
  CommonLang::Ref<HalvoActorProp> mProp;
  CommonLang::Ref<HalvoActorProp> Prop;
  CommonLang::Ref<HalvoActorProp> InstantProp;
  bool HasStatisticsBuff = false;
  bool IsInvincible = false;
  bool IsImmCon = false;
  bool IsPhyImm = false;
  bool IsPhyShield = false;
  bool IsMagImm = false;
  bool IsMagShield = false;
  bool IsAllImm = false;
  bool IsAllShield = false;
  bool IsStun = false;
  bool IsFrozen = false;
  bool IsSeal = false;
  bool IsSleep = false;
  bool IsLiberate = false;
  bool IsSilent = false;
  bool IsCharm = false;
  bool IsScoff = false;
  bool IsScoffCanSkill = false;
  bool IsLockHP = false;
  bool IsFear = false;
  bool IsStop = false;
  bool IsStoic = false;
  bool IsHide = false;
  bool IsExicle = false;
  bool IsMarked = false;
  bool IsUnMiss = false;
  bool IsDisarm = false;
  bool IsLink = false;
  bool IsShareLife = false;
  bool IsHypnosis = false;
  bool IsUnCure = false;
  bool IsUnRecMp = false;
  CommonLang::WeakRef<HalvoUnitVirtual> HypnosisSender;

 private:
  int32_t ShieldPass(int32_t damage, bool hasShield, BuffConType kind);

  // A pet's or trigger's companion adds no buffs.
  bool refusesBuffs() const;
  // Admission steps after the scripts' vote; `words` shows the fly words.
  bool admits(const CommonAI::Zone::BuffTemplate& buff, bool words, bool allImmByType);
  void addHalo(int32_t skillID, int32_t buffID, int32_t effectValue, const int32_t* lifeTimeMS,
               bool enemy, bool writeEnemy, bool withSelf, int32_t launchCount,
               uint8_t overlayLevel);

  BuffList buffList;
  std::mutex mFatalHitLock;
  std::vector<std::pair<uint64_t, FatalHitHandler>> mFatalHit;
  uint64_t mNextFatalHitToken = 1;
};

}  // namespace HalvoCommon
