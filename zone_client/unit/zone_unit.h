#pragma once

// ZoneUnit: the client mirror of one zone unit. It never simulates combat:
// every value comes from the unit's snapshot, the events addressed to it
// and the position and state batches; between messages it runs the timers
// the zone only announced once (damage, death, chant, pick, cool-downs,
// buff times), turns toward the last server direction, smooths its shown
// position toward the server one in the client-move mode, and plays local
// flights for jumps and knock-ups.
//
// Two positions: the inherited one is the remote (server) position; X and
// Y answer the local (shown) one. Likewise Direction is the shown direction
// and ServerDirection the last one the zone sent.
//
// Two-phase build: Create constructs the mirror and then runs Init, whose
// steps go through virtual slots (field sync, skills, rule object), so a
// subclass's overrides take part.
//
// Events are raised only when a value changes and only to handlers present
// at the raise; effects the mirror makes itself (damage, death, crush,
// buff effects) go to the layer's PreQueueEvent.
//
// Threading: the thread that steps the layer; nothing is locked.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/binding/dyn.h"
#include "base/containers/hash_map.h"
#include "base/containers/state.h"
#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/t_vector2.h"
#include "base/time/time_expire.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_action_data.h"
#include "zone/data/unit_info.h"
#include "zone/instance/handler_list.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/object_events.h"
#include "zone/messages/player_events.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/unit_events.h"
#include "zone/messages/zone_events.h"
#include "zone_client/layer/zone_object.h"
#include "zone_client/unit/i_virtual_client_unit.h"

namespace CommonAIClient {

class ZoneUnit : public ZoneObject {
 public:
  class FallingDown;
  class SkillMap;
  class SkillState;
  class ISkillAction;
  class UnitSkillAction;
  class BuffMap;
  class BuffState;

  using UnitActionStatus = CommonAI::Zone::UnitActionStatus;
  using ObjectEvent = CommonAI::Zone::ObjectEvent;
  using SkillTemplate = CommonAI::Zone::SkillTemplate;
  using PickTimer = CommonLang::TimeExpire<CommonLang::Ref<CommonAI::Zone::UnitStartPickObjectEvent>>;
  using BuffStatusArray = CommonLang::Array<CommonAI::Zone::ClientStruct::UnitBuffStatus>;
  using SkillStatusArray = CommonLang::Array<CommonAI::Zone::ClientStruct::UnitSkillStatus>;

  // ---- event handler types ----
  using SkillChangedHandler = std::function<void(ZoneUnit&, int32_t baseSkillID, const std::vector<int32_t>& skills)>;
  // `cause` is the event that changed the state, or null.
  using ActionChangedHandler = std::function<void(ZoneUnit&, UnitActionStatus, const ObjectEvent* cause)>;
  using MoneyChangedHandler = std::function<void(ZoneUnit&, int32_t oldValue, int32_t newValue)>;
  using ChantSkillHandler =
      std::function<void(ZoneUnit&, SkillState&, const CommonAI::Zone::UnitChantSkillEvent&)>;
  // The state is null when the unit lacks the skill.
  using LaunchSkillHandler =
      std::function<void(ZoneUnit&, SkillState*, const CommonAI::Zone::UnitLaunchSkillEvent&)>;
  using HPChangedHandler = std::function<void(ZoneUnit&, int64_t oldValue, int64_t newValue)>;
  using MPChangedHandler = std::function<void(ZoneUnit&, int32_t oldValue, int32_t newValue)>;
  using StartPickObjectHandler = std::function<void(ZoneUnit&, const PickTimer&)>;
  using StopPickObjectHandler = std::function<void(ZoneUnit&, const CommonAI::Zone::UnitStopPickObjectEvent&)>;
  using SkillActionChangedHandler = std::function<void(ZoneUnit&, SkillState&, uint8_t actionIndex)>;
  using BuffHandler = std::function<void(ZoneUnit&, BuffState&)>;
  using ScriptCommandHandler = std::function<void(ZoneUnit&, const CommonLang::Str& message)>;
  using SkillActionStartHandler = std::function<void(ZoneUnit&, ISkillAction&)>;
  template <class H>
  using Event = CommonAI::Zone::Instance::HandlerList<H>;
  using Token = uint64_t;

  // The mirror of `syn` built on a clone of its template; `add` may be null.
  static CommonLang::Ref<ZoneUnit> Create(const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info,
                                          const CommonLang::Ref<CommonAI::Zone::SyncUnitInfo>& syn,
                                          ZoneLayer& layer,
                                          const CommonLang::Ref<CommonAI::Zone::AddUnitEvent>& add);
  ~ZoneUnit() override;

  // ---- template and snapshot ----
  const CommonLang::Ref<CommonAI::Zone::UnitInfo>& Info() const noexcept { return mInfo; }
  const CommonLang::Ref<CommonAI::Zone::SyncUnitInfo>& SyncInfo() const noexcept { return mSyncInfo; }
  int32_t TemplateID() const;
  CommonLang::Str TemplateName() const;
  float BodySize() const;
  float BodyHitSize() const;
  uint8_t Force() const;
  CommonLang::Str Alias() const;
  // The snapshot's level, as the last LEVEL field sync set it.
  int32_t Level() const;
  CommonLang::Str PlayerUUID() const;
  bool IsAttackRangeIncludeBodySize() const noexcept { return mIsAttackRangeIncludeBodySize; }

  // ---- values ----
  int64_t HP() const noexcept { return mHP; }
  void HP(int64_t value) noexcept { mHP = value; }
  int32_t MP() const noexcept { return mMP; }
  int32_t SP() const noexcept { return mSP; }
  int64_t MaxHP() const noexcept { return mMaxHP; }
  int32_t MaxMP() const noexcept { return mMaxMP; }
  int32_t MaxSP() const noexcept { return mMaxSP; }
  float MoveSpeedSEC() const noexcept { return mMoveSpeedSEC; }
  float TurnSpeedSEC() const noexcept { return mTurnSpeedSEC; }
  void TurnSpeedSEC(float value) noexcept { mTurnSpeedSEC = value; }
  float FastCastRate() const noexcept { return mFastCastRate; }
  int32_t Money() const noexcept { return mMoney; }
  // Six spare values set by the DUMMY field bits; callers may write them.
  int32_t Dummy_0 = 0;
  int32_t Dummy_1 = 0;
  int32_t Dummy_2 = 0;
  int32_t Dummy_3 = 0;
  int32_t Dummy_4 = 0;
  int32_t Dummy_5 = 0;

  // ---- object slots ----
  float X() const override { return mLocalPos.x; }
  float Y() const override { return mLocalPos.y; }
  // Remote and local position both become (x, y).
  void ForceSyncPos(float x, float y) override;
  float Direction() const override { return mDirection; }
  // Stores the server direction; a building also turns at once.
  void Direction(float value) override;
  float RadiusSize() const override;
  CommonLang::Str Name() const override { return mName; }
  CommonLang::Str DisplayName() const override { return mDisplayName; }
  // Collides while alive: the flag, not Dead, HP > 0.
  bool TouchObj() const override;
  bool TouchMap() const override { return mTouchMap; }
  // Tells the rule object, then applies the snapshot's buffs.
  void OnAdded() override;
  // Applies one event by the first matching kind; others and null are
  // ignored.
  void DoEvent(const CommonLang::Ref<ObjectEvent>& e) override;
  // Advances the playing skill action.
  void UpdateAI() override;
  // Flight, position smoothing, timers, cool-downs and buffs of a frame.
  void Update() override;
  void SyncPos(const CommonAI::Zone::SyncPosEvent::UnitPos& pos) override;
  void SyncPos(const CommonAI::Zone::SyncPosEvent::UnitState& state) override;
  using ZoneObject::UpdatePos;

  // ---- position and direction ----
  float ServerDirection() const noexcept { return mDirectionChange; }
  bool IsTurning() const noexcept { return mDirectionChange != mDirection; }
  // The server direction becomes `direction`; without `smooth` the shown
  // one too.
  void SetDirection(float direction, bool smooth);
  // Starts a local flight replacing a running one and returns it; null (and
  // nothing started) when `zspeed` is 0 or the layer receives heights.
  FallingDown* StartFly(float zspeed, float gravity, float zlimit);
  FallingDown* HitFlyState() const noexcept { return mHitFlyState.get(); }

  // ---- state ----
  UnitActionStatus CurrentState() const noexcept { return mState.Value(); }
  uint8_t CurrentSubState() const noexcept { return mSubState.Value(); }
  const CommonAI::Zone::SyncPosEvent::UnitState& RemoteState() const noexcept { return mRemoteState; }
  // HP > 0.
  virtual bool IsActive() const;
  bool IsStaticBlockable() const noexcept { return mIsStaticBlockable; }
  IVirtualClientUnit* Virtual() const noexcept { return mVirtual.get(); }
  // The running pick, or null.
  const CommonLang::Ref<PickTimer>& PickEvent() const noexcept { return mPickEvent; }
  // Raises OnActionChanged once for a changed main state and once more for
  // a changed sub-state, both times with the main state now held.
  void SetCurrentState(UnitActionStatus state, uint8_t subState, const ObjectEvent* cause);
  void SetCurrentState(UnitActionStatus state);
  void SetCurrentState(UnitActionStatus state, const ObjectEvent* cause);
  void SetCurrentState(const CommonAI::Zone::SyncPosEvent::UnitState& state);
  void SetCurrentSubState(uint8_t subState);

  // ---- time lines: 0 no-block, 1 stun, 2 invisible, 3 invincible, 4 silent ----
  virtual bool IsVisible() const;
  virtual bool IsInvincible() const;
  virtual bool IsNoneBlock() const;
  virtual bool IsStun() const;
  virtual bool IsSilent() const;
  // False without a time-line event, without a list, or outside it.
  bool IsTimeLineEnable(int32_t index) const;
  // Appends every flag to `list` (nothing when there are none).
  void GetMultiTimeLineStatus(std::vector<bool>& list) const;

  // The rebirth countdown's fraction passed; 0 without one.
  float GetDeadTimeCD() const;
  // The variable's value, or null.
  CommonLang::Dyn GetEnvironmentVar(const CommonLang::Str& key) const;
  std::vector<CommonLang::Str> ListEnvironmentVars() const;
  // The skill's attack range, plus the body size when the engine config
  // counts it.
  float GetSkillAttackRange(const SkillTemplate& skill) const;

  // ---- skills ----
  // With `levels`: those skills at those levels; without: the template's
  // base skill and skill list at level 0. Unknown skill ids are skipped.
  virtual void ResetSkills(const CommonLang::Ref<CommonLang::HashMap<int32_t, int32_t>>& levels);
  void InitSkills(const CommonLang::HashMap<int32_t, int32_t>& levels);
  void InitSkills(const CommonLang::Ref<SkillTemplate>& baseSkill,
                  const std::vector<CommonLang::Ref<SkillTemplate>>& skills);
  void InitSkills(const CommonAI::Zone::PlayerSkillChangedEvent& e);
  void AddSkill(const CommonLang::Ref<SkillTemplate>& skill, bool isDefault);
  void RemoveSkill(int32_t skillID);
  // Syncs the pass time of every listed skill the unit has.
  void SyncSkillStatus(const CommonLang::Ref<SkillStatusArray>& status);

  SkillState* GetSkillState(int32_t skillID) const;
  bool HasSkill(int32_t skillID) const;
  std::vector<CommonLang::Ref<SkillState>> GetSkillStatus() const;
  void GetSkillStatus(std::vector<CommonLang::Ref<SkillState>>& list) const;
  // CDPercent of the skill; 0 when the unit lacks it.
  float GetSkillCDProgress(int32_t skillID) const;
  // Adds id -> level for each skill whose id is not a key yet.
  void GetAllUnitSkills(CommonLang::HashMap<int32_t, int32_t>& skills) const;
  // Sets id -> CDPercent for each skill; null is ignored.
  void GetAllSkillCDProgress(CommonLang::HashMap<int32_t, float>* progress) const;
  int32_t BaseSkillID() const noexcept { return mBaseSkillID; }
  void BaseSkillID(int32_t value) noexcept { mBaseSkillID = value; }
  SkillState* LastLaunchSkill() const noexcept { return mLastLaunchSkill.get(); }

  bool IsChanttingSkill() const noexcept { return mChantingSkill != nullptr; }
  int32_t ChantingSkillPassMS() const;
  int32_t ChantingSkillTotalMS() const;
  // The chant's skill template, or null.
  CommonLang::Ref<SkillTemplate> ChantingSkillData() const;
  // The unit's state of the chanted skill, or null.
  SkillState* ChantingSkill() const;

  virtual ISkillAction* CurrentSkillAction() const;
  // The playing action of the current skill action, or null.
  virtual CommonLang::Ref<CommonAI::Zone::UnitActionData> CurrentSkillActionData() const;

  // ---- buffs ----
  // Renews the buff of that template and sender or adds a new one; an
  // unknown template changes nothing.
  void TryAddBuff(int32_t buffID, uint32_t senderID, bool isEquip, int32_t totalTime, uint8_t overlayLevel,
                  int32_t passTime);
  // Ends and removes the buff when there is one.
  void TryRemoveBuff(int32_t buffID, uint32_t senderID);
  // Applies a snapshot's buff list in order; null is ignored.
  void SyncBuffStatus(const CommonLang::Ref<BuffStatusArray>& buffs);
  BuffState* GetBuff(int32_t buffID) const;
  BuffState* GetBuff(int32_t buffID, uint32_t senderID) const;
  std::vector<CommonLang::Ref<BuffState>> GetBuffStatus() const;
  void GetBuffStatus(std::vector<CommonLang::Ref<BuffState>>& list) const;

  // ---- events (add returns a token for remove) ----
  Token AddOnSkillChanged(SkillChangedHandler h) { return mOnSkillChanged.Add(std::move(h)); }
  bool RemoveOnSkillChanged(Token t) { return mOnSkillChanged.Remove(t); }
  Token AddOnActionChanged(ActionChangedHandler h) { return mOnActionChanged.Add(std::move(h)); }
  bool RemoveOnActionChanged(Token t) { return mOnActionChanged.Remove(t); }
  Token AddOnMoneyChanged(MoneyChangedHandler h) { return mOnMoneyChanged.Add(std::move(h)); }
  bool RemoveOnMoneyChanged(Token t) { return mOnMoneyChanged.Remove(t); }
  Token AddOnChantSkill(ChantSkillHandler h) { return mOnChantSkill.Add(std::move(h)); }
  bool RemoveOnChantSkill(Token t) { return mOnChantSkill.Remove(t); }
  Token AddOnLaunchSkill(LaunchSkillHandler h) { return mOnLaunchSkill.Add(std::move(h)); }
  bool RemoveOnLaunchSkill(Token t) { return mOnLaunchSkill.Remove(t); }
  Token AddOnHPChanged(HPChangedHandler h) { return mOnHPChanged.Add(std::move(h)); }
  bool RemoveOnHPChanged(Token t) { return mOnHPChanged.Remove(t); }
  Token AddOnMPChanged(MPChangedHandler h) { return mOnMPChanged.Add(std::move(h)); }
  bool RemoveOnMPChanged(Token t) { return mOnMPChanged.Remove(t); }
  Token AddOnMaxHPChanged(HPChangedHandler h) { return mOnMaxHPChanged.Add(std::move(h)); }
  bool RemoveOnMaxHPChanged(Token t) { return mOnMaxHPChanged.Remove(t); }
  Token AddOnMaxMPChanged(MPChangedHandler h) { return mOnMaxMPChanged.Add(std::move(h)); }
  bool RemoveOnMaxMPChanged(Token t) { return mOnMaxMPChanged.Remove(t); }
  Token AddOnStartPickObject(StartPickObjectHandler h) { return mOnStartPickObject.Add(std::move(h)); }
  bool RemoveOnStartPickObject(Token t) { return mOnStartPickObject.Remove(t); }
  Token AddOnStopPickObject(StopPickObjectHandler h) { return mOnStopPickObject.Add(std::move(h)); }
  bool RemoveOnStopPickObject(Token t) { return mOnStopPickObject.Remove(t); }
  Token AddOnSkillActionChanged(SkillActionChangedHandler h) { return mOnSkillActionChanged.Add(std::move(h)); }
  bool RemoveOnSkillActionChanged(Token t) { return mOnSkillActionChanged.Remove(t); }
  Token AddOnBuffAdded(BuffHandler h) { return mOnBuffAdded.Add(std::move(h)); }
  bool RemoveOnBuffAdded(Token t) { return mOnBuffAdded.Remove(t); }
  Token AddOnBuffRemoved(BuffHandler h) { return mOnBuffRemoved.Add(std::move(h)); }
  bool RemoveOnBuffRemoved(Token t) { return mOnBuffRemoved.Remove(t); }
  Token AddOnBuffChanged(BuffHandler h) { return mOnBuffChanged.Add(std::move(h)); }
  bool RemoveOnBuffChanged(Token t) { return mOnBuffChanged.Remove(t); }
  Token AddOnScriptCommand(ScriptCommandHandler h) { return mOnScriptCommand.Add(std::move(h)); }
  bool RemoveOnScriptCommand(Token t) { return mOnScriptCommand.Remove(t); }
  Token AddOnSkillActionStart(SkillActionStartHandler h) { return mOnSkillActionStart.Add(std::move(h)); }
  bool RemoveOnSkillActionStart(Token t) { return mOnSkillActionStart.Remove(t); }

 protected:
  ZoneUnit(const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info,
           const CommonLang::Ref<CommonAI::Zone::SyncUnitInfo>& syn, ZoneLayer& layer,
           const CommonLang::Ref<CommonAI::Zone::AddUnitEvent>& add);
  // The construction steps that run through virtual slots: field sync,
  // skills, rule object.
  virtual void Init();

  // The object clean-up, then every event, the rule object, timers, skills
  // and buffs dropped.
  void Disposing() override;

  // ---- per-frame steps and event handlers (the dispatch calls these) ----
  // Turns toward the server direction and, in the client-move mode,
  // smooths the shown position.
  virtual void UpdatePos(int32_t intervalMS);
  virtual void DoForceSyncPosEvent(const CommonAI::Zone::UnitForceSyncPosEvent& e);
  virtual void DoSync(const CommonAI::Zone::UnitFieldChangedEvent& e);
  virtual void DoSyncUnitVarEvent(const CommonAI::Zone::PlayerSyncEnvironmentVarEvent& e);
  virtual void DoPlayerScriptCommandEvent(const CommonAI::Zone::PlayerScriptCommandEvent& e);
  virtual void DoHit(const CommonAI::Zone::UnitHitEvent& e);
  virtual void DoDamage(const CommonLang::Ref<CommonAI::Zone::UnitDamageEvent>& e);
  virtual void DoJump(const CommonAI::Zone::UnitJumpEvent& e);
  virtual void DoDead(const CommonLang::Ref<CommonAI::Zone::UnitDeadEvent>& e);
  virtual void DoSkillChanged(const CommonAI::Zone::PlayerSkillChangedEvent& e);
  virtual void DoPlayerSkillActiveChangedEvent(const CommonAI::Zone::PlayerSkillActiveChangedEvent& e);
  virtual void DoSkillAdded(const CommonAI::Zone::PlayerSkillAddedEvent& e);
  virtual void DoSkillRemoved(const CommonAI::Zone::PlayerSkillRemovedEvent& e);
  virtual void DoLaunchSkill(const CommonLang::Ref<CommonAI::Zone::UnitLaunchSkillEvent>& e);
  virtual void DoSkillCDChanged(const CommonAI::Zone::PlayerCDEvent& e);
  virtual void DoChangeAction(const CommonAI::Zone::UnitSkillActionChangeEvent& e);
  virtual void DoPlayerSkillStopEvent(const CommonAI::Zone::PlayerSkillStopEvent& e);
  virtual void DoPlayerSkillTimeChangedEvent(const CommonAI::Zone::PlayerSkillTimeChangedEvent& e);
  virtual void DoUnitChantSkillEvent(const CommonAI::Zone::UnitChantSkillEvent& e);
  virtual void doLaunchSkillAction(const CommonLang::Ref<CommonAI::Zone::UnitLaunchSkillEvent>& e);
  virtual void invokeSkillActionStart(ISkillAction& action);
  virtual void DoLaunchBuff(const CommonAI::Zone::UnitLaunchBuffEvent& e);
  virtual void DoStopBuff(const CommonAI::Zone::UnitStopBuffEvent& e);
  virtual void DoStartPick(const CommonLang::Ref<CommonAI::Zone::UnitStartPickObjectEvent>& e);
  virtual void DoStopPick(const CommonAI::Zone::UnitStopPickObjectEvent& e);

  // Moves `local` toward `remote` by one frame; true once it has arrived.
  bool FixPos(int32_t intervalMS, CommonLang::TVector2& local, const CommonLang::TVector2& remote) const;
  // The local position is at least the layer's MinStep from the remote one.
  bool IsNeedFixPos(const CommonLang::TVector2& local, const CommonLang::TVector2& remote) const;
  // Hands an effect on this unit to the layer.
  void SendEffect(const CommonLang::Ref<CommonAI::Zone::LaunchEffect>& effect);
  void InvokeSkillChanged();
  // Replaces the running skill action (null stops it).
  void SetCurrentSkillAction(CommonLang::Ref<ISkillAction> action);

  CommonLang::Ref<CommonAI::Zone::SyncUnitInfo> mSyncInfo;
  CommonLang::Ref<CommonAI::Zone::UnitInfo> mInfo;
  bool mIsAttackRangeIncludeBodySize = false;
  int64_t mHP = -1;
  int32_t mMP = 0;
  int32_t mSP = 0;
  int64_t mMaxHP = 0;
  int32_t mMaxMP = 0;
  int32_t mMaxSP = 0;
  float mMoveSpeedSEC = 0.0f;
  float mFastCastRate = 0.0f;
  int32_t mMoney = 0;
  CommonLang::Str mName;
  CommonLang::Str mDisplayName;
  bool mTouchObj = false;
  bool mTouchMap = false;
  bool mIsStaticBlockable = false;
  float mDirectionChange = 0.0f;
  float mTurnSpeedSEC = 0.0f;
  CommonLang::TVector2 mLocalPos;
  CommonAI::Zone::SyncPosEvent::UnitState mRemoteState;
  CommonLang::State<UnitActionStatus> mState{UnitActionStatus::Idle};
  CommonLang::State<uint8_t> mSubState{0};
  CommonLang::HashMap<CommonLang::Str, CommonLang::Dyn> mEnvironmentVarMap;
  CommonLang::Ref<IVirtualClientUnit> mVirtual;

  Event<SkillChangedHandler> mOnSkillChanged;
  Event<ActionChangedHandler> mOnActionChanged;
  Event<MoneyChangedHandler> mOnMoneyChanged;
  Event<ChantSkillHandler> mOnChantSkill;
  Event<LaunchSkillHandler> mOnLaunchSkill;
  Event<HPChangedHandler> mOnHPChanged;
  Event<MPChangedHandler> mOnMPChanged;
  Event<HPChangedHandler> mOnMaxHPChanged;
  Event<MPChangedHandler> mOnMaxMPChanged;
  Event<StartPickObjectHandler> mOnStartPickObject;
  Event<StopPickObjectHandler> mOnStopPickObject;
  Event<SkillActionChangedHandler> mOnSkillActionChanged;
  Event<BuffHandler> mOnBuffAdded;
  Event<BuffHandler> mOnBuffRemoved;
  Event<BuffHandler> mOnBuffChanged;
  Event<ScriptCommandHandler> mOnScriptCommand;
  Event<SkillActionStartHandler> mOnSkillActionStart;

  CommonLang::Ref<CommonLang::TimeExpire<CommonLang::Ref<CommonAI::Zone::UnitDamageEvent>>> mDamageTime;
  CommonLang::Ref<CommonLang::TimeExpire<CommonLang::Ref<CommonAI::Zone::UnitDeadEvent>>> mDeadTime;
  std::unique_ptr<FallingDown> mHitFlyState;
  int32_t mBaseSkillID = 0;
  std::unique_ptr<SkillMap> mSkillStatus;
  CommonLang::Ref<SkillState> mLastLaunchSkill;
  CommonLang::Ref<CommonLang::TimeExpire<CommonLang::Ref<SkillTemplate>>> mChantingSkill;
  CommonLang::Ref<ISkillAction> mCurrentSkillAction;
  std::unique_ptr<BuffMap> mBuffStatus;
  CommonLang::Ref<PickTimer> mPickEvent;
  CommonLang::Ref<CommonAI::Zone::UnitSyncMultiTimeLine> mMultiTimeLine;
};

// A local vertical flight (jump or knock-up) of a unit mirror.
class ZoneUnit::FallingDown {
 public:
  // A `gravity` of 0 takes the engine config's GLOBAL_GRAVITY; a `zlimit`
  // of 0 means no ceiling.
  FallingDown(ZoneUnit& unit, float zspeed, float gravity, float zlimit);

  // Moves the unit's Z by one step; returns whether it has landed.
  bool Update(int32_t intervalMS);

  float ZSpeedSEC() const noexcept { return z_speed; }
  float Gravity() const noexcept { return gravity; }
  float ZLimit() const noexcept { return z_limit; }
  bool IsEnd() const noexcept { return is_end; }
  // The predicted flight time.
  int32_t ExpectTimeMS() const noexcept { return expect_time_ms; }

 private:
  ZoneUnit* unit;  // the owner, which owns the flight
  float gravity;
  float z_limit;
  float z_speed;
  bool is_end = false;
  int32_t expect_time_ms = 0;
};

}  // namespace CommonAIClient
