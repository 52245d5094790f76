#pragma once

// HalvoUnit: the game's battle unit, an engine unit with the game's rules.
// Its virtual unit (made by the factory inside the engine's constructor)
// holds the working attributes, control flags and game buffs; the unit adds
// the life cycle in a battle scene, summons, push and fear moves, border
// tests and its report. The skill driver's operations are hooks here that do
// nothing until the skill book is in.
//
// Made with InstanceUnit::Create<HalvoUnit>(zone, info, name, force, level)
// (or a derived kind). Threading: belongs to the thread that steps its zone.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/vector2.h"
#include "base/time/time_expire.h"
#include "base/time/time_interval.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/scenes/statistics.h"
#include "zone/data/unit_action_data.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/view_trigger.h"
#include "zone/units/i_summoned_unit.h"
#include "zone/units/instance_unit.h"

namespace CommonLang {
class Random;
}

namespace HalvoCommon {

class HalvoActorProp;
class HalvoBaseHateSystem;
class HalvoBaseScene;
class HalvoUnitReport;
class HalvoUnitVirtual;
class HalvoSkill;
class IUnitMoveAI;
class SceneBorder;

class HalvoUnit : public CommonAI::Zone::Instance::InstanceUnit,
                  public CommonAI::Zone::Instance::ISummonedUnit,
                  public CommonAI::Zone::Instance::ViewTrigger::ViewTriggerListener {
 public:
  CL_REFLECT(HalvoUnit)
  HalvoUnit(CreateKey key, CommonAI::Zone::Instance::InstanceZone& zone,
            const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name,
            uint8_t force, int32_t level);
  ~HalvoUnit() override;

  // The unit's battle report. Its first read while the template id is 0
  // fills template id, formation slot and the working initial and maximum HP.
  const CommonLang::Ref<HalvoUnitReport>& ReportData() const;
  void ReportData(CommonLang::Ref<HalvoUnitReport> value) { reportData = std::move(value); }

  // The formation slot the unit stands in (its sync data's index).
  int32_t FormationIndex() const noexcept;
  void FormationIndex(int32_t value) noexcept;

  // The rage cap of the unit; the engine's MP maximum.
  virtual int32_t GetMaxSP() const;
  // An MP change with its reason, made by the virtual unit.
  virtual void ModifyMP(int32_t mp, MPRecoverType type, bool show, bool isKill);

  // ---- Skill driver ----
  using SkillState = CommonAI::Zone::Instance::InstanceUnit::SkillState;
  // Builds the skill tables from the attribute record.
  void InitSkill();
  virtual void InitSkillStatus(const std::vector<CommonLang::Ref<SkillState>>& states);
  // The skill object of a new table entry; each battle kind makes its own.
  virtual CommonLang::Ref<HalvoSkill> NewSkill() const;
  bool IsActiveSkill(const SkillState& state) const;
  static bool IsQueueSkill(const SkillState& state);
  // The first level above 0 of this unit or up its summoner chain.
  int32_t GetSkillLevel(int32_t skillID) const;
  int32_t GetSkillLevel(const CommonAI::Zone::Formula::AttackSource& source) const;
  int32_t GetSkillLvByID(int32_t skillID) const { return GetSkillLevel(skillID); }
  // Logs "{0} 不包含技能 skillID = {1}" for an id the unit lacks.
  HalvoSkill* GetSkill(int32_t skillID) const;
  HalvoSkill* GetSkillBySkillId(int32_t skillID) const;
  HalvoSkill* FindExpandSkill(int32_t skillID) const;
  // Every id while scripts are switched off.
  bool IsNormalSkill(int32_t skillID) const;
  bool IsPreCD(int32_t skillID) const;
  void UpdatePreCDSkill();
  void SkillStop(SkillState& state);
  bool TryLaunchSkill(SkillState& state, const LaunchSkillParam& param);
  bool IsAuto() const;
  bool CanFeature() const;
  void FreshConSkill();
  virtual void FreshSkillChange();
  void CheckExpandSkill(bool queue);
  // Reports a changed range or angle of the current skill to the view.
  virtual void FreshSkill();
  // The fighting approach toward the current skill's target or point.
  void MoveToTarget();
  CommonLang::Ref<CommonLang::Vector::Vector2> GetLaunchPos(const HalvoSkill& skill,
                                                            const HalvoUnit& target);
  // Launches `skill` (or the current one); with `ignoreMP` the rage is
  // not asked for.
  bool LaunchSkill(HalvoSkill* skill, bool ignoreMP);
  // The player's big-skill button.
  virtual void LauConSkill();
  void ClearSkillCDAndReadyLaunch(int32_t skillID);
  // Interrupt the running skill: anything but a big skill, the normal
  // attack only, or anything but it. The arguments are not used.
  void BlockCurSkill(HalvoUnitVirtual* attacker, int32_t attackSkillID);
  void BlockExcConSkill();
  void BlockNormalSkill(HalvoUnitVirtual* attacker = nullptr, int32_t attackSkillID = 0);
  void BlockExcNorSkill(HalvoUnitVirtual* attacker = nullptr, int32_t attackSkillID = 0);
  // The big skill's feature show, run by the scene's queue.
  virtual void StartFeature();
  virtual void StopFeature();
  void StartDisplayerFeature();
  void FreshFeature();
  void OnSkillChangedHandler(const CommonLang::Ref<SkillState>& baseSkill,
                             const std::vector<CommonLang::Ref<SkillState>>& skills);
  // In-place-effect skills: passive effects, and a passive skill's action
  // played while the battle sets up.
  void InitPasSkill();
  void LaunchIPESkill();
  void PlayIPESkillAction(HalvoSkill& skill, const CommonLang::Ref<CommonAI::Zone::UnitActionData>& action);
  bool RefreshIPESkillAction();
  void DoIPEKeyFrame(const CommonAI::Zone::UnitActionData::KeyFrame& keyFrame);

  CommonLang::HashMap<int32_t, int32_t> skillLevel;
  CommonLang::Ref<HalvoSkill> normalSkill;
  CommonLang::Ref<HalvoSkill> conSkill;
  std::vector<CommonLang::Ref<HalvoSkill>> passiveSkillList;
  std::vector<CommonLang::Ref<HalvoSkill>> smallSkillList;
  std::vector<CommonLang::Ref<HalvoSkill>> expandSkillList;
  std::deque<CommonLang::Ref<HalvoSkill>> skillQueue;
  CommonLang::HashMap<int32_t, CommonLang::Ref<HalvoSkill>> skillDic;
  CommonLang::HashMap<int32_t, CommonLang::Ref<CommonLang::TimeExpire<int32_t>>> PerCDSkills;
  CommonLang::Ref<HalvoSkill> curSkill;
  bool IsLaunchIPESkillFinished = false;

  // ---- Stage states ----
  void ChangeToFormate();
  void ChangeToWaitState();
  void ChangeToPlayIPESkill();
  void ChangeToStateGuard();
  void ChangeToStoryRescueEnter(const CommonLang::Vector::Vector2& targetPos);
  void ChangeToBackEscapeState();
  void ChangeToAttackTarget(HalvoUnit* target, float speed);
  // Both end the buffs that are neither passive nor from equipment first.
  void ChangeToGameOver();
  void ChangeToGotoNext();
  bool IsStateSkill() const;
  bool IsInStateFormate() const;
  bool IsInStateBackEscape() const;
  bool IsInStateAttackTarget() const;
  bool IsInStateGameOver() const;
  bool IsInStateGotoNext() const;
  // Idle or fighting.
  bool CanBlocked() const;
  IUnitMoveAI* MoveAI() const noexcept { return moveAI.get(); }

  // Formation entry index, set and read by the scene.
  int32_t enterIndex = 0;
  // The unit's battle scene; null in another zone.
  HalvoBaseScene* HalvoScene = nullptr;
  // The zone's seeded random source.
  CommonLang::Ref<CommonLang::Random> Random;
  // The game's visible data, carried in the unit's snapshots.
  CommonLang::Ref<HalvoSyncUnitInfo> SyncProp;
  // The unit's targeting; none until a battle kind gives one.
  CommonLang::Ref<HalvoBaseHateSystem> HateSystem;
  // "{0}{1}({2})": "我方" or "敌方", the template name, the object id.
  // The zone numbers a unit when it adds it, so the name is made again
  // then.
  CommonLang::Str DesName;
  // The shared interval between two skill launches has run out.
  bool IsSkillCDOver = true;
  // The skill choice must be made again.
  bool IsSkillChange = false;
  bool IsLaunchSkill = false;
  bool IsFeature = false;
  // Set by scripts only; read at death and by shared life. The template's
  // summon flag is SyncProp's.
  bool IsSummon = false;
  bool IsRealUnit = false;
  bool isMoveToTarget = false;
  // A movement destination for the battle kinds' move AIs.
  CommonLang::Vector::Vector2 moveToPos;
  bool isSetMoveToPos = false;
  // Latched once the unit has walked past the next-stage line.
  bool IsIntoNext = false;
  // Pets and trigger units take no damage and no game buffs, and choose
  // no skills.
  bool IsPetOrTrigger() const noexcept;
  bool IsPet() const noexcept;
  bool IsTrigger() const noexcept;
  // The template's summon flag (SyncProp's).
  bool IsSummonUnit() const noexcept;

  // ---- Summons ----
  // The summoner; writing it registers this unit with the chain's root.
  CommonLang::Ref<InstanceUnit> SummonerUnit() const override;
  void SummonerUnit(InstanceUnit* value) override;
  // The chain's root keeps the living summons of the whole chain; each
  // change tells the root's virtual unit the new count.
  void AddSummonedUnitVirtual(HalvoUnitVirtual& summoned);
  void RemoveSummonedUnitVirtual(HalvoUnitVirtual& summoned);
  void ClearSummonedUnitVirtual();
  HalvoUnit* Summoner() const { return mSummoner.lock().get(); }
  using SummonList = CommonLang::List<CommonLang::WeakRef<HalvoUnitVirtual>>;
  // Present on a root summoner once it has summoned.
  CommonLang::Ref<SummonList> SummonedUnits;

  // ---- View ----
  // Units entering and leaving view join and leave the unit's targeting.
  void onObjectEnterView(CommonAI::Zone::Instance::ViewTrigger& src,
                         CommonAI::Zone::Instance::InstanceZoneObject& obj) override;
  void onObjectLeaveView(CommonAI::Zone::Instance::ViewTrigger& src,
                         CommonAI::Zone::Instance::InstanceZoneObject& obj) override;
  // Another active unit, while this one is active.
  bool select(CommonAI::Zone::Instance::ViewTrigger& src,
              CommonAI::Zone::Instance::InstanceZoneObject& obj) override;

  // Leaves the summoner's list first when the template makes it a summon.
  void kill(InstanceUnit* killer, bool sendHit, CommonAI::Zone::UnitHitEvent* hitMessage) override;

  // A "Spell/<id>" script's "OnSpellBegin_<id>" gets a copy of the launch
  // to change; without one the launch is unchanged.
  CommonLang::Ref<CommonAI::Zone::LaunchSpell> OnReadyLaunchSpell(
      CommonLang::Ref<CommonAI::Zone::LaunchSpell> launchSpell) override;

  // ---- Moves ----
  // Pushes touching units aside along the y axis, up to ten deep.
  CommonAI::Zone::Instance::MoveImpactResult moveImpactInner(float angle, float distance,
                                                             uint32_t depth) override;
  // Never tests against the terrain; the battle kinds decide.
  bool IntersectMap() const override { return false; }
  // Turns to the front and idles.
  void Wait();
  // Once: turns to the front and starts fighting.
  void BattleStart();
  // Past the next-stage line: the next-stage walk starts (clearing buffs
  // on every call) and the line is X >= 0.75; latched once true.
  bool DetectIntoNext();
  // Steps 0.1 toward smaller y off the first other game unit touching it.
  bool needFixPos();
  void PositionFit(int32_t /*depth*/) {}
  // The fear walk: one blocking step toward a drawn destination.
  bool CanFearMove() const;
  void FreshFear();
  void RandomTarget();
  // Destination of the fear walk; none until first needed.
  std::optional<CommonLang::Vector::Vector2> targetPos;

 protected:
  // Construction steps after the engine's constructor: facing, sync data,
  // skill interval, expanded skills, speed rates, targeting and move AI.
  // Failures are logged and construction ends where it got.
  void onCreated() override;
  void onUpdate() override;
  void onRemoved() override;
  void onStateChanged(State* old_state, State* state) override;
  // The factory's hate system for this unit, kept only when it is the
  // formation-order kind; the battle kinds install their own.
  virtual void CreateHateSystem();
  virtual std::shared_ptr<IUnitMoveAI> CreateUnitMoveAI();
  // Enters the state through a running skill's block (ending the skill),
  // or clears a stun first.
  void BlockSkillState(CommonLang::Ref<State> state);
  // The engine's activation: start fighting, idle in formation, or walk in.
  virtual void OnActivatedHandler();
  // The view sensor the battle kinds make, enable and listen to.
  CommonLang::Ref<CommonAI::Zone::Instance::ViewTrigger> mViewTrigger;
  CommonLang::Ref<CommonLang::TimeInterval<int32_t>> CDInterval;
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> FeatureCD;
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> DisplayerPauseCD;
  CommonLang::Ref<HalvoActorProp> Prop;
  std::shared_ptr<IUnitMoveAI> moveAI;
  bool isInit = false;
  bool isMakeAvatar = false;
  bool CanLauCon = false;
  float attackRange = 0;
  float attackAngle = 0;
  CommonLang::Ref<CommonAI::Zone::UnitActionData> playIPESkillAction;
  std::unique_ptr<CommonAI::Zone::Instance::PopupKeyFrames<CommonAI::Zone::UnitActionData::KeyFrame>>
      current_IPE_frames;
  int32_t currentIPESkillActionPassTime = 0;
  float actionSpeed = 0;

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
  void Construct();
  void ExpandSkills();
  // The big skill's two show timers, pooled and ended at once.
  void MakeFeatureTimers();
  // The root of the summoner chain this unit belongs to.
  HalvoUnit& SummonRoot();

  // Filled on its first read.
  mutable CommonLang::Ref<HalvoUnitReport> reportData;
  CommonLang::WeakRef<HalvoUnit> mSummoner;
  uint64_t mActivatedToken = 0;
  uint64_t mSkillChangedToken = 0;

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
  // UnitVirtual's answer once there is one: the engine makes the companion
  // once, in the unit's init step, and never replaces it.
  mutable HalvoUnitVirtual* mHalvoVirtual = nullptr;

  // ---- Companion and buff support ----
 public:
  // The engine's companion as the game's virtual unit; null for another kind.
  HalvoUnitVirtual* UnitVirtual() const;
  // The unit has started fighting; set once.
  bool IsStart = false;
  // Forgets the fear walk's destination.
  virtual void ClearFearTarget();
  // Refreshes after a buff changed a rate.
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
