#pragma once

// InstanceUnit: the simulated unit of a zone, a zone object with its own
// copy of a unit template, a name, a side (force) and a level, hit points,
// mana and stamina with their maxima, money, speeds, a behaviour state
// machine, status time lines, forced physical moves, per-unit variables and
// the events and hooks that unit triggers, event scripts, unit kinds and
// the battle rules use.
//
// Construction is two-phase: the constructor sets the unit's own data; the
// init step (time lines, bag, skills, statistics, the game's companion)
// runs right after, once the most-derived kind exists, so overrides of
// InitSkills and CreateUnitStatistic take effect. InstanceUnit::Create is
// the only way to make a unit; every kind's constructor takes the
// CreateKey that only Create can make.
//
// Lifetime: the zone owns its units (shared ownership, so records that
// keep the last killed unit keep a valid object); a removed unit answers
// Enable false and IsActive false.
//
// Threading: a unit belongs to the thread that steps its zone; its events
// are raised on that thread and it takes no locks.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "base/binding/dyn.h"
#include "base/binding/type_of.h"
#include "base/containers/hash_map.h"
#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/vector2.h"
#include "base/time/multi_time_line.h"
#include "base/time/time_expire.h"
#include "base/time/time_pools.h"
#include "zone/data/skill_template.h"
#include "zone/instance/handler_list.h"
#include "zone/instance/instance_zone_object.h"
#include "zone/instance/zone_object_pool.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone/units/environment_var.h"
#include "zone/units/range_value.h"

namespace CommonAI::Zone {
class UnitInfo;
class SkillTemplate;
class BuffTemplate;
class ItemTemplate;
class UnitTriggerTemplate;
class LaunchSkill;
class LaunchBuff;
class LaunchTrigger;
class LaunchSpell;
class PlayerSkillChangedEvent;
enum class SkillActiveState : uint8_t;
class IUnitProperties;
class IUnitVisibleData;
class UnitFieldChangedEvent;
class UnitHitEvent;
class EnergyProp;
class UnitForceSyncPosEvent;
class UnitSyncMultiTimeLine;
class SyncUnitInfo;
class ObjectAction;
class ObjectEvent;
namespace Helper {
enum class AttackReason : uint8_t;
}  // namespace Helper
namespace Formula {
class AttackSource;
class IFormula;
}  // namespace Formula
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
class UnitEventTriggerCollection;
}

namespace CommonAI::Zone::Instance {

class IUnitStatistic;
using ZoneEditor::EventTrigger::UnitEventTriggerCollection;
class DropItemGenerator;

class InstanceUnit : public InstanceZoneObject {
  CL_REFLECT(InstanceUnit)
 public:
  // Made only by Create; every kind's constructor takes one and passes it on.
  class CreateKey {
    CreateKey() = default;
    friend class InstanceUnit;
  };

  // Builds a unit of kind T (constructor arguments after the key, the
  // zone first) in the zone's object memory, then runs the init step on
  // the finished object.
  template <class T, class Z, class... A>
  static CommonLang::Ref<T> Create(Z& zone, A&&... args) {
    CommonLang::Ref<T> unit = NewPooled<T>(ObjectPoolOf(zone), CreateKey{}, zone, std::forward<A>(args)...);
    static_cast<InstanceUnit&>(*unit).InitUnit();
    return unit;
  }

  // ------------------------------------------------------------------
  // Nested types. States: instance_unit_states.h; physical moves:
  // instance_unit_physical.h.
  class State;
  class IStateNoneControllable;
  class StateSpawn;
  class StateIdle;
  class StateIdleMove;
  class StateMove;
  class StatePickObject;
  class StateStun;
  class StateMoveNoneControllable;
  class StateEscape;
  class StateChaos;
  class StateSkill;
  class StateDamage;
  class StateDead;
  class StateRebirth;
  class FallingDown;
  class HitMoveSpeed;
  // AI movement and forced states: instance_unit_ai_states.h.
  class StateFollow;
  class StateFollowObject;
  class StateFollowAndGuard;
  class StateFollowAndAttack;
  class StateFollowAndPickObject;
  class StateFollowAndPickItem;
  class StateAttackTo;
  class StateAttackToZoneWayPoint;
  class StatePatrolWayPoint;
  class StateGuardInPosition;
  class StateBackToPosition;
  class ForceState;
  class ForceStateMoveTo;
  class ForceStateLaunchSkill;
  class ForceStateIdleTime;
  class ForceStateActionTime;

  // Called with the picking unit and the picked object when a timed pick
  // completes.
  using OnPickDone = std::function<void(InstanceUnit& unit, InstanceZoneObject& pickable)>;

  // How a skill is aimed; a small value copied whenever it is passed on.
  struct LaunchSkillParam {
    LaunchSkillParam() = default;
    LaunchSkillParam(uint32_t targetUnitID, CommonLang::Ref<CommonLang::Vector::Vector2> spellTargetPos,
                     bool autoFocusNearTarget)
        : TargetUnitID(targetUnitID),
          SpellTargetPos(std::move(spellTargetPos)),
          AutoFocusNearTarget(autoFocusNearTarget) {}
    uint32_t TargetUnitID = 0;
    // May be null; a key frame may move this very point.
    CommonLang::Ref<CommonLang::Vector::Vector2> SpellTargetPos;
    bool AutoFocusNearTarget = false;
  };

  // One skill of the unit and the unit's skill book: instance_unit_skills.h.
  class SkillState;
  class SkillMap;

  // One buff on the unit (instance_unit_buffs.h).
  class BuffState;

  // One unit trigger on the unit, and the link from the unit's own events
  // to its triggers (instance_unit_triggers.h).
  class TriggerState;
  class UnitTriggerHelper;

  // One inventory slot of the unit (instance_unit_inventory.h).
  class InventorySlot;

  // Event handler types: the unit itself first, then what happened.
  // Pointers may be null.
  using UpdateHandler = std::function<void(InstanceUnit& unit)>;
  using HandleActionHandler = std::function<void(InstanceUnit& unit, ObjectAction& act)>;
  using AddedHandler = std::function<void(InstanceUnit& unit)>;
  using RemovedHandler = std::function<void(InstanceUnit& unit)>;
  using ActivatedHandler = std::function<void(InstanceUnit& unit)>;
  using DeadHandler = std::function<void(InstanceUnit& unit, InstanceUnit* attacker)>;
  using DamageHandler = std::function<void(InstanceUnit& obj, InstanceUnit* attacker, int64_t hp,
                                           Formula::AttackSource* source)>;
  using AttackHandler = std::function<void(InstanceUnit& obj, InstanceUnit* target, int64_t hp,
                                           Formula::AttackSource* source)>;
  using RebirthHandler = std::function<void(InstanceUnit& unit)>;
  using GotInstanceItemHandler = std::function<void(InstanceUnit& obj, InstanceItem& item)>;
  using GotInventoryItemHandler = std::function<void(InstanceUnit& obj, ItemTemplate& item)>;
  using LostInventoryItemHandler = std::function<void(InstanceUnit& obj, ItemTemplate& item)>;
  using UseItemHandler =
      std::function<void(InstanceUnit& obj, ItemTemplate& item, InstanceUnit* item_creater)>;
  using GotBuffHandler = std::function<void(InstanceUnit& obj, BuffState& buff)>;
  using StateChangedHandler =
      std::function<void(InstanceUnit& obj, State* old_state, State* new_state)>;
  using SkillChangedHandler = std::function<void(
      InstanceUnit& obj, SkillState* baseSkill, const std::vector<SkillState*>& skills)>;
  using OnLaunchSkillHandler = std::function<void(InstanceUnit& obj, SkillState& skill)>;
  using TryPickUnitHandler = std::function<bool(InstanceUnit& obj, InstanceUnit& picking)>;
  using PickUnitHandler = std::function<void(InstanceUnit& obj, InstanceUnit& pickable)>;
  using TryAddSkill = std::function<bool(InstanceUnit& unit, SkillTemplate& sk)>;
  using SkillAdded = std::function<void(InstanceUnit& unit, SkillState& sk)>;
  using SkillRemoved = std::function<void(InstanceUnit& unit, SkillState& sk)>;

  ~InstanceUnit() override;

  // ==================================================================
  // Unit core: data, attributes, synchronised fields, tick, lifecycle
  // (instance_unit.cpp, instance_unit_fields.cpp).

  // The unit's own template copy.
  const CommonLang::Ref<UnitInfo>& Info() const noexcept { return mInfo; }
  // The template's extension record; may be null.
  virtual CommonLang::Ref<IUnitProperties> Properties() const;
  CommonLang::Ref<IUnitProperties> ExtProp() const { return Properties(); }
  // The battle rules' companion; may be null.
  IVirtualUnit* Virtual() const noexcept { return mUnitVirtual.get(); }
  const CommonLang::Str& Name() const noexcept { return mName; }
  // The name clients show instead of Name when set; setting null is
  // ignored.
  const CommonLang::Str& Alias() const noexcept;
  void Alias(const CommonLang::Str& value);
  // The unit's side; a change is not sent to clients.
  uint8_t Force() const noexcept { return mForce; }
  void Force(uint8_t value) noexcept { mForce = value; }
  // See InstanceZoneObject::PrefetchStep.
  static void PrefetchStep(const InstanceUnit* u) noexcept {
    InstanceZoneObject::PrefetchStep(u);
    __builtin_prefetch(&u->mCurrentHP);
  }
  int32_t Level() const noexcept { return mLevel; }
  void Level(int32_t value);
  // The unit this unit is aimed at; may be null.
  InstanceUnit* targetUnit = nullptr;

  // --- Hit points, mana, stamina. HP and MP setters and adders leave a
  // dead unit alone; stamina ones do not. Each marks its fields when it
  // changed something. ---
  int64_t CurrentHP() const noexcept { return mCurrentHP.Value(); }
  void CurrentHP(int64_t value);
  int64_t MaxHP() const noexcept { return mCurrentHP.Max(); }
  // SetMaxHP(value, true).
  void MaxHP(int64_t value) { SetMaxHP(value, true); }
  // With `auto_update_hp` the hit points scale with the maximum.
  void SetMaxHP(int64_t value, bool auto_update_hp);
  // Sets the hit points also on a dead unit and always marks them.
  void SetCurrentHPWhitoutDead(int32_t value);
  int32_t CurrentMP() const noexcept { return mCurrentMP.Value(); }
  void CurrentMP(int32_t value);
  int32_t MaxMP() const noexcept { return mCurrentMP.Max(); }
  void MaxMP(int32_t value) { SetMaxMP(value, true); }
  void SetMaxMP(int32_t value, bool auto_update_mp);
  int32_t CurrentSP() const noexcept { return mCurrentSP.Value(); }
  void CurrentSP(int32_t value);
  int32_t MaxSP() const noexcept { return mCurrentSP.Max(); }
  void MaxSP(int32_t value) { SetMaxSP(value, true); }
  void SetMaxSP(int32_t value, bool auto_update_mp);
  // Current over maximum times 100, in single precision.
  float CurrentHP_Pct() const;
  float CurrentMP_Pct() const;
  // Negative amounts remove.
  void AddHP(int64_t hp);
  void AddMP(int32_t mp);
  void AddSP(int32_t st);
  // Heals `hp` as a hit from `sender` (may be null): ReduceHP(-hp, ...).
  void AddHP(int32_t hp, InstanceUnit* sender);
  // Heals `percent` of MaxHP, truncated toward zero.
  void AddHP_Pct(float percent, InstanceUnit* sender);
  // Damage without the rule hooks: removes `hp`, books it, queues the hit
  // (with `sendHit`; `hitMessage` may be null) and, when the unit died,
  // enters the dead state and reports the death. `attacker` may be null
  // (the unit itself counts as attacker). A dead unit ignores it.
  void ReduceHP(int64_t hp, InstanceUnit* attacker, bool sendHit,
                CommonLang::Ref<UnitHitEvent> hitMessage = nullptr);
  // Hit points below 1.
  bool IsDead() const noexcept { return mCurrentHP.Value() < 1; }
  int32_t DeadCount() const;
  // Zone pass time of the last death.
  int64_t LastDeadTimeMS() const noexcept { return mDeadTime; }
  // Dead bodies may be hit and this one's time has not run out.
  bool CanWhiplashDeadBody() const;

  // --- Money, speeds, game-defined fields ---
  int32_t CurrentMoney() const noexcept { return mMoney; }
  // Reports the change to the zone's got-money callback.
  void CurrentMoney(int32_t value);
  virtual float MoveSpeedSEC() const { return mCurrentMoveSpeedSEC; }
  // Speed = (add / 100 + 1) x the configured speed, at least 0.
  void AddMoveSpeedPct(float add);
  // Sets the configured speed (the base of AddMoveSpeedPct) and the
  // current speed; kinds with their own speed rule call it once made.
  void InitMoveSpeed(float speedSEC);
  // At least 0.
  void SetMoveSpeed(float speed);
  float SkillActionSpeedRate() const noexcept { return mSkillActionSpeedRate; }
  // At least 0; not sent to clients.
  void SetSkillActionSpeedRate(float rate) noexcept;
  float FastCastRate() const noexcept { return mFastCastRate; }
  void SetFastCastRate(float fcr);
  int32_t Dummy_0() const noexcept { return m_dummy_0; }
  int32_t Dummy_1() const noexcept { return m_dummy_1; }
  int32_t Dummy_2() const noexcept { return m_dummy_2; }
  int32_t Dummy_3() const noexcept { return m_dummy_3; }
  int32_t Dummy_4() const noexcept { return m_dummy_4; }
  int32_t Dummy_5() const noexcept { return m_dummy_5; }
  void Dummy_0(int32_t value);
  void Dummy_1(int32_t value);
  void Dummy_2(int32_t value);
  void Dummy_3(int32_t value);
  void Dummy_4(int32_t value);
  void Dummy_5(int32_t value);

  // --- Body and kind answers ---
  float Weight() const override;
  bool IntersectMap() const override { return mIntersectMap; }
  // Colliding, and only while visible.
  bool IntersectObj() const override;
  bool Moveable() const override;
  float BodyBlockSize() const override;
  float BodyHitSize() const override;
  float BodyHeight() const override;
  bool ClientVisible() const override { return true; }
  bool SyncPos() const override { return true; }
  virtual float GuardRange() const;
  virtual float GuardRangeLimit() const;
  virtual float LaunchSpellHeight() const;
  virtual float LaunchSpellRadius() const;
  virtual bool IsPlayer() const { return false; }
  virtual bool IsNature() const { return false; }
  // Enabled (not removed from the zone) and not dead.
  virtual bool IsActive() const { return Enable() && !IsDead(); }
  // Enabled.
  virtual bool IsAttackable() const { return Enable(); }
  virtual bool IsSkillControllableByServer() const { return true; }
  // Active, not stunned and not in the damage status.
  virtual bool IsControllable() const;
  bool IsAttackRangeIncludeBodySize() const noexcept { return mIsAttackRangeIncludeBodySize; }
  // The game-defined data of the sync record; may be null.
  const CommonLang::Ref<IUnitVisibleData>& VisibleInfo() const;
  void SetVisibleInfo(CommonLang::Ref<IUnitVisibleData> value);
  IUnitStatistic* Statistic() const noexcept { return mStatistic.get(); }
  void Statistic(CommonLang::Ref<IUnitStatistic> value) { mStatistic = std::move(value); }

  // --- Status and synchronisation ---
  UnitActionStatus CurrentActionStatus() const noexcept { return mCurrentActionMainState; }
  void SetActionStatus(UnitActionStatus st) noexcept { mCurrentActionMainState = st; }
  uint8_t CurrentActionSubstate() const noexcept { return mCurrentActionSubState; }
  void SetActionSubState(uint8_t substate) noexcept { mCurrentActionSubState = substate; }
  // Whether status or sub-state changed at the last position update.
  bool IsActionStatusChanged() const noexcept { return mIsActionStatusChanged; }
  void IsActionStatusChanged(bool value) noexcept { mIsActionStatusChanged = value; }

  // Marks fields (UnitFieldChangedEvent masks) to be sent at the end of
  // this tick.
  void syncFields(uint32_t mask);
  // Copies every field value into `sync`; the mask stays as it is.
  void GenSyncFields(UnitFieldChangedEvent& sync) const;
  // Hands `evt` to the zone for this unit (dropped while the unit is not
  // in the zone).
  void queueEvent(CommonLang::Ref<ObjectEvent> evt);
  CommonLang::Ref<SyncObjectInfo> GenSyncInfo(bool network) override;
  // Refreshes and returns the unit's one sync record; for the network
  // also its buffs and every field.
  const CommonLang::Ref<SyncUnitInfo>& GenSyncUnitInfo(bool network);
  // Also finds status changes; true when position, facing or status
  // changed.
  bool updatePos(InstanceZone& zone) override;
  // The zone's position batch asks this of every batched unit: fills
  // `ret` iff the status changed at the last position update.
  virtual bool GenSyncState(SyncPosEvent::UnitState& ret);
  SyncPosEvent::UnitState GetSyncState() const;
  // Queues the unit's one forced-position event with its status.
  void SendForceSync() override;

  // --- Lifecycle ---
  using InstanceZoneObject::onAdded;
  using InstanceZoneObject::onRemoved;
  using InstanceZoneObject::onUpdate;
  // Activation: at the first tick, or when the spawn state stops.
  void doActivated();
  // Binds the unit's own copy of the unit event template of that id (once
  // per id; an unknown id binds nothing) and starts its scripts.
  void BindUnitEvent(int32_t unit_event_id);
  // Regeneration by the template's recovery points; only kinds whose tick
  // asks for it regenerate.
  virtual void onUpdateRecover();

  // ==================================================================
  // Skills: the skill book and launching (instance_unit_skills.cpp; the
  // skill state in instance_unit_skills.h).

  // The skill book in the order skills were added.
  const std::vector<CommonLang::Ref<SkillState>>& SkillStatus() const;
  // The default skill's private template; null without one.
  CommonLang::Ref<SkillTemplate> DefaultSkill() const;
  const CommonLang::Ref<SkillState>& DefaultSkillState() const noexcept { return mDefaultSkill; }
  // A skill's private template; null when the id is not in the book.
  CommonLang::Ref<SkillTemplate> getSkill(int32_t skillID) const;
  CommonLang::Ref<SkillState> getSkillState(int32_t skillID) const;
  // Replaces the whole book from launch entries looked up in the zone's
  // templates; missing, refused and duplicate entries are skipped.
  virtual void InitSkills(const CommonLang::Ref<LaunchSkill>& baseSkill,
                          const std::vector<CommonLang::Ref<LaunchSkill>>& skills);
  // The same from templates; each gets a new auto-launch entry.
  void InitSkills(const CommonLang::Ref<SkillTemplate>& baseSkill,
                  const std::vector<CommonLang::Ref<SkillTemplate>>& skills);
  // Rebuilds the book from the unit's template when the rules allow it.
  void ResetSkills();
  // Null when refused, missing or already in the book. A previous default
  // stays as an ordinary skill.
  CommonLang::Ref<SkillState> AddSkill(CommonLang::Ref<SkillTemplate> st, bool is_default);
  // The removed state, or null; a running execution of it runs on.
  CommonLang::Ref<SkillState> RemoveSkill(int32_t skillTemplateID);
  // Asks every OnTryAddSkill handler (each may replace `sk`); true when all
  // agree or there is none.
  bool DoTryAddSkill(CommonLang::Ref<SkillTemplate>& sk);
  // Appends the launch entries of the skills whose ids are in `keeps`, in
  // book order.
  void getKeepSkills(const std::vector<int32_t>& keeps,
                     std::vector<CommonLang::Ref<LaunchSkill>>& ret) const;
  void SetSkillActive(int32_t skillTemplateID, bool active, bool pause_on_deactive);
  void SetSkillActive(int32_t skillTemplateID, SkillActiveState state);
  // Cool-down operations: each sends one PlayerCDEvent; the single-skill
  // forms do nothing for an id not in the book, the all forms send even for
  // an empty book.
  void ClearSkillCD(int32_t skillTemplateID);
  void ClearAllSkillCD();
  void DecreaseSkillCD(int32_t skillTemplateID, int32_t updateTimeMS);
  void DecreaseAllSkillCD(int32_t updateTimeMS);
  void DecreaseSkillCD_Pct(int32_t skillTemplateID, float percent);
  void DecreaseAllSkillCD_Pct(float percent);
  void SetSkillPassTime(int32_t skillID, int32_t passTimeMS);
  void StartSkillCD(int32_t skillID, int32_t totalTimeMS);
  // Launches with every check; null when refused (a refusal changes
  // nothing, except switching off a running manually-cancelable skill and
  // the zone's launch callback before a refused state change).
  CommonLang::Ref<StateSkill> launchSkill(int32_t skillID, const LaunchSkillParam& param);
  CommonLang::Ref<StateSkill> launchSkill(SkillState* ss, const LaunchSkillParam& param);
  CommonLang::Ref<StateSkill> launchDefaultSkill(const LaunchSkillParam& param);
  // Random choosers: one draw over the added templates, even for an empty
  // book (unless refused before the draw).
  virtual CommonLang::Ref<StateSkill> launchRandomSkill(SkillTemplate::CastTarget expectTarget,
                                                        const LaunchSkillParam& param);
  virtual CommonLang::Ref<StateSkill> launchRandomSkillForAll(const LaunchSkillParam& param);
  virtual bool tryLaunchRandomSkillAndCancelCurrentSkill(InstanceUnit* target,
                                                         bool autoFocusNearTarget);
  // Picks a ready skill and an attackable unit within the guard range and
  // starts following it; `range` is not used. True once a pair was found.
  virtual bool tryFollowAndLaunchRandomSkillToTargetInRange(float range, bool skill_auto_launchable);
  virtual SkillState* getRandomLaunchableExpectSkill(SkillTemplate::CastTarget expectTarget);
  virtual SkillState* getRandomLaunchableExpectSkill(InstanceUnit* target,
                                                     SkillTemplate::CastTarget expectTarget,
                                                     Helper::AttackReason reason, bool checkRange);
  virtual SkillState* getRandomLaunchableSkill();
  // The last-added ready skill of that kind (costs not checked).
  SkillState* getAvailableSkill(SkillTemplate::CastTarget expect) const;
  float GetSkillAttackRange(const SkillTemplate& skill) const;
  // Whether `unit`'s hit body touches the skill's fan in front of the unit.
  bool IsTargetInSkillRange(const SkillTemplate& skill, const InstanceUnit& unit) const;
  // The units whose hit bodies touch the skill's circle and that the skill
  // may affect, appended to `list`.
  void getSkillAttackableTargets(SkillTemplate& skill, CommonLang::List<InstanceUnit*>& list,
                                 Helper::AttackReason reason);
  CommonLang::Ref<CommonLang::List<InstanceUnit*>> getSkillAttackableTargets(
      SkillTemplate& skill, Helper::AttackReason reason);
  // One target to aim at: the first in the fan (no turn), else the first
  // in the front half disc, else the nearest (a turn). `directionChange` is
  // left alone when there is no target.
  InstanceUnit* getSkillAttackableFirstTarget(SkillTemplate& skill, Helper::AttackReason reason,
                                              bool& directionChange);
  // The distance to keep when closing in on a target (unchanged here).
  virtual float MoveToTargetMinIntervalDistance(float distance);
  // Launches begun so far; 0 for an id never launched. Never reset.
  int32_t LaunchSkillCount(int32_t skillTemplateID) const;
  void AddLaunchCount(int32_t skillTemplateID);
  // Pays the skill's HP and MP costs when its launch begins.
  virtual void overLaunchSkill(SkillState& ss, StateSkill& state);
  // A skill execution stopped: the rules' SkillStop.
  virtual void StopSkill(SkillState& ss);
  // The spell a key frame launches; the rules may substitute it.
  virtual CommonLang::Ref<LaunchSpell> OnReadyLaunchSpell(CommonLang::Ref<LaunchSpell> launchSpell);
  // The launch callback of a skill execution, run when its launch begins
  // (after any chant): count, costs, OnLaunchSkill.
  void onSkillLaunchBegin(SkillState& ss, StateSkill& state);
  // Snapshots for clients.
  CommonLang::Ref<PlayerSkillChangedEvent> GetSkillEvent() const;
  CommonLang::Ref<CommonLang::Array<ClientStruct::UnitSkillStatus>> GetCurrentSkillStatus() const;
  // Whether the book is empty.
  bool IsNoneSkill() const;
  // Passes the rate to every skill state.
  void ChangeSkillActionSpeedRate(float rate);

  // ==================================================================
  // Damage, cure, death and rebirth (instance_unit_damage.cpp).

  // One hit on this unit through the rules' OnHit: damage (positive) or
  // cure (negative), its events, statistics and callbacks, death, damage
  // state and the attack's buff and spell. Returns true iff the caller may
  // give `source` back to its pool (false: a damage state holds it).
  // REQUIRES: `attacker` and `source` are held by Refs.
  virtual bool doHitAttack(InstanceUnit& attacker, Formula::AttackSource& source);
  // The attack's buff (sent by `attacker`) and follow-up spell.
  void doHitAttackEndEffect(InstanceUnit& attacker, Formula::AttackSource& source);
  // Plain damage without attack: no hooks, no damage callback, no damage
  // state. `attacker` may be null (the unit counts as its own attacker).
  virtual void DoHitDamage(InstanceUnit* attacker, int64_t damageValue);
  // Damage with an attack but without the hit computation.
  virtual void DoHitDamage(InstanceUnit& attacker, Formula::AttackSource& source, int64_t damageValue);
  // A buff's energy: EnergyValue, or (when 0) MaxMP x EnergyPercent / 100
  // written back into `energyProp` for every later use.
  virtual void DoBuffEnergy(InstanceUnit* attacker, EnergyProp& energyProp);
  // Takes all hit points through ReduceHP. `killer` and `hitMessage` may
  // be null.
  virtual void kill(InstanceUnit* killer, bool sendHit, UnitHitEvent* hitMessage);
  // Death clean-up (the zone's death callback): the kill is booked, the
  // body stops blocking, buffs end with "code", cool-downs and the AI are
  // reset. `attacker` may be null (the unit itself).
  virtual void doDead(InstanceUnit* attacker);
  // Rolls the drop table with the zone's random source and adds the drops
  // for `force` around the unit.
  virtual void deadDropItems(uint8_t force);
  // Restores the unit: HP to `max_hp` and MP to `max_mp` (0: the
  // maximum), collision from the template, the rebirth callback and event.
  void doRebirth(int64_t max_hp, int32_t max_mp);

  // ==================================================================
  // Buffs (instance_unit_buffs.cpp; the buff state in
  // instance_unit_buffs.h).

  // The one place buffs are added: the rules' add hook (which may refuse
  // or replace the template), a life time unless `equip`, the category
  // exclusion; then the state is held and started. `sender` and
  // `launchSkill` may be null (a null sender is the unit itself).
  bool addBuff(CommonLang::Ref<BuffTemplate> buff, InstanceUnit* sender, LaunchSkill* launchSkill,
               bool equip, uint8_t overlayLevel);
  // After the record's chance draw on the zone's random source and the
  // template lookup; false when either fails.
  bool addBuff(LaunchBuff& buff, InstanceUnit* sender, bool equip);
  bool AddBuff(LaunchBuff& launchBuff, InstanceUnit* sender, LaunchSkill* launchSkill, bool equip);
  // Template lookup only, no chance draw.
  bool addBuff(int32_t buffTemplateID, InstanceUnit* sender, bool equip);
  // With the unit itself as sender.
  bool AddBuff(int32_t buffID);
  bool AddBuff(int32_t buffID, InstanceUnit* sender);
  // Ends every state of the template, equipment and passive ones included.
  void removeBuff(int32_t buffID, const CommonLang::Str& result);
  void removeBuffBySender(int32_t buffID, uint32_t senderUnitID, const CommonLang::Str& result);
  // Ends every buff that is neither passive nor equipment with `result`.
  void clearBuffs(const CommonLang::Str& result);
  // True when a buff of category `catgory` may be added: a held buff of
  // another template in that category with a higher priority refuses it;
  // otherwise every held buff of another template in the category ends
  // ("catgory_exclusive"). Category 0 excludes nothing.
  bool removeBuffByCatgory(int32_t buffID, int32_t catgory, int32_t priority);
  // The newest state of the template; null when none.
  BuffState* GetBuffByID(int32_t buffTemplateID) const;
  BuffState* GetBuffByIDAndSender(int32_t buffTemplateID, uint32_t senderUnitID) const;
  bool has_buff(int32_t templateID) const { return GetBuffByID(templateID) != nullptr; }
  void GetAllBuffStatus(std::vector<CommonLang::Ref<BuffState>>& ret) const;
  // The first running state that changes the unit's skills; null when none.
  BuffState* GetChangeSkillBuff() const;
  bool IsBuffChangeSkills() const { return GetChangeSkillBuff() != nullptr; }
  // The buffs clients see; an empty array while there are none.
  CommonLang::Ref<CommonLang::Array<ClientStruct::UnitBuffStatus>> GetCurrentBuffStatus() const;
  // Hands a new buff to the zone's got-buff callback.
  void doGotBuff(BuffState& buff);

  // ==================================================================
  // Unit triggers (instance_unit_triggers.cpp; the trigger state and the
  // event link in instance_unit_triggers.h). The list keeps the order of
  // adding and holds at most one state per trigger template id.

  // Each add appends a state unless the unit already has a trigger of
  // that id; the answer is always false. By id: on the zone's shared
  // template, when the templates hold it.
  bool addTrigger(int32_t triggerID);
  // On a private copy of the zone's template, remembering the record's
  // skill and buff; the record's Active flag is not read. Null adds nothing.
  bool addTrigger(const CommonLang::Ref<LaunchTrigger>& launchTrigger);
  // On `trigger` itself. Null adds nothing.
  bool addTrigger(const CommonLang::Ref<UnitTriggerTemplate>& trigger);
  // addTrigger by the id of each record, in order; null adds nothing.
  void addTriggers(const CommonLang::Ref<CommonLang::List<CommonLang::Ref<LaunchTrigger>>>& triggers);
  bool containsTrigger(int32_t tgID) const;
  // Null when the unit has no trigger of that id.
  CommonLang::Ref<TriggerState> findTrigger(int32_t tgID) const;
  void removeTrigger(int32_t tgID);
  // Fires the trigger at `target` (may be null) when it is ready; false
  // when the unit has no such trigger or it is not ready.
  bool startTrigger(int32_t tgID, InstanceUnit* target);
  void clearTriggers();
  // The event passes: each walks the list as it was when the pass began
  // and fires every trigger of that event kind whose test passes, at the
  // attacker, at the attacked unit, or (update) at `target` with value 0.
  // `attacker`, `target` and `source` may be null.
  void TryStartDamageTriggers(InstanceUnit* attacker, Formula::AttackSource* source, int64_t hp);
  void TryStartAttackTriggers(InstanceUnit* target, Formula::AttackSource* source, int64_t hp);
  void TryStartUnitUpdateTriggers(InstanceUnit* target);
  // The rules' OnUpdateTriggerSkill with the zone's last interval.
  void updateTriggers();
  // Script accessor: addTrigger by id.
  void add_trigger(int32_t triggerID);

  // ==================================================================
  // Inventory and items (instance_unit_inventory.cpp; the slot in
  // instance_unit_inventory.h). Indexes are slot indexes, counts are item
  // numbers. Refusals are quiet: a null item, a count below 1, an index
  // outside the slots or a missing template gives 0 and changes nothing.

  // The slots in index order; made with the unit, never changes length.
  const std::vector<CommonLang::Ref<InventorySlot>>& InventorySlots() const noexcept {
    return mInventorySlots;
  }
  // Adds up to `count` of `item` within the item's limits (one copy of a
  // non-duplicate item, the holding limit): first onto the stacks of the
  // item, then into empty slots, in index order. Returns the number added.
  int32_t AddItemToEmptyInventory(const CommonLang::Ref<ItemTemplate>& item, int32_t count);
  // The same limits, then slot `index` alone.
  int32_t AddItemToInventory(const CommonLang::Ref<ItemTemplate>& item, int32_t index,
                             int32_t count);
  int32_t AddItemToInventory(int32_t itemTemplateID, int32_t index, int32_t count);
  // Items of that template over all slots.
  int32_t GetItemCountInInventory(int32_t itemTemplateID) const;
  bool ContainsItemInInventory(int32_t itemTemplateID) const;
  // Uses up to `count` items of one slot (by type: the lowest slot that
  // holds the template); see UseItemInternal.
  int32_t UseInventoryItem(int32_t index, int32_t count);
  int32_t UseInventoryItemByType(int32_t itemTemplateID, int32_t count);
  // An item without a use time is used at once, one by one, stopping at
  // the first refused use; returns the number used. A timed item starts a
  // pick of the unit itself and returns the number it will use when the
  // pick completes (0 when the pick was not accepted); an interrupted pick
  // uses nothing.
  int32_t UseItemInternal(InventorySlot& slot, int32_t count);
  // Each returns the number of items taken out.
  int32_t DropInventoryItemByIndex(int32_t index, int32_t count);
  // Drops from the slots holding the template, in index order, until
  // `count` are dropped.
  int32_t DropInventoryItemByType(int32_t itemTemplateID, int32_t count);
  int32_t ClearInventoryItemByIndex(int32_t index);
  int32_t ClearInventoryItemByType(int32_t itemTemplateID);
  // One record per slot in index order (template id 0 for an empty slot).
  CommonLang::Ref<CommonLang::Array<ClientStruct::UnitItemStatus>> GetCurrentItemStatus() const;

  // Whether the unit may use `item` now: the rules' TryUseItem, and no
  // running cool-down of an item that has one. `item_creater` may be null.
  bool tryUseItem(ItemTemplate& item, InstanceUnit* item_creater);
  bool IsItemCoolDown(int32_t itemTemplateID) const;
  // Starts (or restarts) the item's cool-down, when it has one.
  void beginUseItem(ItemTemplate& item);
  // UseItem on the template of that id; false when it is missing.
  bool UseItem(int32_t itemTemplateID, InstanceUnit* item_creater);

  // Taking an item object: money, a use at once or one item into the
  // inventory. False when the unit does not see the item or cannot take
  // it; `removeItem` then is false, else the template's
  // RemoveOnFinishPick.
  virtual bool tryGotItem(InstanceItem& item, bool& removeItem);
  // tryGotItem; on success the zone's got-item callback and the item's
  // got effect on the unit.
  virtual bool doGotInstanceItem(InstanceItem& item, bool& removeItem);

  // ==================================================================
  // States (instance_unit_states.cpp; the state classes are in
  // instance_unit_states.h).

  State* CurrentState() const noexcept { return current_state.get(); }
  State* NextState() const noexcept { return next_state.get(); }
  bool IsStateDead() const;
  bool changeState(CommonLang::Ref<State> s);
  void queueState(CommonLang::Ref<State> s);
  void queueCurrentState(CommonLang::Ref<State> s);
  void resetAI();
  virtual void doSomething();
  bool startIdle();
  bool startMoveTo(float x, float y);
  // Requests a pick of the unit itself; returns the state, accepted or not.
  CommonLang::Ref<StatePickObject> startPickProgressSelf(int32_t timeMS, OnPickDone done,
                                                         const CommonLang::Str& status);
  CommonLang::Ref<StatePickObject> startPickProgressObject(InstanceZoneObject& item, int32_t timeMS,
                                                           OnPickDone done,
                                                           const CommonLang::Str& status);
  // False unless the unit is dead.
  bool startRebirth(int64_t max_hp, int32_t max_mp);
  // Steps back to keep the skill's keep range from `target`; the move's
  // end action is `onEndAction` (may be empty). Two draws from RandomN.
  bool startAdjustLaunchSkill(const SkillTemplate& expect_skill, const InstanceUnit& target,
                              std::function<bool(StateMove&)> onEndAction);
  bool startEscape(int32_t timeMS, float distance);
  // Only when the template lets the unit turn.
  void faceTo(float direction) override;
  void faceTo(float x, float y) override;
  // Puts the unit at (x, y) without a terrain test and forces a position
  // sync.
  void transport(float x, float y);
  // Whether this unit may pick `unit`: visible to it and every TryPickUnit
  // handler agrees (all are asked).
  bool tryPickObject(InstanceUnit& unit);
  void PickUnit(InstanceUnit& pickable);
  // The effective attack range of a skill range (body size added when the
  // settings say so).
  virtual float GetSkillAttackRange(float range) const;

  // ==================================================================
  // AI movement (instance_unit_ai_states.cpp).

  // Follows `obj` (a StateFollowObject); whether the change was accepted.
  // REQUIRES: `obj` is held by a Ref.
  bool startFollowTo(InstanceZoneObject& obj);

  // ==================================================================
  // Events, hooks, variables and accessors (instance_unit_events.cpp,
  // instance_unit_accessors.cpp).

  // The unit's events: Add appends a handler and returns its token,
  // Remove takes that one out. Handlers run in the order they were added,
  // synchronously; an exception of a handler reaches the raiser's caller.
  HandlerList<UpdateHandler>& OnUpdate() { return events().mOnUpdate; }
  HandlerList<HandleActionHandler>& OnHandleAction() { return events().mOnHandleObjectAction; }
  HandlerList<AddedHandler>& OnAdded() { return events().mOnAdded; }
  HandlerList<RemovedHandler>& OnRemoved() { return events().mOnRemoved; }
  HandlerList<ActivatedHandler>& OnActivated() { return events().mOnActivated; }
  HandlerList<DeadHandler>& OnDead() { return events().mOnDead; }
  HandlerList<DamageHandler>& OnDamage() { return events().mOnDamage; }
  HandlerList<AttackHandler>& OnAttack() { return events().mOnAttack; }
  HandlerList<RebirthHandler>& OnRebirth() { return events().mOnRebirth; }
  HandlerList<GotInstanceItemHandler>& OnGotInstanceItem() { return events().mOnGotInstanceItem; }
  HandlerList<GotInventoryItemHandler>& OnGotInventoryItem() {
    return events().mOnGotInventoryItem;
  }
  HandlerList<LostInventoryItemHandler>& OnLostInventoryItem() {
    return events().mOnLostInventoryItem;
  }
  HandlerList<UseItemHandler>& OnUseItem() { return events().mOnUseItem; }
  HandlerList<GotBuffHandler>& OnGotBuff() { return events().mOnGotBuff; }
  HandlerList<StateChangedHandler>& OnStateChanged() { return events().mOnStateChanged; }
  HandlerList<SkillChangedHandler>& OnSkillChanged() { return events().mOnSkillChanged; }
  HandlerList<OnLaunchSkillHandler>& OnLaunchSkill() { return events().mOnLaunchSkill; }
  HandlerList<PickUnitHandler>& OnPickUnit() { return events().mOnPickUnit; }
  HandlerList<TryPickUnitHandler>& TryPickUnit() { return events().mOnTryPickUnit; }
  HandlerList<TryAddSkill>& OnTryAddSkill() { return events().mOnTryAddSkill; }
  HandlerList<SkillAdded>& OnSkillAdded() { return events().mOnSkillAdded; }
  HandlerList<SkillRemoved>& OnSkillRemoved() { return events().mOnSkillRemoved; }
  // Drops the object's own handlers, then empties all the unit's events.
  void clearEvents() override;

  // The zone's callbacks call these after recording the unit; each raises
  // the unit's event of that name (the zone is not passed on).
  void callback_onActivated(InstanceZone& zone);
  void callback_onAttack(InstanceZone& zone, InstanceUnit* target, int64_t reduceHP,
                         Formula::AttackSource* source);
  void callback_onDamage(InstanceZone& zone, InstanceUnit* attacker, int64_t reduceHP,
                         Formula::AttackSource* source);
  void callback_onDead(InstanceZone& zone, InstanceUnit* attacker);
  void callback_onRebirth(InstanceZone& zone);
  void callback_onGotInstanceItem(InstanceZone& zone, InstanceItem& item);
  void callback_onGotInventoryItem(InstanceZone& zone, ItemTemplate& item);
  void callback_onLostInventoryItem(InstanceZone& zone, ItemTemplate& item);
  void callback_onUseItem(InstanceZone& zone, ItemTemplate& item, InstanceUnit* item_creater);
  void callback_onGotBuff(InstanceZone& zone, BuffState& buff);
  // The zone hands each client action addressed to this unit here: the
  // onAction hook, then OnHandleAction.
  void doAction(ObjectAction& act);
  // The zone has added a spell this unit launched.
  virtual void onLaunchSpell(InstanceSpell& spell);
  // Asks the zone to remove the object with this unit's id.
  void removeFromParent();

  // Per-unit variables. A variable is made by its first set (with that
  // set's sync flag, which it keeps) and never removed. A change goes to
  // clients when ALWAYS_SYNC_ENVIRONMENT_VAR is on, or when the variable
  // is synchronised and `value` is not the value stored now
  // (EnvironmentVar::IsSameValue); a new variable goes when either switch
  // is on. Nothing for a null or empty `key`.
  void SetEnvironmentVar(const CommonLang::Str& key, CommonLang::Dyn value, bool syncToClient);
  // Appends every variable to `list`, in the map's order; returns the
  // number of variables.
  int32_t ListEnvironmentVars(CommonLang::List<CommonLang::Ref<EnvironmentVar>>& list) const;
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<EnvironmentVar>>> ListEnvironmentVars() const;
  // One new record per variable, in the map's order.
  CommonLang::Ref<CommonLang::Array<CommonLang::Ref<ClientStruct::ZoneEnvironmentVar>>>
  GetCurrentUnitVars() const;
  // The variable's value as a T; T's default for a null or empty `key` or
  // a name without a variable. Throws InvalidCastException when the value
  // is not a T (a null value is one only for texts and objects).
  template <class T>
  T GetEnvironmentVarAs(const CommonLang::Str& key) const {
    const CommonLang::Dyn* value = FindEnvironmentVarValue(key);
    if (value == nullptr) return T{};
    return CommonLang::DynCast<T>(*value);
  }

  // Uses `item` on this unit on behalf of `item_creater` (this unit when
  // null): effect, spell, summon and buffs of the item, the rules' hook,
  // the use event and the zone's use-item callback. False, doing nothing,
  // when the unit may not use it or `item` is null.
  bool UseItem(const CommonLang::Ref<ItemTemplate>& item, InstanceUnit* item_creater);

  // The flat accessors scripts and the battle rules call; each maps to the
  // member named.
  const CommonLang::Str& get_name() const noexcept { return mName; }
  uint8_t get_force() const noexcept { return mForce; }
  int32_t get_level() const noexcept { return mLevel; }
  bool is_dead() const noexcept { return IsDead(); }
  bool is_enable() const noexcept { return Enable(); }
  bool is_paused() const { return IsPaused(); }
  bool is_none_block() const { return IsNoneBlock(); }
  uint32_t get_id() const noexcept { return ID(); }
  const CommonLang::Ref<UnitInfo>& get_info() const noexcept { return mInfo; }
  const CommonLang::Ref<CommonLang::Random>& get_random() const noexcept { return RandomN(); }
  float get_x() const { return X(); }
  float get_y() const { return Y(); }
  float get_direction() const { return Direction(); }
  // Turns only a turnable unit; returns `d` either way.
  float set_direction(float d);
  const CommonLang::Str& get_unit_tag() const noexcept { return UnitTag(); }
  CommonLang::Str set_unit_tag(const CommonLang::Str& str);
  int64_t get_max_hp() const noexcept { return MaxHP(); }
  int64_t set_max_hp(int64_t max);
  int32_t get_max_mp() const noexcept { return MaxMP(); }
  int32_t set_max_mp(int32_t mp);
  int64_t get_current_hp() const noexcept { return CurrentHP(); }
  int64_t set_current_hp(int64_t hp);
  int32_t get_current_mp() const noexcept { return CurrentMP(); }
  int32_t set_current_mp(int32_t mp);
  int32_t get_current_sp() const noexcept { return CurrentSP(); }
  int32_t set_current_sp(int32_t sp);
  int32_t set_level(int32_t lv);
  bool is_none_skill() const { return IsNoneSkill(); }
  void add_mp(int32_t mp) { AddMP(mp); }
  // Heals `hp` as a hit from the unit itself (a negative amount damages
  // and may kill).
  void add_hp(int32_t hp);
  void add_sp(int32_t sp) { AddSP(sp); }
  void add_speed_pct(float add) { AddMoveSpeedPct(add); }
  // Through the buff placeholders above.
  void add_buff(int32_t buffID);
  void clear_buff();
  // The item of that template id, when the templates have it.
  void use_item(int32_t itemTemplateID);
  void pause(bool pause);
  bool is_attribute(const CommonLang::Str& key) const { return IsAttribute(key); }
  void set_attribute(const CommonLang::Str& key, CommonLang::Dyn value);
  CommonLang::Dyn get_attribute(const CommonLang::Str& key) const { return GetAttribute(key); }

  // ==================================================================
  // Status periods and time lines (instance_unit_time_lines.cpp).

  // Each status holds while its line has at least one period; a handle
  // only takes its own period off again. Line numbers: 0 no-block, 1 stun,
  // 2 invisible, 3 invincible, 4 silent, then registered lines. A number
  // outside the group throws IndexOutOfRangeException.

  // Appends a new empty line; `index` receives its number.
  const CommonLang::Ref<CommonLang::MultiTimeLine>& RegistMultiTimeLine(int32_t& index);
  CommonLang::MultiTimeLine& GetTimeLine(int32_t index) const;
  // Whether the line holds a period.
  bool IsTimeLineEnable(int32_t index) const;
  // The line's number, -1 when it is not one of this unit's (or null).
  int32_t GetTimeLineIndex(const CommonLang::MultiTimeLine* timeline) const;
  CommonLang::TimeExpireHandle AddTimeLineTask(int32_t index, int32_t timeMS);
  // Whether the period was on that line; a handle of another line, or one
  // whose period ran out, touches nothing.
  bool RemoveTimeLineTask(int32_t index, const CommonLang::TimeExpireHandle& task);
  // Advances every line, highest number first, and queues the sync
  // record when a line switched on or off (or the number of lines changed).
  void UpdateTimeLines(int32_t intervalMS);

  CommonLang::TimeExpireHandle SetNoneBlockTimeMS(int32_t timeMS);
  bool RemoveNoneBlock(const CommonLang::TimeExpireHandle& task);
  void ClearNoneBlock();
  // Also requests a stun state unless the unit is in its dead state.
  CommonLang::TimeExpireHandle SetStunTimeMS(int32_t timeMS);
  bool RemoveStun(const CommonLang::TimeExpireHandle& task);
  void ClearStun();
  CommonLang::TimeExpireHandle SetInvisibleTimeMS(int32_t timeMS);
  bool RemoveInvisible(const CommonLang::TimeExpireHandle& task);
  void ClearInvisible();
  CommonLang::TimeExpireHandle SetInvincibleTimeMS(int32_t timeMS);
  bool RemoveInvincible(const CommonLang::TimeExpireHandle& task);
  void ClearInvincible();
  CommonLang::TimeExpireHandle SetSilentTimeMS(int32_t timeMS);
  bool RemoveSilent(const CommonLang::TimeExpireHandle& task);
  void ClearSilent();

  // True while the invisible line is empty.
  virtual bool IsVisible() const;
  virtual bool IsInvincible() const;
  virtual bool IsNoneBlock() const;
  virtual bool IsStun() const;
  virtual bool IsSilent() const;

  // ==================================================================
  // Knock-back and flight (instance_unit_physical.cpp).

  // A hold on one use of a pooled hit move: it stops reaching the move once
  // the move went back to its pool, so it never acts on a successor.
  using HitMoveHandle = CommonLang::PoolHandle<HitMoveSpeed>;

  // Makes a new flight the current one (a previous one is dropped).
  // `launcher` may be null; the base version ignores it.
  virtual CommonLang::Ref<FallingDown> StartFly(CommonLang::Object* launcher, float speedZ,
                                                float gravity, float zlimit);
  // Stops and releases the current hit move, then takes a new one from the
  // pool and makes it current. `moveSpeedAcc` is in percent. `launcher`
  // may be null; the base version ignores it.
  virtual HitMoveHandle StartHitMove(CommonLang::Object* launcher, float direction,
                                     float rotateSpeedSEC, int32_t expectlTimeMS,
                                     float moveSpeedSEC, float moveSpeedAdd, float moveSpeedAcc,
                                     bool isNoneTouch);
  // The current flight or hit move; null when there is none.
  FallingDown* CurrentFallingDown() const noexcept { return mCurrentFallingDown.get(); }
  HitMoveSpeed* CurrentHitMove() const noexcept { return mCurrentStartMove.Get(); }
  // A flight is held and has not landed.
  bool IsFallingDown() const;
  // A hit move is held and has not ended.
  bool IsPhysicalMove() const;
  // The current state is the damage state and it reports a fall.
  bool IsDamageFallingDown() const;

 protected:
  // ==================================================================
  // Unit core.

  // Keeps a clone of `info`; throws ArgumentNullException without one. A
  // null or empty name becomes the empty text.
  InstanceUnit(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
               const CommonLang::Str& name, uint8_t force, int32_t level,
               bool is_static_block = false);

  void onUpdate() override;
  void onAdded() override;
  void onRemoved() override;
  void Disposing() override;

  // A new UnitStatistic of this unit.
  virtual CommonLang::Ref<IUnitStatistic> CreateUnitStatistic();
  // The kind's own init, last in the init step (the companion exists).
  virtual void onCreated() {}
  // First tick: every field marked, then the spawn or idle state.
  void onInit();
  // Queues the tick's field event, if any.
  void updateSyncFields();
  // Queues the skill activity snapshot when it changed.
  void updateSyncSkillActives();
  // The unit's own template copy, never null.
  const UnitInfo& Template() const noexcept;

  // First what every tick reads of every unit (its template, life, side),
  // in the lines right after the object's own.
  CommonLang::Ref<UnitInfo> mInfo;
  Helper::RangeLongValue mCurrentHP{0, 0, 0};
  uint8_t mForce;
  // The template's IsTurnable, read once: a turn asked for in a tick then
  // needs no read of the template (a cache miss in a large zone).
  bool mIsTurnable = true;
  bool is_init = false;
  UnitActionStatus mCurrentActionMainState = UnitActionStatus::Idle;
  uint8_t mCurrentActionSubState = 0;
  UnitActionStatus mLastActionStatus = UnitActionStatus::Pause;
  uint8_t mLastActionSubstate = 0;
  bool mIsActionStatusChanged = false;
  bool mSyncSkillActivesChanged = false;
  CommonLang::Ref<SyncUnitInfo> mSyncInfo;
  CommonLang::Ref<UnitFieldChangedEvent> mSyncFields;
  int32_t m_dummy_0 = 0;
  int32_t m_dummy_1 = 0;
  int32_t m_dummy_2 = 0;
  int32_t m_dummy_3 = 0;
  int32_t m_dummy_4 = 0;
  int32_t m_dummy_5 = 0;
  CommonLang::Ref<IUnitStatistic> mStatistic;
  Formula::IFormula* mFormula = nullptr;
  CommonLang::Ref<IVirtualUnit> mUnitVirtual;
  CommonLang::Str mName;
  int32_t mLevel;
  int32_t mMoney = 0;
  bool mIsAttackRangeIncludeBodySize = false;
  Helper::RangeIntValue mCurrentMP{0, 0, 0};
  Helper::RangeIntValue mCurrentSP{0, 0, 0};
  float mCurrentMoveSpeedSEC = 0.0f;
  // The speed percentage changes apply to; the battle rules set it with
  // the current speed.
  float mConfigMoveSpeedSEC = 0.0f;
  float mSkillActionSpeedRate = 0.0f;
  float mFastCastRate = 0.0f;
  bool mIntersectMap = false;
  bool mIntersectObj = false;
  int64_t mDeadTime = 0;
  CommonLang::Ref<CommonLang::TimeInterval<int32_t>> mRecoveryTime;
  // Bound unit event scripts by unit event template id.
  std::map<int32_t, CommonLang::Ref<UnitEventTriggerCollection>> mBindEvents;
  // Hides the base's position-only event: a unit's carries its status.
  CommonLang::Ref<UnitForceSyncPosEvent> mForceSync;

  // ==================================================================
  // States.

  // The state step of the tick.
  void updateState();
  // Disposes the current, the next and the queued states (dropping their
  // handlers, which may hold the unit) and clears the slots; for the
  // unit's disposal.
  void disposeStates();

  CommonLang::Ref<State> current_state;
  CommonLang::Ref<State> next_state;
  std::deque<CommonLang::Ref<State>> next_state_queue;
  // While the current state steps, the state machine keeps it alive
  // without a reference of its own (taken and dropped every tick of every
  // unit, that costs an atomic pair beside other battles' threads): a
  // disposal or a change meanwhile parks it here until the step returns.
  bool mStateStepping = false;
  std::vector<CommonLang::Ref<State>> mSteppedStates;

  // ==================================================================
  // Events, hooks, variables and accessors.

  // Hooks with their defaults, for the unit kinds and the battle rules.
  // Interprets a client action (nothing).
  virtual void onAction(ObjectAction& act);
  // May replace the state about to be stored as next (keeps it).
  virtual void onNewStateBeginChange(State* old_state, CommonLang::Ref<State>& new_state);
  // The new state has started (nothing).
  virtual void onStateChanged(State* old_state, State* state);
  // Offered to the battle rules; the engine never calls these two.
  // Return `damageValue`.
  virtual int32_t onAttackedUnit(InstanceUnit& attacker, InstanceUnit& hitter,
                                 Formula::AttackSource* source, int32_t damageValue);
  virtual int64_t beAttackedUnit(InstanceUnit& attacker, InstanceUnit& hitter,
                                 Formula::AttackSource* source, int64_t damageValue);
  // On the attacker, before a cure is applied; the answer replaces
  // `reduceHP` (kept).
  virtual int64_t onCuredUnit(InstanceUnit& attacker, InstanceUnit& hitter,
                              Formula::AttackSource* source, int64_t reduceHP);
  // A damaging hit has been applied (nothing).
  virtual void onDamaged(InstanceUnit* attacker, Formula::AttackSource* source, int64_t reduceHP);
  // Whether a damaging hit may put the unit into its damage state (true).
  virtual bool onTryToStageDamage(InstanceUnit* attacker, Formula::AttackSource* source);
  // A cure has been applied (nothing).
  virtual void beCured(InstanceUnit* attacker, Formula::AttackSource* source, int64_t reduceHP);
  // The death blow, before the zone hears of it (nothing).
  virtual void onDead(InstanceUnit* killer, Formula::AttackSource* attackSource);
  virtual void onBuffEnergy(int32_t energyValue);
  // Never called by the engine.
  virtual void onAppendBuff();
  virtual void onMissAttack(InstanceUnit* attacker, Formula::AttackSource* source);
  // The AI was reset: doSomething.
  virtual void onResetAI();

  // The stored value of the variable `key`, or null when there is none.
  const CommonLang::Dyn* FindEnvironmentVarValue(const CommonLang::Str& key) const;

  // Raisers the unit core, states and skills call; each calls its event
  // with the unit first.
  void raiseUpdate();
  void raiseAdded();
  void raiseRemoved();
  void raiseStateChanged(State* old_state, State* new_state);
  void raiseSkillChanged(SkillState* baseSkill, const std::vector<SkillState*>& skills);
  void raiseLaunchSkill(SkillState& skill);
  void raisePickUnit(InstanceUnit& pickable);
  // Asks every handler, even after a no; true when all say yes (or none).
  bool raiseTryPickUnit(InstanceUnit& picking);
  bool raiseTryAddSkill(SkillTemplate& sk);
  void raiseSkillAdded(SkillState& sk);
  void raiseSkillRemoved(SkillState& sk);

  // The unit's events, made at the first subscription: 22 empty lists were
  // half a kilobyte of every unit, between the fields its tick reads.
  struct Events {
    HandlerList<UpdateHandler> mOnUpdate;
    HandlerList<HandleActionHandler> mOnHandleObjectAction;
    HandlerList<AddedHandler> mOnAdded;
    HandlerList<RemovedHandler> mOnRemoved;
    HandlerList<ActivatedHandler> mOnActivated;
    HandlerList<DeadHandler> mOnDead;
    HandlerList<DamageHandler> mOnDamage;
    HandlerList<AttackHandler> mOnAttack;
    HandlerList<RebirthHandler> mOnRebirth;
    HandlerList<GotInstanceItemHandler> mOnGotInstanceItem;
    HandlerList<GotInventoryItemHandler> mOnGotInventoryItem;
    HandlerList<LostInventoryItemHandler> mOnLostInventoryItem;
    HandlerList<UseItemHandler> mOnUseItem;
    HandlerList<GotBuffHandler> mOnGotBuff;
    HandlerList<StateChangedHandler> mOnStateChanged;
    HandlerList<SkillChangedHandler> mOnSkillChanged;
    HandlerList<OnLaunchSkillHandler> mOnLaunchSkill;
    HandlerList<PickUnitHandler> mOnPickUnit;
    HandlerList<TryPickUnitHandler> mOnTryPickUnit;
    HandlerList<TryAddSkill> mOnTryAddSkill;
    HandlerList<SkillAdded> mOnSkillAdded;
    HandlerList<SkillRemoved> mOnSkillRemoved;
  };
  Events& events();
  std::unique_ptr<Events> mEvents;

  CommonLang::HashMap<CommonLang::Str, CommonLang::Ref<EnvironmentVar>> EnvironmentVarMap;

  // ==================================================================
  // Status periods and time lines.

  // Registers the five status lines and makes the sync record; once.
  void InitTimeLines();
  CommonLang::MultiTimeLine& statusLine(const CommonLang::Ref<CommonLang::MultiTimeLine>& line);

  std::vector<CommonLang::Ref<CommonLang::MultiTimeLine>> mMultiTimeLineGroup;
  CommonLang::Ref<UnitSyncMultiTimeLine> mMultiTimeLineSync;
  CommonLang::Ref<CommonLang::MultiTimeLine> mNoneBlockTimeMS;
  CommonLang::Ref<CommonLang::MultiTimeLine> mStunTimeMS;
  CommonLang::Ref<CommonLang::MultiTimeLine> mInvisibleTimeMS;
  CommonLang::Ref<CommonLang::MultiTimeLine> mInvincibleTimeMS;
  CommonLang::Ref<CommonLang::MultiTimeLine> mSilentTimeMS;

  // ==================================================================
  // Knock-back and flight.

  // Advances the flight, then the hit move, by the zone's last interval;
  // drops each once it reports its end.
  void updatePhysical();

  // Owns the current hit move and gives it back to the pool when replaced
  // or when the unit goes away.
  class HitMoveSlot {
   public:
    HitMoveSlot() = default;
    HitMoveSlot(const HitMoveSlot&) = delete;
    HitMoveSlot& operator=(const HitMoveSlot&) = delete;
    ~HitMoveSlot();
    HitMoveSpeed* Get() const noexcept { return mMove.get(); }
    const CommonLang::Ref<HitMoveSpeed>& Held() const noexcept { return mMove; }
    // Gives the held move (if any) back to the pool and holds `move`.
    void Replace(CommonLang::Ref<HitMoveSpeed> move);

   private:
    CommonLang::Ref<HitMoveSpeed> mMove;
  };

  CommonLang::Ref<FallingDown> mCurrentFallingDown;
  HitMoveSlot mCurrentStartMove;

  // ==================================================================
  // Skills.

  // The book's container, made with the unit.
  static CommonLang::Ref<SkillMap> NewSkillMap();
  // Every skill's per-tick update, in book order.
  void updateSkills();
  void clearSkills();
  // The availability of every skill, in book order.
  CommonLang::Ref<ObjectEvent> GetSyncSkillActives();
  void queueCDEvent(uint8_t mask, int32_t skillID, int32_t timeMS, float pct);
  // Changes to a new StateFollowAndAttack on `target`, no auto focus.
  void startFollowAndAttack(InstanceUnit& target, SkillTemplate::CastTarget expectTarget);
  // A whole-book fill: empty the book (telling the removal of each skill),
  // add each skill (telling it), then tell the new book.
  void clearSkillBook();
  void fillSkillBook(const CommonLang::Ref<SkillTemplate>& t, const CommonLang::Ref<LaunchSkill>& ls,
                     bool is_default);
  void endSkillBookFill();

  CommonLang::Ref<SkillMap> mSkillStatus = NewSkillMap();
  // Stays usable while the unit is silenced.
  CommonLang::Ref<SkillState> mDefaultSkill;
  // The templates as passed in or looked up, in the order added; the random
  // choosers walk this list.
  std::vector<CommonLang::Ref<SkillTemplate>> mAllSkills;
  std::map<int32_t, int32_t> launchSkillCount;
  // Set after the first fill of the book (the one made with the unit).
  bool mSkillBookFilled = false;

  // ==================================================================
  // Damage, cure, death and rebirth.

  // How a booked hit left the unit.
  enum class HitOutcome : uint8_t {
    Survived,
    DeadInDamage,  // dead; a damage state (throw, knock-down) holds the source
    Dead,
  };
  // A hit's HP change, statistics, hit event, damage hooks and death;
  // with `mayThrowBody` a killing throw or knock-down plays its damage
  // state first.
  HitOutcome bookHit(InstanceUnit& attacker, Formula::AttackSource& source, int64_t v,
                     bool mayThrowBody);

  // The drop table, from the template the unit was made with.
  CommonLang::Ref<DropItemGenerator> mDropItems;

  // ==================================================================
  // Buffs.

  // A unit's buffs by template and sender (instance_unit_buffs.h).
  class BuffMap;
  // The update pass of the unit's buffs, once per tick.
  void updateBuffs();
  // Made at first use.
  BuffMap& buffMap() const;
  // The skills a buff brings: the kept ones of the current book first,
  // then the buff's own.
  void buffChangeSkills(const BuffTemplate& buff);

  std::shared_ptr<BuffMap> mBuffs;

  // ==================================================================
  // Unit triggers.

  using TriggerList = std::vector<CommonLang::Ref<TriggerState>>;
  static CommonLang::Ref<UnitTriggerHelper> NewTriggerHelper(InstanceUnit& unit);
  // Appends a new state on `data`; callers have checked its id is new.
  void appendTrigger(const CommonLang::Ref<UnitTriggerTemplate>& data, int32_t fromSkillID,
                     int32_t fromBuffID);
  // Replaced, never changed in place, so a pass keeps walking the list it
  // began with while a firing adds or removes triggers. Null while empty.
  std::shared_ptr<const TriggerList> mTriggerStatus;
  // Declared after the events it subscribes to, so they exist first.
  CommonLang::Ref<UnitTriggerHelper> mTriggerHelper = NewTriggerHelper(*this);

  // ==================================================================
  // Inventory and items.

  // Makes the template's InventorySize empty slots; once, at init.
  void InitBagSlots();
  // Advances every item cool-down by the zone's last interval and drops
  // the ended ones; once per tick.
  void updateItems();
  // A slot gained or lost `count` of `item` (the slot's index `index`):
  // the rules' hook, the slot's sync event, the zone's callback and the
  // item's equipment buffs (added on a gain, ended on a loss).
  void doGotInventoryItem(InventorySlot& slot, const CommonLang::Ref<ItemTemplate>& item,
                          int32_t index, int32_t count);
  void doLostInventoryItem(InventorySlot& slot, const CommonLang::Ref<ItemTemplate>& item,
                           int32_t index, int32_t count);

  using ItemCoolDown = CommonLang::TimeExpire<CommonLang::Ref<ItemTemplate>>;

  std::vector<CommonLang::Ref<InventorySlot>> mInventorySlots;
  // Running item cool-downs by item template id.
  CommonLang::HashMap<int32_t, CommonLang::Ref<ItemCoolDown>> mCoolDownItems;
  // The ended cool-downs of one updateItems pass; kept to reuse its room.
  std::vector<int32_t> mEndedCoolDowns;

 private:
  void InitUnit();
};

inline InstanceUnit* InstanceZoneObject::AsUnit() noexcept {
  return mKind == ZoneObjectKind::Unit ? static_cast<InstanceUnit*>(this) : nullptr;
}
inline const InstanceUnit* InstanceZoneObject::AsUnit() const noexcept {
  return mKind == ZoneObjectKind::Unit ? static_cast<const InstanceUnit*>(this) : nullptr;
}

}  // namespace CommonAI::Zone::Instance
