/*
 * Turns a player's client actions and, in guard mode, its own search for targets and items into
 * state changes of the unit. Handlers record what is wanted (a focused target or item, an
 * attack-move, a waiting skill) and request a state; doSomething later chooses the next state from
 * the same fields. Each tick runs the base update, drops stale focuses, retries the waiting skill
 * and checks the attack-move. The sync mode decides whether positions reported by the client or
 * axis moves computed here drive the unit. Quest records sit apart in a map of their own.
 */
#include "zone/units/instance_player.h"

#include <limits>
#include <utility>

#include "base/io/io_util.h"
#include "base/math/math_vector.h"
#include "base/time/time_pools.h"
#include "zone/data/config.h"
#include "zone/data/properties.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/chat_messages.h"
#include "zone/messages/player_events.h"
#include "zone/messages/scene_events.h"
#include "zone/units/instance_unit_buffs.h"
#include "zone/units/instance_unit_damage_states.h"
#include "zone/units/instance_unit_skill_state.h"
#include "zone/units/move_ai.h"
#include "zone/units/state_kinds_internal.h"
#include "zone/units/unit_statistic.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Helper::AttackReason;
using Helper::QuestState;
using StateKinds::Is;
using CastTarget = SkillTemplate::CastTarget;

namespace {

// The Ref holding `act`, or a copy when the caller holds it elsewhere (the
// handlers keep the action beyond the call).
template <class T>
Ref<T> HeldOrCopy(T& act) {
  // The lock gives null when no shared pointer owns the action, for example one on the caller's
  // stack; the copy then outlives the call.
  auto held = std::static_pointer_cast<T>(static_cast<CommonLang::Object&>(act).weak_from_this().lock());
  return held != nullptr ? held : New<T>(act);
}

// Null in gives null out, so callers need no separate test for a unit without a state.
InstanceUnit::StateSkill* AsSkill(InstanceUnit::State* s) {
  return dynamic_cast<InstanceUnit::StateSkill*>(s);
}

}  // namespace

// The unit's name serves as the player id, with a null name turned into the empty string. The
// guard interval is borrowed from a pool and goes back in the destructor.
InstancePlayer::InstancePlayer(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info,
                               const Str& name, uint8_t force, int32_t level)
    : InstanceUnit(key, zone, info, name, force, level),
      mPlayerUUID(name.IsNullOrEmpty() ? Str::Empty() : name),
      mCheckGuard(CommonLang::IntTimeIntervalPool::Get(zone.CFG().AI_VIEW_TRIGGER_CHECK_TIME_MS)) {
  mSyncInfo->PlayerUUID = mPlayerUUID;
  // Both move states are built once and reused; handlers load the latest action into them before
  // or while they run.
  mControlMove = New<StatePlayerControlMove>(*this);
  mUpdateMove = New<StatePlayerUpdateMove>(*this);
}

InstancePlayer::~InstancePlayer() {
  if (mCheckGuard != nullptr) CommonLang::IntTimeIntervalPool::Put(mCheckGuard);
}

bool InstancePlayer::IntersectObj() const {
  if (Parent().CFG().PLAYER_NONE_TOUCH) return false;
  return InstanceUnit::IntersectObj();
}

// --- Tick and choosing ---

void InstancePlayer::onUpdate() {
  InstanceUnit::onUpdate();
  // The guard step comes first because it drops targets that are no longer active, so the skill
  // step below does not launch at them.
  updateGuard();
  updateCurrentSkill();
  updateAttackTo();
}

void InstancePlayer::onAdded() {
  InstanceUnit::onAdded();
  doSomething();
}

void InstancePlayer::onResetAI() {
  // Only the focus is cleared. A waiting skill or an attack-move survives, and doSomething may
  // take it up again.
  cleanFocus();
  doSomething();
}

void InstancePlayer::updateGuard() {
  // Stale focuses are dropped even outside guard mode, before the early return below.
  if (mFocusTarget != nullptr && !mFocusTarget->IsActive()) mFocusTarget = nullptr;
  if (mFocusPickItem != nullptr && !mFocusPickItem->IsActive()) mFocusPickItem = nullptr;
  if (!IsGuard) return;
  if (mFocusTarget != nullptr) {
    StateSkill* skill = AsSkill(CurrentState());
    InstanceUnit* target = mFocusTarget->TargetUnit();
    // A skill that allows movement is steered toward the target's current position each tick, so
    // it keeps up with a moving target.
    if (skill != nullptr && skill->IsControlMoveable() && target != nullptr) {
      skill->setMoveTo(target->X(), target->Y());
    }
    return;
  }
  // While an item is being fetched no new search starts, so a nearby enemy does not divert the
  // player.
  if (mFocusPickItem != nullptr) return;
  // The interval spaces out the range scans, which would otherwise run on every tick with nothing
  // focused.
  if (!mCheckGuard->Update(Parent().UpdateIntervalMS())) return;
  // The order is a priority: an item in range wins over an enemy, even a nearer one, and allies
  // are considered only when no enemy is found.
  if (InstanceItem* item = findGuardPickItem(); item != nullptr) {
    doFocusPickItem(*item);
  } else if (InstanceUnit* enemy = findGuardTarget(CastTarget::Enemy, AttackReason::Look);
             enemy != nullptr) {
    doFocusAttack(*enemy, CastTarget::Enemy);
  } else if (InstanceUnit* ally = findGuardTarget(CastTarget::AlliesIncludeSelf, AttackReason::Look);
             ally != nullptr) {
    doFocusAttack(*ally, CastTarget::AlliesIncludeSelf);
  }
}

void InstancePlayer::updateCurrentSkill() {
  StateSkill* skill = AsSkill(CurrentState());
  if (skill == nullptr) return;
  // The player's own waiting request goes before the random skill that guard mode would choose.
  if (mWaitingSkill != nullptr && skill->IsCancelableBySkill()) {
    // The local Ref keeps the action alive and unchanged, as doLaunchSkill clears mWaitingSkill
    // while still working with its argument.
    Ref<UnitLaunchSkillAction> waiting = mWaitingSkill;
    doLaunchSkill(waiting);
  } else if (IsGuard && mFocusTarget != nullptr) {
    tryLaunchRandomSkillAndCancelCurrentSkill(mFocusTarget->TargetUnit(), true);
  }
}

void InstancePlayer::updateAttackTo() {
  if (mAttackTo == nullptr) return;
  // A finished order is forgotten. A plain move, one without attack, clears the focus on each tick
  // so that nothing draws the player off its way.
  if (mAttackTo->IsDone()) {
    mAttackTo = nullptr;
  } else if (!mAttackTo->IsAttack()) {
    cleanFocus();
  }
}

void InstancePlayer::doSomething() {
  // The waiting skill comes first, but only while a skill is still the current state. If it cannot
  // launch yet, the base class chooses.
  if (mWaitingSkill != nullptr && AsSkill(CurrentState()) != nullptr) {
    Ref<UnitLaunchSkillAction> waiting = mWaitingSkill;
    if (!doLaunchSkill(waiting)) InstanceUnit::doSomething();
    return;
  }
  // In guard mode the order is item, target, attack-move. The attack-move comes last so that the
  // player deals with its focus first and then walks on to the point.
  if (IsGuard) {
    if (mFocusPickItem != nullptr && mFocusPickItem->IsActive()) {
      changeState(mFocusPickItem);
      return;
    }
    mFocusPickItem = nullptr;
    if (mFocusTarget != nullptr && mFocusTarget->IsActive()) {
      InstanceUnit* target = mFocusTarget->TargetUnit();
      // A supporting focus ends once it has served its ally.
      if (target != nullptr && !Parent().IsAttackable(*this, target, CastTarget::AlliesIncludeSelf,
                                                      AttackReason::Attack, Info().get())) {
        changeState(mFocusTarget);
        return;
      }
    }
    mFocusTarget = nullptr;
    // Taking the same state up again replans its path from where the fight or pick-up left the
    // player, since onStart builds a new MoveAI.
    if (mAttackTo != nullptr && !mAttackTo->IsDone()) {
      changeState(mAttackTo);
      return;
    }
  }
  InstanceUnit::doSomething();
}

// --- Focus ---

void InstancePlayer::cleanFocus() {
  mFocusPickItem = nullptr;
  mFocusTarget = nullptr;
}

InstanceUnit::StateFollowAndAttack* InstancePlayer::doFocusAttack(InstanceUnit& target,
                                                                  CastTarget expect_target) {
  // A plain move order outranks any focus, so the request is refused and an existing focus goes
  // too.
  if (mAttackTo != nullptr && !mAttackTo->IsAttack()) {
    cleanFocus();
    return nullptr;
  }
  if (!Parent().IsAttackable(*this, &target, expect_target, AttackReason::Tracing, Info().get())) {
    cleanFocus();
    return nullptr;
  }
  // The same target keeps its running chase: no new state is made and no event is sent.
  if (mFocusTarget != nullptr && mFocusTarget->TargetUnit() == &target) return mFocusTarget.get();
  mFocusTarget = New<StateFollowAndAttack>(*this, target, expect_target, true);
  // The event goes out only when the state machine accepts. The focus stays set even after a
  // refusal, so doSomething can try it again later in guard mode.
  if (changeState(mFocusTarget)) {
    queueEvent(New<PlayerFocuseTargetEvent>(ID(), target.ID(), expect_target));
  }
  return mFocusTarget.get();
}

InstanceUnit::StateFollowAndPickItem* InstancePlayer::doFocusPickItem(InstanceItem& target) {
  if (mAttackTo != nullptr && !mAttackTo->IsAttack()) {
    cleanFocus();
    return nullptr;
  }
  // Unlike an attack, a pick-up is not tested here for being allowed; findGuardPickItem and
  // doFocusTarget do their own checks before calling.
  if (mFocusPickItem != nullptr && mFocusPickItem->TargetItem() == &target) {
    return mFocusPickItem.get();
  }
  mFocusPickItem = New<StateFollowAndPickItem>(*this, target);
  if (changeState(mFocusPickItem)) {
    // An item has no kind of skill target, hence NA in the event that attacks use as well.
    queueEvent(New<PlayerFocuseTargetEvent>(ID(), target.ID(), CastTarget::NA));
  }
  return mFocusPickItem.get();
}

InstanceUnit* InstancePlayer::findGuardTarget(CastTarget expect, AttackReason reason) {
  // Without an available skill for this kind of target the scan is pointless, so it is skipped.
  if (getAvailableSkill(expect) == nullptr) return nullptr;
  InstanceUnit* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  InstanceZone& zone = Parent();
  zone.ForEachNearObjects<InstanceUnit>(X(), Y(), GuardRange(), [&](InstanceUnit* u, bool&) {
    if (!zone.IsAttackable(*this, u, expect, reason, Info().get())) return;
    const float dx = u->X() - X();
    const float dy = u->Y() - Y();
    // Squares are enough for comparing: offsets of 3 and 4 give 25, which beats offsets of 0 and 6
    // with 36. On a tie the unit found first stays.
    const float d = dx * dx + dy * dy;
    if (best == nullptr || d < bestDistance) {
      best = u;
      bestDistance = d;
    }
  });
  return best;
}

InstanceItem* InstancePlayer::findGuardPickItem() {
  InstanceItem* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  // Same nearest-first search as findGuardTarget, with IsPickable in place of the attack test.
  Parent().ForEachNearObjects<InstanceItem>(X(), Y(), GuardRange(), [&](InstanceItem* item, bool&) {
    if (!item->IsPickable(*this)) return;
    const float dx = item->X() - X();
    const float dy = item->Y() - Y();
    const float d = dx * dx + dy * dy;
    if (best == nullptr || d < bestDistance) {
      best = item;
      bestDistance = d;
    }
  });
  return best;
}

// --- Action dispatch ---

void InstancePlayer::onAction(ObjectAction& act) {
  // A dead player's move or skill request falls through to dispatchAlways, which does not know it
  // and so ignores it. A living player's request goes there only when dispatchLiving has no
  // handler for it.
  if (!IsDead() && dispatchLiving(act)) return;
  dispatchAlways(act);
}

// True means the kind of action was recognised, not that its handler achieved anything; a skill
// that fails to launch still counts as dispatched.
bool InstancePlayer::dispatchLiving(ObjectAction& act) {
  if (auto* a = dynamic_cast<UnitMoveAction*>(&act)) {
    doMove(*a);
  } else if (auto* a = dynamic_cast<UnitAxisAction*>(&act)) {
    doAxis(*a);
  } else if (auto* a = dynamic_cast<UnitFaceToAction*>(&act)) {
    doFaceTo(*a);
  } else if (auto* a = dynamic_cast<UnitStopMoveAction*>(&act)) {
    doStopMove(*a);
  } else if (auto* a = dynamic_cast<UnitLaunchSkillAction*>(&act)) {
    // The action may be stored as the waiting skill, so it must be owned beyond this call.
    doLaunchSkill(HeldOrCopy(*a));
  } else if (auto* a = dynamic_cast<UnitUseItemAction*>(&act)) {
    doUseItem(*a);
  } else if (auto* a = dynamic_cast<UnitPickObjectAction*>(&act)) {
    doPickObject(*a);
  } else if (auto* a = dynamic_cast<UnitUpdatePosAction*>(&act)) {
    doUnitUpdatePos(HeldOrCopy(*a));
  } else if (auto* a = dynamic_cast<UnitCancelBuffAction*>(&act)) {
    doCancelBuff(*a);
  } else if (auto* a = dynamic_cast<UnitSetSubStateAction*>(&act)) {
    doUnitSetSubStateAction(*a);
  } else {
    return false;
  }
  return true;
}

void InstancePlayer::dispatchAlways(ObjectAction& act) {
  if (auto* a = dynamic_cast<UnitReadAction*>(&act)) {
    doReady(*a);
  } else if (auto* a = dynamic_cast<UnitGuardAction*>(&act)) {
    doGuard(*a);
  } else if (auto* a = dynamic_cast<UnitAttackToAction*>(&act)) {
    doAttackTo(*a);
  } else if (auto* a = dynamic_cast<UnitFocuseTargetAction*>(&act)) {
    doFocusTarget(*a);
  } else if (auto* a = dynamic_cast<ChatAction*>(&act)) {
    doChat(*a);
  } else if (auto* a = dynamic_cast<UnitSetSyncModeAction*>(&act)) {
    doSetSyncMode(*a);
  } else if (auto* a = dynamic_cast<UnitGetStatisticRequest*>(&act)) {
    doGetStatisticRequest(*a);
  }
}

bool InstancePlayer::doRequest(ActorRequest& req) {
  auto* statistic = dynamic_cast<UnitGetStatisticRequest*>(&req);
  // False tells the caller that this kind of request was not handled; no response is sent then.
  if (statistic == nullptr) return false;
  doGetStatisticRequest(*statistic);
  return true;
}

// --- Handlers ---

void InstancePlayer::doReady(UnitReadAction&) {
  // The flag latches, so the zone is told once however often the client repeats itself.
  if (IsReady) return;
  IsReady = true;
  Parent().cb_playerReady(*this);
}

void InstancePlayer::doMove(UnitMoveAction& act) {
  // A running skill is not interrupted. It only receives the goal, and the focus is kept; without
  // a skill the focus goes, because the player has chosen another way.
  if (StateSkill* skill = AsSkill(CurrentState()); skill != nullptr) {
    skill->setMoveTo(act.x, act.y);
    return;
  }
  cleanFocus();
  startMoveTo(act.x, act.y);
}

void InstancePlayer::doAxis(UnitAxisAction& ma) {
  Ref<UnitAxisAction> act = HeldOrCopy(ma);
  if (StateSkill* skill = AsSkill(CurrentState()); skill != nullptr) {
    // Stretches the axis into a distant point for setMoveTo below, so the skill moves on in that
    // direction instead of stopping after an axis-sized step. Equal factors leave the direction as
    // it was.
    ma.dx *= 100.0f;
    ma.dy *= 100.0f;
    if (ma.IsZero()) {
      skill->setMoveTo(nullptr);
    } else if (skill->IsCancelableByMove()) {
      cleanFocus();
      if (mCurrentSyncMode == SyncMode::MoveByClient_PreSkillByClient) {
        skill->block(mUpdateMove);
      } else {
        mControlMove->Action(act);
        skill->block(mControlMove);
      }
    } else {
      mControlMove->Action(act);
      // At (10, 20) an axis of (0.5, -1) gives the goal (60, -80).
      skill->setMoveTo(X() + ma.dx, Y() + ma.dy);
    }
    return;
  }
  // Here the client moves the unit itself and reports positions through doUnitUpdatePos, so an
  // axis outside a skill has no effect.
  if (mCurrentSyncMode == SyncMode::MoveByClient_PreSkillByClient) return;
  cleanFocus();
  // A zero axis means the control was let go, so the unit chooses its next state instead of
  // walking on.
  if (ma.IsZero()) {
    doSomething();
  } else {
    mControlMove->Action(act);
    changeState(mControlMove);
  }
}

void InstancePlayer::doFaceTo(UnitFaceToAction& act) {
  // Turning is allowed only while idle or moving, so that a skill or another status keeps its own
  // facing.
  const UnitActionStatus st = CurrentActionStatus();
  if (st == UnitActionStatus::Idle || st == UnitActionStatus::Move) faceTo(act.Direction);
}

void InstancePlayer::doStopMove(UnitStopMoveAction&) {
  cleanFocus();
  State* current = CurrentState();
  if (StateSkill* skill = AsSkill(current); skill != nullptr) {
    // Stopping during a skill removes only its movement goal; the skill runs on. Of the other
    // states, just the two walking ones tested below are ended.
    skill->setMoveTo(nullptr);
  } else if (current != nullptr && (Is<StateMove>(*current) || Is<StatePlayerControlMove>(*current))) {
    doSomething();
    SetActionStatus(UnitActionStatus::Idle);
  }
}

bool InstancePlayer::doLaunchSkill(const Ref<UnitLaunchSkillAction>& sk) {
  LaunchSkillParam param(sk->TargetObjID, sk->SpellTargetPos, sk->IsAutoFocusNearTarget());
  // Any successful launch clears the waiting skill, including a different one that was stored
  // earlier.
  if (launchSkill(sk->SkillID, param) != nullptr) {
    mWaitingSkill = nullptr;
    return true;
  }
  StateSkill* running = AsSkill(CurrentState());
  // Only one request waits, and the latest wins. With skill 7 running, a failed request for 9 is
  // stored and retried by updateCurrentSkill once 7 can be cancelled by a skill; a failed request
  // for 7 itself is not stored. With no skill running nothing is stored either.
  if (running != nullptr && running->SkillData() != nullptr &&
      running->SkillData()->ID != sk->SkillID) {
    mWaitingSkill = sk;
  } else if (mWaitingSkill == sk) {
    // The same skill is running again: the request has nothing to wait for.
    mWaitingSkill = nullptr;
  }
  return false;
}

void InstancePlayer::doGetStatisticRequest(UnitGetStatisticRequest& req) {
  auto rsp = New<UnitGetStatisticResponse>();
  if (req.RequestObjectsID != nullptr) {
    // Unknown ids and units without a statistic are left out, so the answer can be shorter than
    // the request. It is sent even when empty.
    for (uint32_t id : *req.RequestObjectsID) {
      InstanceUnit* unit = Parent().getUnit(id);
      if (unit == nullptr || unit->Statistic() == nullptr) continue;
      rsp->Statistics->Put(id, unit->Statistic()->ToUnitStatisticData());
    }
  }
  Parent().sendActorResponse(*this, req, rsp);
}

void InstancePlayer::doFocusTarget(UnitFocuseTargetAction& focus) {
  // Outside guard mode a focus would have no effect in doSomething, so the request is dropped.
  if (!IsGuard) return;
  // Cleared before the focus calls, because a pending plain move would make them refuse.
  mAttackTo = nullptr;
  InstanceZoneObject* obj = Parent().getObject<InstanceZoneObject>(focus.targetUnitID);
  if (auto* unit = dynamic_cast<InstanceUnit*>(obj); unit != nullptr) {
    // A unit that cannot be fought leaves the present focus untouched, whereas an id that is
    // neither unit nor item clears it.
    if (IsNoneSkill() || !unit->IsActive()) return;
    doFocusAttack(*unit, CastTarget::Enemy);
  } else if (auto* item = dynamic_cast<InstanceItem*>(obj); item != nullptr) {
    if (!item->Enable()) return;
    doFocusPickItem(*item);
  } else {
    cleanFocus();
  }
}

void InstancePlayer::doAttackTo(UnitAttackToAction& act) {
  // An attack-move keeps the focus, so a fight in progress goes on first; a plain move abandons
  // it.
  if (!act.attack) cleanFocus();
  // Stored before the request, so in guard mode doSomething can take the order up later if the
  // current state refuses it now.
  mAttackTo = New<StatePlayerAttackTo>(*this, act.targetX, act.targetY, act.attack);
  changeState(mAttackTo);
}

void InstancePlayer::doUseItem(UnitUseItemAction& act) { UseInventoryItem(act.Index, act.Count); }

void InstancePlayer::doPickObject(UnitPickObjectAction& act) {
  InstanceZoneObject* obj = Parent().getObject<InstanceZoneObject>(act.PickableObjectID);
  if (auto* item = dynamic_cast<InstanceItem*>(obj); item != nullptr) {
    item->PickItem(*this);
  } else if (auto* unit = dynamic_cast<InstanceUnit*>(obj); unit != nullptr) {
    PickUnit(*unit);
  }
}

void InstancePlayer::doChat(ChatAction& chat) {
  auto evt = New<ChatEvent>(chat.To);
  // The sender is filled in from the unit itself; the action's own fields supply only the text and
  // the receiver.
  evt->FromPlayerUUID = mPlayerUUID;
  evt->Message = chat.Message;
  switch (chat.To) {
    case ChatMessageType::PlayerToAll:
      break;
    case ChatMessageType::PlayerToForce:
      evt->Force = Force();
      break;
    case ChatMessageType::PlayerToPlayer: {
      InstancePlayer* to = Parent().getPlayerByUUID(chat.TargetPlayerUUID);
      // A message to a player who is not in the zone is dropped without an answer, as is an
      // unknown kind of message below.
      if (to == nullptr) return;
      evt->ToPlayerUUID = to->PlayerUUID();
      break;
    }
    default:
      return;
  }
  Parent().queueEvent(evt);
}

void InstancePlayer::doUnitUpdatePos(const Ref<UnitUpdatePosAction>& act) {
  // In the other sync modes movement is worked out here, so reported positions are ignored.
  if (mCurrentSyncMode != SyncMode::MoveByClient_PreSkillByClient) return;
  // Recorded before the state checks, so mUpdateMove has the newest report even when the position
  // is not applied below.
  mUpdateMove->SetPos(act);
  State* current = CurrentState();
  if (StateSkill* skill = AsSkill(current); skill != nullptr) {
    skill->doUpdatePosByClient(*act);
    return;
  }
  const auto st = static_cast<UnitActionStatus>(act->st);
  if (current != nullptr && Is<StatePickObject>(*current)) {
    // Only real movement breaks off a pick-up. Reports with another status are ignored here,
    // otherwise a client standing still would interrupt it.
    if (st == UnitActionStatus::Move) {
      faceTo(act->d);
      setPos(act->x, act->y, IntersectMap());
      changeState(mUpdateMove);
    }
    return;
  }
  // In these states the player does not control the unit, so the position is not applied and no
  // state is requested.
  if (current != nullptr && (Is<StateDamage>(*current) || Is<StateDead>(*current) ||
                             Is<IStateNoneControllable>(*current))) {
    return;
  }
  const UnitActionStatus now = CurrentActionStatus();
  // The same applies to any other status in which the unit is neither standing nor walking.
  if (now != UnitActionStatus::Idle && now != UnitActionStatus::Move) return;
  faceTo(act->d);
  setPos(act->x, act->y, IntersectMap());
  // A report of movement enters or keeps the client-driven state; a report of idling lets the unit
  // choose its next state.
  if (st == UnitActionStatus::Move) {
    changeState(mUpdateMove);
  } else if (st == UnitActionStatus::Idle) {
    doSomething();
  }
}

void InstancePlayer::doGuard(UnitGuardAction& act) {
  // A repeated request must not reach resetAI, which would throw away the running focus.
  if (act.guard == IsGuard) return;
  IsGuard = act.guard;
  if (IsGuard) {
    // Guard mode launches skills on its own, so skill control moves to the server whatever the
    // sync mode is.
    mIsSkillControlByServer = true;
    mCheckGuard->Reset();
  } else {
    // Leaving guard mode goes back to what the sync mode implies: client control in
    // MoveByClient_PreSkillByClient, server control otherwise.
    mIsSkillControlByServer = mCurrentSyncMode != SyncMode::MoveByClient_PreSkillByClient;
    mAttackTo = nullptr;
    cleanFocus();
  }
  resetAI();
}

void InstancePlayer::doSetSyncMode(UnitSetSyncModeAction& act) {
  mCurrentSyncMode = act.Mode;
  // The client controls skills only with MoveByClient_PreSkillByClient and guard off. doGuard
  // applies the same rule when guard changes, so the two must stay in step.
  mIsSkillControlByServer = !(act.Mode == SyncMode::MoveByClient_PreSkillByClient && !IsGuard);
}

void InstancePlayer::doCancelBuff(UnitCancelBuffAction& act) {
  BuffState* buff = GetBuffByID(act.BuffID);
  // Unknown buffs and those whose data does not let the bearer cancel them are left in place.
  if (buff == nullptr || buff->Data() == nullptr || !buff->Data()->IsCancelBySelf) return;
  removeBuff(act.BuffID, "client_removed");
}

void InstancePlayer::doUnitSetSubStateAction(UnitSetSubStateAction& act) {
  SetActionSubState(act.UnitSubState);
}

// --- Lock-actor event ---

Ref<LockActorEvent> InstancePlayer::GenLockActorEvent(const Str& displayName, float inRange,
                                                      float outRange, int32_t updateInterval) {
  auto evt = New<LockActorEvent>();
  evt->ServerUpdateInterval = updateInterval;
  evt->ClientSyncObjectRange = inRange;
  evt->ClientSyncObjectOutRange = outRange;
  // Cloned because the fields below are overwritten for this event alone; writing into the
  // generated record could change data that others share.
  Ref<SyncUnitInfo> data = CommonLang::IOUtil::CloneIExternalizable<SyncUnitInfo>(
      &TemplateManager::MessageCodec(), GenSyncUnitInfo(true));
  data->Name = displayName;
  data->x = X();
  data->y = Y();
  data->CurrentBuffStatus = GetCurrentBuffStatus();
  evt->UnitData = data;
  if (Info()->Properties != nullptr) {
    // The cast gives null if the clone is not an IUnitProperties.
    evt->GameServerProp = std::dynamic_pointer_cast<IUnitProperties>(Info()->Properties->Clone());
  }
  evt->Skills = GetSkillEvent();
  evt->CurrentSkillStatus = GetCurrentSkillStatus();
  evt->CurrentItemStatus = GetCurrentItemStatus();
  evt->CurrentPlayerVars = GetCurrentUnitVars();
  return evt;
}

// --- Quests ---

void InstancePlayer::InitQuestData(const std::vector<Ref<QuestData>>& datas) {
  for (const Ref<QuestData>& q : datas) {
    // The map holds the caller's own QuestData objects, not copies, so later changes show in them.
    // Null entries and null ids are skipped.
    if (q != nullptr && !q->QuestID.IsNull()) mQuests.Put(q->QuestID, q);
  }
}

bool InstancePlayer::IsQuestAccepted(const Str& quest) const {
  Ref<QuestData> q = GetQuest(quest);
  return q != nullptr && q->State == QuestState::Accepted;
}

Str InstancePlayer::GetQuestStatus(const Str& quest, const Str& key) const {
  Ref<QuestData> q = GetQuest(quest);
  // An unknown quest, a null key and an attribute that was never set all give the same default
  // Str, so callers cannot tell them apart.
  if (q == nullptr || key.IsNull()) return Str();
  Str value;
  return q->Attributes.TryGetValue(key, value) ? value : Str();
}

Ref<InstancePlayer::QuestData> InstancePlayer::GetQuest(const Str& quest) const {
  if (quest.IsNull()) return nullptr;
  Ref<QuestData> q;
  return mQuests.TryGetValue(quest, q) ? q : nullptr;
}

Ref<InstancePlayer::QuestData> InstancePlayer::doQuestAccepted(const Str& quest) {
  if (quest.IsNullOrEmpty()) return nullptr;
  // Accepting makes a fresh record each time, so the new one carries no attributes from an earlier
  // acceptance.
  auto q = New<QuestData>(quest);
  q->State = QuestState::Accepted;
  mQuests.Put(quest, q);
  return q;
}

Ref<InstancePlayer::QuestData> InstancePlayer::doQuestCommitted(const Str& quest) {
  Ref<QuestData> q = GetQuest(quest);
  if (q == nullptr) return nullptr;
  // The record leaves the map but goes back to the caller with its final state, so the caller can
  // still report on a quest that GetQuest no longer finds.
  mQuests.Remove(quest);
  q->State = QuestState::Commited;
  return q;
}

Ref<InstancePlayer::QuestData> InstancePlayer::doQuestDropped(const Str& quest) {
  Ref<QuestData> q = GetQuest(quest);
  // Null means the quest was not held, so there was nothing to drop.
  if (q == nullptr) return nullptr;
  mQuests.Remove(quest);
  q->State = QuestState::Uncharted;
  return q;
}

Ref<InstancePlayer::QuestData> InstancePlayer::doQuestStatusChanged(const Str& quest, const Str& key,
                                                                    const Str& value) {
  Ref<QuestData> q = GetQuest(quest);
  // Returns null for an unknown quest, but the unchanged record for a null key.
  if (q == nullptr || key.IsNull()) return q;
  q->Attributes.Put(key, value);
  return q;
}

// --- StatePlayerControlMove ---

Str InstancePlayer::StatePlayerControlMove::ToString() const {
  return "CommonAI.Zone.Instance.InstancePlayer+StatePlayerControlMove";
}

void InstancePlayer::StatePlayerControlMove::Action(const Ref<UnitAxisAction>& act) {
  mAction = act;
  // The direction is worked out once here and reused every tick, so one axis action keeps the unit
  // walking until the state is left. A null action keeps the last direction.
  if (act != nullptr) mDirection = CommonLang::MathVector::getDegree(act->dx, act->dy);
}

void InstancePlayer::StatePlayerControlMove::onStart() { unit().SetActionStatus(UnitActionStatus::Move); }

void InstancePlayer::StatePlayerControlMove::onUpdate() {
  InstanceUnit& u = unit();
  u.SetActionStatus(UnitActionStatus::Move);
  u.faceTo(mDirection);
  // Uses the unit's direction after faceTo rather than mDirection, so it walks the way it really
  // faces.
  u.moveBlockTo(u.Direction(), u.MoveSpeedSEC(), zone().UpdateIntervalMS());
}

// --- StatePlayerUpdateMove ---

Str InstancePlayer::StatePlayerUpdateMove::ToString() const {
  return "CommonAI.Zone.Instance.InstancePlayer+StatePlayerUpdateMove";
}

bool InstancePlayer::StatePlayerUpdateMove::IsPosChanged() const {
  // The comparison is exact, so the smallest difference counts as a change; without a report there
  // is none.
  return act != nullptr && (act->x != unit().X() || act->y != unit().Y());
}

void InstancePlayer::StatePlayerUpdateMove::onStart() { unit().SetActionStatus(UnitActionStatus::Move); }

void InstancePlayer::StatePlayerUpdateMove::onUpdate() {
  // Does not move the unit: doUnitUpdatePos has already set the position, and this only keeps the
  // status.
  unit().SetActionStatus(UnitActionStatus::Move);
}

// --- StatePlayerAttackTo ---

InstancePlayer::StatePlayerAttackTo::StatePlayerAttackTo(InstancePlayer& unit, float x, float y,
                                                         bool attack)
    : State(unit), target(New<TargetPos>(x, y)), is_attack(attack) {}

InstancePlayer::StatePlayerAttackTo::~StatePlayerAttackTo() = default;

Str InstancePlayer::StatePlayerAttackTo::ToString() const {
  return "CommonAI.Zone.Instance.InstancePlayer+StatePlayerAttackTo";
}

void InstancePlayer::StatePlayerAttackTo::onStart() {
  moveAI = New<MoveAI>(unit(), true, 0);
  // Set before FindPath, so the first plan already obeys it.
  moveAI->IsNoWayAutoFindNear = false;
  if (target != nullptr) {
    moveAI->FindPath(target->X(), target->Y());
    unit().SetActionStatus(UnitActionStatus::Move);
  } else {
    unit().SetActionStatus(UnitActionStatus::Idle);
  }
}

void InstancePlayer::StatePlayerAttackTo::onUpdate() {
  // A null target marks a finished order; the unit then chooses something else.
  if (target == nullptr) {
    unit().doSomething();
    return;
  }
  const MoveBlockResult res = moveAI->Update();
  // Finding no way does not end the order alone; the move must also have shrunk to the minimum
  // step.
  if (res.HasFlag(MoveResult::MOVE_RESULT_ARRIVED) ||
      (res.HasFlag(MoveResult::MOVE_RESULT_MIN_STEP) && res.HasFlag(MoveResult::MOVE_RESULT_NO_WAY))) {
    do_stop();
  } else if (res.HasFlag(MoveResult::MOVE_RESULT_BLOCK_OBJ)) {
    InstanceUnit& u = unit();
    const float tx = target->X();
    const float ty = target->Y();
    // Tests whether the goal lies inside an object's body. With the goal at (10, 0), a blocker at
    // (9, 0) with body size 1.5 gives 1 <= 2.25, so the order ends instead of pushing on toward an
    // occupied point.
    const auto within = [tx, ty](const InstanceZoneObject& o) {
      const float dx = tx - o.X();
      const float dy = ty - o.Y();
      return dx * dx + dy * dy <= o.BodyBlockSize() * o.BodyBlockSize();
    };
    if (within(u) || (res.obj != nullptr && within(*res.obj))) do_stop();
  }
}

void InstancePlayer::StatePlayerAttackTo::do_stop() {
  // Cleared before doSomething, which could otherwise take this same order up again.
  target = nullptr;
  unit().doSomething();
}

}  // namespace CommonAI::Zone::Instance
