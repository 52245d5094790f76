#pragma once

// InstancePlayer: the unit a player drives (unit type TYPE_PLAYER). Every
// order arrives as a client action; the unit also has a guard mode in
// which it picks up items and fights or supports units around it by
// itself. The sync mode decides whether the server or the client moves it.
//
// Threading: the zone's thread only.

#include <cstdint>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/math/i_vector2.h"
#include "base/time/time_interval.h"
#include "zone/instance/quest_data.h"
#include "zone/messages/client_actions.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_ai_states.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone {
class ChatAction;
class LockActorEvent;
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

class MoveAI;

class InstancePlayer : public InstanceUnit {
 public:
  using QuestData = Helper::QuestData;

  class StatePlayerControlMove;
  class StatePlayerUpdateMove;
  class StatePlayerAttackTo;

  InstancePlayer(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
                 const CommonLang::Str& name, uint8_t force, int32_t level);
  ~InstancePlayer() override;

  const CommonLang::Str& PlayerUUID() const noexcept { return mPlayerUUID; }
  SyncMode ClientSyncMode() const noexcept { return mCurrentSyncMode; }
  bool IsSkillControllableByServer() const override { return mIsSkillControlByServer; }
  bool IsPlayer() const override { return true; }
  bool IntersectObj() const override;
  void onUpdateRecover() override { InstanceUnit::onUpdateRecover(); }

  // Set by the host.
  CommonLang::Str ClientID;
  bool IsGuard = false;
  bool IsReady = false;

  // The running orders; each may be null.
  StateFollowAndAttack* FocusTarget() const noexcept { return mFocusTarget.get(); }
  StateFollowAndPickItem* FocusPickItem() const noexcept { return mFocusPickItem.get(); }
  StatePlayerAttackTo* AttackTo() const noexcept { return mAttackTo.get(); }
  UnitLaunchSkillAction* WaitingSkill() const noexcept { return mWaitingSkill.get(); }
  StatePlayerControlMove& ControlMove() const noexcept { return *mControlMove; }
  StatePlayerUpdateMove& UpdateMove() const noexcept { return *mUpdateMove; }

  // Hooks for a host (nothing here).
  virtual void OnDisconnected() {}
  virtual void OnReconnected(const CommonLang::Ref<UnitInfo>& /*temp*/, uint8_t /*force*/,
                             int32_t /*level*/, const CommonLang::Vector::Vector2& /*enterPos*/) {}
  // What a client needs to take this unit over.
  virtual CommonLang::Ref<LockActorEvent> GenLockActorEvent(const CommonLang::Str& displayName,
                                                            float inRange, float outRange,
                                                            int32_t updateInterval);

  virtual void updateCurrentSkill();
  virtual void updateGuard();
  virtual void updateAttackTo();
  virtual InstanceUnit* findGuardTarget(SkillTemplate::CastTarget expect, Helper::AttackReason reason);
  virtual StateFollowAndAttack* doFocusAttack(InstanceUnit& target,
                                              SkillTemplate::CastTarget expect_target);
  virtual InstanceItem* findGuardPickItem();
  virtual StateFollowAndPickItem* doFocusPickItem(InstanceItem& target);
  // Forgets the focus states (they are not stopped).
  virtual void cleanFocus();
  // Answers a statistic request; false for any other request.
  virtual bool doRequest(ActorRequest& req);

  // The action handlers.
  virtual void doReady(UnitReadAction& act);
  virtual void doMove(UnitMoveAction& act);
  virtual void doAxis(UnitAxisAction& act);
  virtual void doFaceTo(UnitFaceToAction& act);
  virtual void doStopMove(UnitStopMoveAction& act);
  virtual bool doLaunchSkill(const CommonLang::Ref<UnitLaunchSkillAction>& sk);
  virtual void doGetStatisticRequest(UnitGetStatisticRequest& req);
  virtual void doFocusTarget(UnitFocuseTargetAction& focus);
  virtual void doAttackTo(UnitAttackToAction& act);
  virtual void doUseItem(UnitUseItemAction& act);
  virtual void doPickObject(UnitPickObjectAction& act);
  virtual void doChat(ChatAction& chat);
  virtual void doUnitUpdatePos(const CommonLang::Ref<UnitUpdatePosAction>& act);
  virtual void doGuard(UnitGuardAction& act);
  virtual void doSetSyncMode(UnitSetSyncModeAction& act);
  virtual void doCancelBuff(UnitCancelBuffAction& act);
  virtual void doUnitSetSubStateAction(UnitSetSubStateAction& act);

  // --- Quests ---
  virtual void InitQuestData(const std::vector<CommonLang::Ref<QuestData>>& datas);
  virtual bool IsQuestAccepted(const CommonLang::Str& quest) const;
  // Null when the record or the key is missing.
  virtual CommonLang::Str GetQuestStatus(const CommonLang::Str& quest, const CommonLang::Str& key) const;
  virtual CommonLang::Ref<QuestData> GetQuest(const CommonLang::Str& quest) const;
  CommonLang::Ref<QuestData> doQuestAccepted(const CommonLang::Str& quest);
  CommonLang::Ref<QuestData> doQuestCommitted(const CommonLang::Str& quest);
  CommonLang::Ref<QuestData> doQuestDropped(const CommonLang::Str& quest);
  CommonLang::Ref<QuestData> doQuestStatusChanged(const CommonLang::Str& quest,
                                                  const CommonLang::Str& key,
                                                  const CommonLang::Str& value);

  void doSomething() override;

 protected:
  void onUpdate() override;
  void onAdded() override;
  void onAction(ObjectAction& act) override;
  void onResetAI() override;

 private:
  // The handlers a living unit only gets; false when `act` is none of them.
  bool dispatchLiving(ObjectAction& act);
  void dispatchAlways(ObjectAction& act);

  CommonLang::Str mPlayerUUID;
  SyncMode mCurrentSyncMode = SyncMode::ForceByServer;
  bool mIsSkillControlByServer = true;
  CommonLang::Ref<CommonLang::TimeInterval<int32_t>> mCheckGuard;
  CommonLang::HashMap<CommonLang::Str, CommonLang::Ref<QuestData>> mQuests;
  CommonLang::Ref<UnitLaunchSkillAction> mWaitingSkill;
  CommonLang::Ref<StatePlayerControlMove> mControlMove;
  CommonLang::Ref<StatePlayerUpdateMove> mUpdateMove;
  CommonLang::Ref<StateFollowAndAttack> mFocusTarget;
  CommonLang::Ref<StateFollowAndPickItem> mFocusPickItem;
  CommonLang::Ref<StatePlayerAttackTo> mAttackTo;
};

// Joystick steering: walks along the stored direction until replaced.
class InstancePlayer::StatePlayerControlMove : public InstanceUnit::State {
 public:
  explicit StatePlayerControlMove(InstancePlayer& unit) : State(unit) {}
  bool onBlock(State&) override { return true; }
  CommonLang::Str ToString() const override;
  // Also takes the direction of the axis.
  void Action(const CommonLang::Ref<UnitAxisAction>& act);
  const CommonLang::Ref<UnitAxisAction>& Action() const noexcept { return mAction; }
  float Direction() const noexcept { return mDirection; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override {}

 private:
  float mDirection = 0.0f;
  CommonLang::Ref<UnitAxisAction> mAction;
};

// The client moves the unit; the position comes only from its reports.
class InstancePlayer::StatePlayerUpdateMove : public InstanceUnit::State {
 public:
  explicit StatePlayerUpdateMove(InstancePlayer& unit) : State(unit) {}
  bool onBlock(State&) override { return true; }
  CommonLang::Str ToString() const override;
  void SetPos(const CommonLang::Ref<UnitUpdatePosAction>& act) { this->act = act; }
  const CommonLang::Ref<UnitUpdatePosAction>& LastReport() const noexcept { return act; }
  bool IsPosChanged() const;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override {}

 private:
  CommonLang::Ref<UnitUpdatePosAction> act;
};

// Walks to a point; with attack on, guard mode fights on the way and comes
// back to the walk afterwards.
class InstancePlayer::StatePlayerAttackTo : public InstanceUnit::State {
 public:
  class TargetPos;

  StatePlayerAttackTo(InstancePlayer& unit, float x, float y, bool attack);
  ~StatePlayerAttackTo() override;
  bool onBlock(State&) override { return true; }
  CommonLang::Str ToString() const override;
  bool IsDone() const noexcept { return target == nullptr; }
  bool IsAttack() const noexcept { return is_attack; }
  TargetPos* Target() const noexcept { return target.get(); }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override {}

 private:
  void do_stop();

  CommonLang::Ref<TargetPos> target;
  CommonLang::Ref<MoveAI> moveAI;
  bool is_attack;
};

class InstancePlayer::StatePlayerAttackTo::TargetPos : public CommonLang::Object,
                                                       public CommonLang::IPositionObject {
 public:
  TargetPos(float x, float y) : x(x), y(y) {}
  float X() const override { return x; }
  float Y() const override { return y; }
  float Direction() const override { return 0.0f; }
  float RadiusSize() const override { return 0.0f; }

 private:
  float x;
  float y;
};

}  // namespace CommonAI::Zone::Instance
