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
#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/vector2.h"
#include "base/time/multi_time_line.h"
#include "base/time/time_pools.h"
#include "zone/instance/handler_list.h"
#include "zone/instance/instance_zone_object.h"
#include "zone/messages/zone_events.h"

namespace CommonAI::Zone {
class UnitInfo;
class SkillTemplate;
class BuffTemplate;
class ItemTemplate;
class UnitTriggerTemplate;
class LaunchSkill;
class IUnitProperties;
class IUnitVisibleData;
class UnitFieldChangedEvent;
class UnitHitEvent;
class UnitForceSyncPosEvent;
class UnitSyncMultiTimeLine;
class SyncUnitInfo;
class ObjectAction;
class ObjectEvent;
namespace Formula {
class AttackSource;
class IFormula;
}  // namespace Formula
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

class EnvironmentVar;
class IUnitStatistic;
class UnitEventTriggerCollection;

class InstanceUnit : public InstanceZoneObject {
 public:
  // Made only by Create; every kind's constructor takes one and passes it on.
  class CreateKey {
    CreateKey() = default;
    friend class InstanceUnit;
  };

  // Builds a unit of kind T (constructor arguments after the key), then
  // runs the init step on the finished object.
  template <class T, class... A>
  static CommonLang::Ref<T> Create(A&&... args) {
    CommonLang::Ref<T> unit = CommonLang::New<T>(CreateKey{}, std::forward<A>(args)...);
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

  // One skill of the unit: its own copy of the skill template.
  class SkillState : public CommonLang::Object {
   public:
    SkillState(CommonLang::Ref<SkillTemplate> data, CommonLang::Ref<Zone::LaunchSkill> skill,
               InstanceUnit& owner)
        : Data(std::move(data)), LaunchSkill(std::move(skill)), Owner(&owner) {}

    CommonLang::Ref<SkillTemplate> Data;
    // The launch entry the skill was added with.
    CommonLang::Ref<Zone::LaunchSkill> LaunchSkill;
    InstanceUnit* Owner;
  };

  // One buff on the unit: its template, the unit that carries it and the
  // unit that gave it.
  class BuffState : public CommonLang::Object {
   public:
    // REQUIRES: `sender` is null or held by a Ref.
    BuffState(CommonLang::Ref<BuffTemplate> data, InstanceUnit& unit, InstanceUnit* sender,
              uint8_t overlay_level, bool equip);

    const CommonLang::Ref<BuffTemplate>& Data() const noexcept { return mData; }
    InstanceUnit& Owner() const noexcept { return *mOwner; }
    // The unit that gave the buff; null once it is gone.
    CommonLang::Ref<InstanceUnit> Sender() const { return sender.lock(); }
    uint8_t OverlayLevel() const noexcept { return overlay_level; }
    bool IsEquip() const noexcept { return mIsEquip; }

   private:
    CommonLang::Ref<BuffTemplate> mData;
    InstanceUnit* mOwner;
    CommonLang::WeakRef<InstanceUnit> sender;
    uint8_t overlay_level;
    bool mIsEquip;
  };

  // One unit trigger on the unit: its template.
  class TriggerState : public CommonLang::Object {
   public:
    TriggerState(CommonLang::Ref<UnitTriggerTemplate> data, InstanceUnit& unit)
        : mData(std::move(data)), mOwner(&unit) {}

    const CommonLang::Ref<UnitTriggerTemplate>& Data() const noexcept { return mData; }
    InstanceUnit& Owner() const noexcept { return *mOwner; }

   private:
    CommonLang::Ref<UnitTriggerTemplate> mData;
    InstanceUnit* mOwner;
  };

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
  // (instance_unit.cpp).

  // The unit's own template copy.
  const CommonLang::Ref<UnitInfo>& Info() const noexcept { return mInfo; }
  const CommonLang::Str& Name() const noexcept { return mName; }
  // The name clients show instead of Name when set.
  const CommonLang::Str& Alias() const noexcept { return mAlias; }
  void Alias(const CommonLang::Str& value) { mAlias = value; }
  // The unit's side.
  uint8_t Force() const noexcept { return mForce; }
  int32_t Level() const noexcept { return mLevel; }

  int64_t CurrentHP() const noexcept { return mCurrentHP; }
  void CurrentHP(int64_t value) noexcept { mCurrentHP = value; }
  int64_t MaxHP() const noexcept { return mMaxHP; }
  void MaxHP(int64_t value) noexcept { mMaxHP = value; }
  int32_t CurrentMP() const noexcept { return mCurrentMP; }
  void CurrentMP(int32_t value) noexcept { mCurrentMP = value; }
  int32_t MaxMP() const noexcept { return mMaxMP; }
  void MaxMP(int32_t value) noexcept { mMaxMP = value; }
  // Hit points below 1.
  bool IsDead() const noexcept { return mCurrentHP < 1; }

  float Weight() const override { return 0.0f; }
  bool IntersectMap() const override { return false; }
  bool IntersectObj() const override { return false; }
  bool Moveable() const override { return false; }
  float BodyBlockSize() const override { return 0.0f; }
  float BodyHitSize() const override { return 0.0f; }
  float BodyHeight() const override { return 0.0f; }
  bool ClientVisible() const override { return true; }
  bool SyncPos() const override { return true; }
  CommonLang::Ref<SyncObjectInfo> GenSyncInfo(bool network) override;
  using InstanceZoneObject::onAdded;
  using InstanceZoneObject::onRemoved;
  using InstanceZoneObject::onUpdate;
  // Enabled (not removed from the zone) and not dead.
  virtual bool IsActive() const { return Enable() && !IsDead(); }
  // Enabled.
  virtual bool IsAttackable() const { return Enable(); }
  virtual bool IsPlayer() const { return false; }
  // Dead bodies may be hit and this one's time has not run out.
  bool CanWhiplashDeadBody() const;
  // The unit this unit is aimed at; may be null.
  InstanceUnit* targetUnit = nullptr;

  virtual float MoveSpeedSEC() const { return mCurrentMoveSpeedSEC; }
  void SetMoveSpeedSEC(float value) noexcept { mCurrentMoveSpeedSEC = value; }
  virtual float GuardRange() const { return mGuardRange; }
  void SetGuardRange(float value) noexcept { mGuardRange = value; }
  UnitActionStatus CurrentActionStatus() const noexcept { return mCurrentActionMainState; }
  void SetActionStatus(UnitActionStatus st) noexcept { mCurrentActionMainState = st; }
  uint8_t CurrentActionSubstate() const noexcept { return mCurrentActionSubState; }
  void SetActionSubState(uint8_t substate) noexcept { mCurrentActionSubState = substate; }

  int32_t CurrentMoney() const noexcept { return mMoney; }
  void CurrentMoney(int32_t value);

  // Marks fields (UnitFieldChangedEvent masks) to be sent at the end of
  // this tick.
  void syncFields(uint32_t mask);
  // Hands `evt` to the zone for this unit (dropped while the unit is not
  // in the zone).
  void queueEvent(CommonLang::Ref<ObjectEvent> evt);
  // The zone's position batch asks this of every batched unit.
  virtual bool GenSyncState(SyncPosEvent::UnitState& ret);
  // Activation: at the first tick, or when the spawn state stops.
  void doActivated();
  // Binds the unit event template of that id (once per id).
  void BindUnitEvent(int32_t unit_event_id);

  // ==================================================================
  // Not yet built here; the zone already calls these (skills, buffs,
  // triggers, inventory, damage). Placeholder answers.

  // Whether a buff of that template id is on the unit.
  bool has_buff(int32_t templateID) const;
  // How often the unit began launching that skill.
  int32_t LaunchSkillCount(int32_t skillTemplateID) const;
  // Applies one hit; true when the unit keeps no reference to `source`.
  virtual bool doHitAttack(InstanceUnit& attacker, Formula::AttackSource& source);
  // Records the kill, stops colliding, clears buffs, cool-downs and AI.
  virtual void doDead(InstanceUnit* attacker);
  // Rolls the drop table and adds the drops for `force`.
  virtual void deadDropItems(uint8_t force);
  // `killer` and `hitMessage` may be null.
  virtual void kill(InstanceUnit* killer, bool sendHit, UnitHitEvent* hitMessage);
  // Tries to take `item`; on success `removeItem` says whether the item
  // leaves the zone.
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

  // ==================================================================
  // Events, hooks, variables and accessors (instance_unit_events.cpp).

  HandlerList<UpdateHandler>& OnUpdate() noexcept { return mOnUpdate; }
  HandlerList<DamageHandler>& OnDamage() noexcept { return mOnDamage; }
  HandlerList<AttackHandler>& OnAttack() noexcept { return mOnAttack; }
  HandlerList<StateChangedHandler>& OnStateChanged() noexcept { return mOnStateChanged; }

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
  // The zone hands each client action addressed to this unit here.
  void doAction(ObjectAction& act);
  virtual void onLaunchSpell(InstanceSpell& spell);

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

  // Keeps a clone of `info`. A null or empty name becomes the empty text.
  InstanceUnit(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
               const CommonLang::Str& name, uint8_t force, int32_t level,
               bool is_static_block = false);
  // Transitional, for the test doubles until they are built through
  // Create: keeps `info` as given (may be null) and runs no init step.
  InstanceUnit(InstanceZone& zone, CommonLang::Ref<UnitInfo> info, const CommonLang::Str& name,
               uint8_t force, int32_t level, bool is_static_block = false);

  void onUpdate() override;
  void onAdded() override;
  void onRemoved() override;
  void Disposing() override;

  CommonLang::Ref<UnitInfo> mInfo;
  CommonLang::Str mName;
  CommonLang::Str mAlias;
  uint8_t mForce;
  int32_t mLevel;
  int32_t mMoney = 0;
  int64_t mCurrentHP = 0;
  int64_t mMaxHP = 0;
  int32_t mCurrentMP = 0;
  int32_t mMaxMP = 0;
  float mCurrentMoveSpeedSEC = 0.0f;
  float mGuardRange = 0.0f;
  UnitActionStatus mCurrentActionMainState = UnitActionStatus::Idle;
  uint8_t mCurrentActionSubState = 0;

  // ==================================================================
  // States.

  // The state step of the tick.
  void updateState();

  CommonLang::Ref<State> current_state;
  CommonLang::Ref<State> next_state;
  std::deque<CommonLang::Ref<State>> next_state_queue;

  // ==================================================================
  // Events, hooks, variables and accessors.

  virtual void onNewStateBeginChange(State* old_state, CommonLang::Ref<State>& new_state);
  virtual void onStateChanged(State* old_state, State* state);
  virtual void onResetAI();

  HandlerList<UpdateHandler> mOnUpdate;
  HandlerList<DamageHandler> mOnDamage;
  HandlerList<AttackHandler> mOnAttack;
  HandlerList<StateChangedHandler> mOnStateChanged;

  // ==================================================================
  // Status periods and time lines.

  void InitTimeLines();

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

 private:
  void InitUnit();
};

}  // namespace CommonAI::Zone::Instance
