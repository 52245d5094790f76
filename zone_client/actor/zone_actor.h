#pragma once

// ZoneActor: the unit mirror of the unit the local player controls. On top
// of the mirror it turns player intent into client actions sent through the
// layer, keeps the inventory slots and item cool-downs, hosts movement
// agents, and follows one of two sync modes: the zone moves the actor
// (ForceByServer), or the client moves it, plays its skills at once and
// reports its position (MoveByClient_PreSkillByClient). Guard mode switches
// the actor back to the plain unit behaviour for position and state.
//
// Two-phase build: Create constructs the actor and runs Init (the unit's
// steps, then the actor's skills, slots and variables).
//
// Pending intent: the axis action lives until an operation clears it; the
// face-to point and the position report live for one UpdateAI.
//
// Threading: the thread that steps the layer. Agent starts and ends go
// through the layer's task queue, so they never run inside an agent walk.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/t_vector2.h"
#include "base/time/time_expire.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/object_events.h"
#include "zone/messages/player_events.h"
#include "zone/messages/scene_events.h"
#include "zone/messages/unit_events.h"
#include "zone/messages/zone_events.h"
#include "zone_client/agents/abstract_agent.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/unit/zone_unit.h"

namespace CommonAIClient {


class ZoneActor : public ZoneUnit {
 public:
  class ItemSlot;
  class IActorSkillAction;
  class PreSkillByServer;
  class PreSkillByClient;
  class PreSkillStartMove;

  using SyncMode = CommonAI::Zone::SyncMode;
  using CastTarget = SkillTemplate::CastTarget;
  using ItemCoolDown = CommonLang::TimeExpire<CommonLang::Ref<CommonAI::Zone::ItemTemplate>>;
  using ItemStatusArray = CommonLang::Array<CommonAI::Zone::ClientStruct::UnitItemStatus>;
  // `target` is the layer's object of the focused id, or null.
  using GuardFocusTargetHandler = std::function<void(ZoneActor&, ZoneObject* target, CastTarget expectTarget)>;

  // The actor of `e` (which carries UnitData) built on a clone of its
  // template.
  static CommonLang::Ref<ZoneActor> Create(const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info,
                                           const CommonLang::Ref<CommonAI::Zone::LockActorEvent>& e,
                                           ZoneLayer& layer);
  ~ZoneActor() override;

  // ---- object and unit slots ----
  // False when the engine config's PLAYER_NONE_TOUCH is set.
  bool TouchObj() const override;
  // The unit's part, the login skill set, the status lists, then the sync
  // mode report.
  void OnAdded() override;
  // In the client mode a jump is dropped; otherwise the actor's own part
  // first, then the unit's dispatch.
  void DoEvent(const CommonLang::Ref<ObjectEvent>& e) override;
  // Agents, the sync mode's step, the skill action, then pending intent
  // cleared.
  void UpdateAI() override;
  // The unit's update, item cool-downs, then agents.
  void Update() override;
  void SyncPos(const CommonAI::Zone::SyncPosEvent::UnitPos& pos) override;
  void SyncPos(const CommonAI::Zone::SyncPosEvent::UnitState& state) override;
  using ZoneUnit::UpdatePos;
  ISkillAction* CurrentSkillAction() const override;
  CommonLang::Ref<CommonAI::Zone::UnitActionData> CurrentSkillActionData() const override;

  // ---- properties ----
  bool IsSkillAutoFocusTarget() const noexcept { return mIsSkillAutoFocusTarget; }
  void IsSkillAutoFocusTarget(bool value) noexcept { mIsSkillAutoFocusTarget = value; }
  bool IsGuard() const noexcept { return mIsGuard; }
  void IsGuard(bool value) noexcept { mIsGuard = value; }
  // The held focus event's target, 0 without one.
  uint32_t TargetUnitID() const noexcept;
  const CommonLang::Ref<CommonAI::Zone::PlayerFocuseTargetEvent>& LastFocusTarget() const noexcept {
    return mFocusTarget;
  }
  const CommonLang::Ref<CommonAI::Zone::LockActorEvent>& LoginData() const noexcept { return mLoginData; }
  UnitActionStatus RemoteStatus() const noexcept;
  SyncMode CurrentSyncMode() const noexcept { return mCurrentSyncMode; }
  const CommonAI::Zone::SyncPosEvent::UnitPos& RemoteSyncPos() const noexcept { return mRemoteSyncPos; }
  // Not guard and the layer's mode is the client mode.
  bool IsClientControlMove() const;
  int32_t AgentCount() const noexcept { return static_cast<int32_t>(mAgents.size()); }
  float MinStepSEC() const noexcept { return mMinStepSEC; }
  // The playing skill's state, or null.
  SkillState* CurrentSkillState() const;
  // The playing skill action as the actor's kind, or null.
  IActorSkillAction* CurrentActorSkillAction() const;
  PreSkillStartMove* SkillMove() const noexcept { return mSkillMove.get(); }
  // Pending intent, for the frame's step (null when none).
  const CommonLang::Ref<CommonAI::Zone::UnitAxisAction>& PendingAxis() const noexcept { return mSendAxis; }
  const CommonLang::Ref<CommonAI::Zone::UnitUpdatePosAction>& PendingPos() const noexcept { return mSendPos; }
  const CommonLang::Ref<CommonAI::Zone::UnitUpdatePosAction>& LastSendPos() const noexcept { return mLastSendPos; }

  // In Skill, the flag of the actor's skill action (false without one); in
  // Move, Idle and Pick true; otherwise false.
  virtual bool IsCanControlMove() const;
  virtual bool IsCanControlFaceTo() const;

  // ---- events ----
  Token AddOnGuardFocusTarget(GuardFocusTargetHandler h) { return mOnGuardFocusTarget.Add(std::move(h)); }
  bool RemoveOnGuardFocusTarget(Token t) { return mOnGuardFocusTarget.Remove(t); }

  // ---- agents ----
  // Removes the other agents of exactly its class unless it allows
  // duplicates, appends it, initialises it and queues its start; null when
  // it is already here.
  CommonLang::Ref<AbstractAgent> AddAgent(const CommonLang::Ref<AbstractAgent>& agent);
  // Queues its end and disposal; false when it was not here.
  bool RemoveAgent(const CommonLang::Ref<AbstractAgent>& agent);
  template <class T>
  T* GetAgentByType() const {
    for (const auto& a : mAgents) {
      const AbstractAgent& held = *a;
      if (typeid(held) == typeid(T)) return static_cast<T*>(a.get());
    }
    return nullptr;
  }

  // ---- items ----
  // The template's InventorySize empty slots.
  void ResetItems();
  // One slot per entry; null or empty changes nothing.
  void SyncItems(const CommonLang::Ref<ItemStatusArray>& items);
  virtual void DoSyncItem(const CommonAI::Zone::UnitSyncInventoryItemEvent& e);
  virtual void DoUseItem(const CommonAI::Zone::UnitUseItemEvent& e);
  // The slot, or null outside the list.
  ItemSlot* GetItem(int32_t index) const;
  std::vector<CommonLang::Ref<ItemSlot>> GetItemSlots() const { return mItemSlots; }
  void GetItemSlots(std::vector<CommonLang::Ref<ItemSlot>>& list) const;
  // The last slot holding items of that template, or null.
  ItemSlot* GetItemByTemplateID(int32_t templateID) const;
  // The running cool-down of that item template, or null.
  ItemCoolDown* GetCoolDownItem(int32_t templateID) const;

  // ---- send operations ----
  void SendAction(const CommonLang::Ref<CommonAI::Zone::Action>& action);
  CommonLang::Ref<ZoneLayer::Request> SendRequest(const CommonLang::Ref<CommonAI::Zone::ActorRequest>& request,
                                                  ZoneLayer::RequestHandler onResponse,
                                                  ZoneLayer::RequestHandler onTimeout, int32_t timeOutMS = 15000);
  void SendReady();
  void SendUnitAxis(float angle, bool smooth = false);
  void SendUnitAxis(float dx, float dy, bool smooth);
  void SendUpdatePos(float x, float y, float direction, UnitActionStatus state);
  void SendUnitMove(float x, float y);
  void SendUnitFaceTo(float direction);
  void SendUnitFaceTo(float x, float y);
  void SendUnitStopMove();
  void SendUnitSlip(float x, float y);
  void SendUnitLaunchSkill(const CommonLang::Ref<CommonAI::Zone::UnitLaunchSkillAction>& action);
  void SendUnitLaunchSkill(int32_t skillID);
  void SendUnitLaunchSkill(int32_t skillID, uint32_t targetID);
  void SendUnitLaunchSkill(int32_t skillID, float x, float y);
  void SendUnitLaunchNormalAttack(float x, float y);
  void SendUnitGuard(bool on);
  void SendUnitGuard(bool on, const CommonLang::Str& reason);
  void SendUnitAttackMoveTo(float x, float y, bool attack);
  void SendUnitFocuseTarget(uint32_t targetID);
  void SendUnitUseItem(int32_t slotIndex, int32_t count);
  void SendUnitPickObject(uint32_t objectID);
  void SendCancelBuff(int32_t buffTemplateID);
  void SendSetSubState(uint8_t subState);

  // ---- event parts of the actor alone ----
  void doPlayerSkillStopEvent(const CommonAI::Zone::PlayerSkillStopEvent& e);
  void doUnitSkillActionChangeEvent(const CommonAI::Zone::UnitSkillActionChangeEvent& e);
  void DoPlayerFocuseTargetEvent(const CommonLang::Ref<CommonAI::Zone::PlayerFocuseTargetEvent>& e);

  // ---- client movement primitives, on the local position ----
  // One step toward (x, y); true when the step is below the minimum (and
  // nothing moves); false, with nothing moved, within one step of it.
  bool PreMoveTo(float x, float y, float speedSEC, int32_t intervalMS);
  bool PreMoveTo(float angle, float speedSEC, int32_t intervalMS);
  // True when blocked by terrain on both axes or by an object.
  bool PreMoveToInner(float angle, float distance);
  // Passes over units; terrain and buildings still block.
  void PreJumpTo(float direction, float speedSEC, int32_t intervalMS);
  // Trims (dx, dy) against terrain and objects; true when it changed.
  bool PreBlockMove(float& dx, float& dy);
  // Pushes the actor out of `u`; `u` stays.
  void PreElasticOtherObject(const ZoneUnit& u);
  // Pushes the actor out of every touching unit near it; true when any.
  bool PreElasticOtherObjects();
  void PreFaceTo(float x, float y);
  void PreTurnTo(float add);
  virtual void PreSetPos(float x, float y);
  virtual void PreMove(float dx, float dy);
  // A skill-driven move replacing the running one.
  PreSkillStartMove* PreSkillMove(float direction, float rotateSpeedSEC, int32_t keepTimeMS, float speedSEC,
                                  float speedAdd, float speedAcc, float zspeedSEC, float gravity, float zlimit,
                                  bool isNoneTouch);

  // The unit to aim a launch of `skill` at, or null; `turnNeeded` tells
  // whether the actor must turn to it (untouched without candidates).
  ZoneUnit* PreGetSkillAttackableFirstTarget(const SkillTemplate& skill, bool& turnNeeded);

 protected:
  ZoneActor(const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info,
            const CommonLang::Ref<CommonAI::Zone::LockActorEvent>& e, ZoneLayer& layer);
  void Init() override;
  void Disposing() override;
  void UpdatePos(int32_t intervalMS) override;
  void doLaunchSkillAction(const CommonLang::Ref<CommonAI::Zone::UnitLaunchSkillEvent>& e) override;

 private:
  // Whether the player may steer now: in Skill the playing action's flag
  // decides, in Move, Idle and Pick always, otherwise never.
  bool CanControl(bool (ISkillAction::*skillFlag)() const) const;
  friend class PreSkillByClient;

  bool IsClientMode() const;
  void ClearPending(bool axis, bool pos);
  void StopSkillAction();
  void DropSkillMove();
  // The client mode's step of UpdateAI.
  void UpdateClient(int32_t intervalMS);
  void WalkAgents(bool begin, int32_t intervalMS);
  void UpdateCoolDowns(int32_t intervalMS);
  bool IsBlocked(float x, float y) const;
  bool HasSkill(int32_t skillID) const { return GetSkillState(skillID) != nullptr; }

  bool mIsSkillAutoFocusTarget = false;
  bool mIsGuard = false;
  CommonLang::Ref<CommonAI::Zone::LockActorEvent> mLoginData;
  SyncMode mCurrentSyncMode = SyncMode::ForceByServer;
  CommonAI::Zone::SyncPosEvent::UnitPos mRemoteSyncPos;
  CommonLang::Ref<CommonAI::Zone::UnitAxisAction> mSendAxis;
  bool mSendAxisSmoothTurn = false;
  std::optional<CommonLang::TVector2> mSendFaceTo;
  CommonLang::Ref<CommonAI::Zone::UnitUpdatePosAction> mSendPos;
  CommonLang::Ref<CommonAI::Zone::UnitUpdatePosAction> mLastSendPos;
  float mMinStepSEC = 0.0f;
  CommonLang::Ref<CommonAI::Zone::PlayerFocuseTargetEvent> mFocusTarget;
  std::vector<CommonLang::Ref<AbstractAgent>> mAgents;
  std::vector<CommonLang::Ref<AbstractAgent>> mUpdateAgents;
  CommonLang::HashMap<int32_t, CommonLang::Ref<ItemCoolDown>> mCoolDownItems;
  std::vector<CommonLang::Ref<ItemSlot>> mItemSlots;
  CommonLang::Ref<PreSkillStartMove> mSkillMove;
  // Takes the place of the unit's own skill action, which stays null.
  CommonLang::Ref<ISkillAction> mActorSkillAction;
  Event<GuardFocusTargetHandler> mOnGuardFocusTarget;
  // Scratch lists reused every frame.
  std::vector<ZoneUnit*> mPickCandidates;
  std::vector<int32_t> mExpiredItems;
};

// One inventory slot; empty when it holds no items or no template.
class ZoneActor::ItemSlot : public CommonLang::Object {
 public:
  explicit ItemSlot(ZoneUnit& owner) : mOwner(&owner) {}

  ZoneUnit& Owner() const noexcept { return *mOwner; }
  const CommonLang::Ref<CommonAI::Zone::ItemTemplate>& Data() const noexcept { return data; }
  int32_t Count() const noexcept { return count; }
  bool IsEmpty() const noexcept { return count == 0 || data == nullptr; }

 private:
  friend class ZoneActor;
  ZoneUnit* mOwner;  // the actor owns its slots
  CommonLang::Ref<CommonAI::Zone::ItemTemplate> data;
  int32_t count = 0;
};

}  // namespace CommonAIClient
