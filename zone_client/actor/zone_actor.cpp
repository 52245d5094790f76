/*
 * Runs the locally controlled unit: zone events and position syncs update its state, and the send
 * operations turn player intent into actions for the layer. Guard mode and the layer's sync mode
 * decide whether the plain unit code, the zone or the client drives position and state. Some
 * operations send at once, while steering and position reports are stored until UpdateAI acts on
 * them. UpdateAI opens the agents' frame and steps the skill action; Update closes that frame
 * after the unit's update and the item cool-downs. Both return early when the frame interval is
 * not positive.
 */
#include "zone_client/actor/zone_actor.h"

#include <algorithm>

#include "base/math/math_wrapper.h"
#include "zone/data/config.h"
#include "zone/data/template_manager.h"
#include "zone_client/actor/zone_actor_skill_actions.h"
#include "zone_client/agents/abstract_agent.h"
#include "zone_client/unit/zone_unit_buffs.h"
#include "zone_client/unit/zone_unit_skills.h"

namespace CommonAIClient {

using CommonAI::Zone::ItemTemplate;
using CommonAI::Zone::LockActorEvent;
using CommonAI::Zone::SyncMode;
using CommonAI::Zone::SyncPosEvent;
using CommonAI::Zone::UnitActionStatus;
using CommonAI::Zone::UnitInfo;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

// Casts without a range check, so a byte outside the named states passes through and just compares
// unequal to them.
UnitActionStatus ActorToStatus(uint8_t v) { return static_cast<UnitActionStatus>(v); }

}  // namespace

// ---- construction ----

Ref<ZoneActor> ZoneActor::Create(const Ref<UnitInfo>& info, const Ref<LockActorEvent>& e, ZoneLayer& layer) {
  // Init runs on the finished object because virtual calls made inside a base constructor would
  // not reach ZoneActor's overrides.
  Ref<ZoneActor> actor(new ZoneActor(info, e, layer));
  actor->Init();
  return actor;
}

// `e` must not be null, since the base initialiser already reads UnitData from it. It is kept
// because Init and OnAdded take the variables, skills and status lists from it later.
ZoneActor::ZoneActor(const Ref<UnitInfo>& info, const Ref<LockActorEvent>& e, ZoneLayer& layer)
    : ZoneUnit(info, e->UnitData, layer, nullptr), mLoginData(e) {
  mMinStepSEC = layer.Templates().CFG()->OBJECT_MOVE_TO_MIN_STEP_SEC;
}

void ZoneActor::Init() {
  ZoneUnit::Init();
  // The real skill set comes with OnAdded.
  ResetSkills(nullptr);
  // Gives empty slots at the template's size; OnAdded replaces them if the login data carries an
  // item list.
  ResetItems();
  if (mLoginData->CurrentPlayerVars != nullptr)
    for (const auto& var : *mLoginData->CurrentPlayerVars)
      if (var != nullptr) mEnvironmentVarMap.Put(var->Key, var->Value);
}

ZoneActor::~ZoneActor() = default;

void ZoneActor::OnAdded() {
  ZoneUnit::OnAdded();
  // The login skill set goes through DoEvent, so it takes the same path as a skill event that
  // arrives later.
  if (mLoginData->Skills != nullptr) DoEvent(mLoginData->Skills);
  SyncBuffStatus(mSyncInfo->CurrentBuffStatus);
  SyncSkillStatus(mLoginData->CurrentSkillStatus);
  SyncItems(mLoginData->CurrentItemStatus);
  // Recording the mode along with this first report keeps UpdateAI from sending it again; from
  // here on only a different mode is reported.
  mCurrentSyncMode = Parent().ActorSyncMode();
  SendAction(New<CommonAI::Zone::UnitSetSyncModeAction>(ObjectID(), mCurrentSyncMode));
}

// Agents are disposed directly, not through the layer's queue as in RemoveAgent. The skill action
// and its move are stopped before the unit's own disposal.
void ZoneActor::Disposing() {
  for (const auto& agent : mAgents) agent->Dispose();
  mAgents.clear();
  mUpdateAgents.clear();
  StopSkillAction();
  DropSkillMove();
  ZoneUnit::Disposing();
  mOnGuardFocusTarget.Clear();
}

// ---- properties ----

bool ZoneActor::TouchObj() const {
  if (Parent().Templates().CFG()->PLAYER_NONE_TOUCH) return false;
  return ZoneUnit::TouchObj();
}

uint32_t ZoneActor::TargetUnitID() const noexcept { return mFocusTarget != nullptr ? mFocusTarget->targetUnitID : 0; }

// The last main state received from the zone. In client mode it can differ from CurrentState,
// because SyncPos may keep the local one.
UnitActionStatus ZoneActor::RemoteStatus() const noexcept { return ActorToStatus(mRemoteState.m_UnitMainState); }

// Reads the layer's mode live, so it can be ahead of mCurrentSyncMode until the next UpdateAI
// outside guard.
bool ZoneActor::IsClientMode() const { return Parent().ActorSyncMode() == SyncMode::MoveByClient_PreSkillByClient; }

bool ZoneActor::IsClientControlMove() const { return !mIsGuard && IsClientMode(); }

ZoneUnit::ISkillAction* ZoneActor::CurrentSkillAction() const { return mActorSkillAction.get(); }

Ref<CommonAI::Zone::UnitActionData> ZoneActor::CurrentSkillActionData() const {
  return mActorSkillAction != nullptr ? mActorSkillAction->CurrentAction() : nullptr;
}

ZoneActor::IActorSkillAction* ZoneActor::CurrentActorSkillAction() const {
  // Casting null gives null, so callers need one test for both no action and an action of another
  // kind.
  return dynamic_cast<IActorSkillAction*>(mActorSkillAction.get());
}

ZoneUnit::SkillState* ZoneActor::CurrentSkillState() const {
  IActorSkillAction* action = CurrentActorSkillAction();
  return action != nullptr ? &action->State() : nullptr;
}

bool ZoneActor::IsCanControlMove() const { return CanControl(&ISkillAction::IsControlMoveable); }

bool ZoneActor::IsCanControlFaceTo() const { return CanControl(&ISkillAction::IsControlFaceable); }

bool ZoneActor::CanControl(bool (ISkillAction::*skillFlag)() const) const {
  switch (CurrentState()) {
    case UnitActionStatus::Skill:
      // The state can be Skill while no action is held, for instance when a state sync arrives
      // without a launch; steering is then refused.
      return CurrentActorSkillAction() != nullptr && (mActorSkillAction.get()->*skillFlag)();
    case UnitActionStatus::Move:
    case UnitActionStatus::Idle:
    case UnitActionStatus::Pick:
      return true;
    default:
      return false;
  }
}

// ---- skill action ----

void ZoneActor::StopSkillAction() {
  if (mActorSkillAction == nullptr) return;
  // Moving the reference out empties the member first, so a nested stop returns at once and onStop
  // finds no current action. The local reference keeps the action alive until the call ends.
  const Ref<ISkillAction> action = std::move(mActorSkillAction);
  action->onStop();
}

void ZoneActor::DropSkillMove() {
  if (mSkillMove == nullptr) return;
  mSkillMove->Stop();
  mSkillMove = nullptr;
}

void ZoneActor::doLaunchSkillAction(const Ref<CommonAI::Zone::UnitLaunchSkillEvent>& e) {
  // The old action ends before the lookup, so a launch of an unknown skill leaves the actor with
  // no skill action.
  StopSkillAction();
  SkillState* found = GetSkillState(e->skill_id());
  if (found == nullptr) return;
  // Takes shared ownership of the state, so the action can go on using it even if the actor's
  // skill set is replaced meanwhile.
  const Ref<SkillState> state = std::static_pointer_cast<SkillState>(found->shared_from_this());
  Ref<ISkillAction> action;
  // Guard counts as zone control here: a guarded actor gets PreSkillByServer even in client mode.
  if (IsClientControlMove())
    action = New<PreSkillByClient>(*this, state);
  else
    action = New<PreSkillByServer>(*this, state);
  // Stored before onLaunch, so code called from the launch already finds this action as the
  // current one.
  mActorSkillAction = action;
  action->onLaunch(e);
  // A launch handler may have replaced it already.
  if (mActorSkillAction == action) invokeSkillActionStart(*action);
}

void ZoneActor::doPlayerSkillStopEvent(const CommonAI::Zone::PlayerSkillStopEvent&) { StopSkillAction(); }

void ZoneActor::doUnitSkillActionChangeEvent(const CommonAI::Zone::UnitSkillActionChangeEvent& e) {
  // The local reference keeps the action alive if handling the change stops or replaces it.
  if (const Ref<ISkillAction> action = mActorSkillAction) action->onUnitSkillActionChangeEvent(e);
}

// ---- events ----

void ZoneActor::DoEvent(const Ref<ObjectEvent>& e) {
  using namespace CommonAI::Zone;
  if (e == nullptr) return;
  ObjectEvent* ev = e.get();
  // The client plays its own jumps.
  if (IsClientMode() && dynamic_cast<UnitJumpEvent*>(ev) != nullptr) return;
  if (auto* stop = dynamic_cast<PlayerSkillStopEvent*>(ev)) {
    doPlayerSkillStopEvent(*stop);
  } else if (auto* force = dynamic_cast<UnitForceSyncPosEvent*>(ev)) {
    // Applied without a guard or mode test, so it corrects the actor even while the client moves
    // it. mRemoteState must be filled before RemoteStatus is compared below, as that reads it.
    ForceSyncPos(force->X, force->Y);
    mRemoteSyncPos.Direction(force->Direction);
    mDirectionChange = force->Direction;
    mDirection = force->Direction;
    mRemoteState.m_UnitMainState = force->UnitMainState;
    mRemoteState.m_UnitSubState = force->UnitSubState;
    SetCurrentState(mRemoteState);
    if (mActorSkillAction != nullptr && RemoteStatus() != UnitActionStatus::Skill) StopSkillAction();
  } else if (auto* change = dynamic_cast<UnitSkillActionChangeEvent*>(ev)) {
    doUnitSkillActionChangeEvent(*change);
  } else if (auto* sync = dynamic_cast<UnitSyncInventoryItemEvent*>(ev)) {
    DoSyncItem(*sync);
  } else if (auto* use = dynamic_cast<UnitUseItemEvent*>(ev)) {
    DoUseItem(*use);
  } else if (auto focus = std::dynamic_pointer_cast<PlayerFocuseTargetEvent>(e)) {
    DoPlayerFocuseTargetEvent(focus);
  }
  // Also runs for events handled above, so the unit's dispatch sees them after the actor's own
  // part is done.
  ZoneUnit::DoEvent(e);
}

void ZoneActor::DoPlayerFocuseTargetEvent(const Ref<CommonAI::Zone::PlayerFocuseTargetEvent>& e) {
  // Must be compared before mFocusTarget is replaced, because TargetUnitID reads it. A repeat of
  // the same target still refreshes the held event but invokes no handler.
  const bool changed = e->targetUnitID != TargetUnitID();
  mFocusTarget = e;
  if (changed) mOnGuardFocusTarget.Invoke(*this, Parent().GetObject(e->targetUnitID), e->expectTarget);
}

void ZoneActor::SyncPos(const SyncPosEvent::UnitState& state) {
  mRemoteState = state;
  if (mIsGuard) {
    SetCurrentState(state);
    return;
  }
  if (!IsClientMode()) {
    SetCurrentState(state);
  } else {
    // The zone's state wins once either side is outside Idle and Move. Local Move with remote Idle
    // stays Move, while local Move with remote Skill becomes Skill.
    auto walking = [](UnitActionStatus s) { return s == UnitActionStatus::Idle || s == UnitActionStatus::Move; };
    // The client keeps its own walking while the zone agrees it walks.
    if (!walking(CurrentState()) || !walking(ActorToStatus(state.UnitMainState()))) SetCurrentState(state);
    // Only the client mode ends the skill action from a state report; the guard and zone-moved
    // branches leave it running.
    if (mActorSkillAction != nullptr && RemoteStatus() != UnitActionStatus::Skill) StopSkillAction();
  }
  // Compared on its own, because the sub state is taken from the zone even when the main state was
  // kept.
  if (state.UnitSubState() != CurrentSubState()) SetCurrentSubState(state.UnitSubState());
}

void ZoneActor::SyncPos(const SyncPosEvent::UnitPos& pos) {
  mRemoteSyncPos = pos;
  if (mIsGuard) {
    SetDirection(pos.Direction(), false);
    ZoneUnit::SyncPos(pos);
    return;
  }
  // mPos follows the zone in both modes, but mLocalPos does so only when the zone moves the actor.
  // Copying it in client mode would pull the player back to an older position.
  mPos.x = pos.X();
  mPos.y = pos.Y();
  if (!IsClientMode()) {
    mLocalPos.x = pos.X();
    mLocalPos.y = pos.Y();
    SetDirection(pos.Direction(), false);
    if (Parent().IsSyncZ()) Z(pos.Z());
    return;
  }
  // In Skill, Idle and Move the client keeps its own facing; in another remote state, such as
  // Pick, the zone's direction is applied.
  const UnitActionStatus remote = RemoteStatus();
  if (remote != UnitActionStatus::Skill && remote != UnitActionStatus::Idle && remote != UnitActionStatus::Move)
    SetDirection(pos.Direction(), false);
}

void ZoneActor::UpdatePos(int32_t intervalMS) {
  // Outside guard the client moves the actor.
  if (mIsGuard) ZoneUnit::UpdatePos(intervalMS);
}

// ---- frame ----

void ZoneActor::WalkAgents(bool begin, int32_t intervalMS) {
  if (mAgents.empty()) return;
  // A local list keeps the walk safe when an agent walks them again.
  std::vector<Ref<AbstractAgent>> walk;
  walk.swap(mUpdateAgents);
  // The copy holds references, so an agent removed during the walk stays alive and still gets its
  // turn in it.
  walk.assign(mAgents.begin(), mAgents.end());
  struct Restore {
    std::vector<Ref<AbstractAgent>>& walk;
    std::vector<Ref<AbstractAgent>>& scratch;
    // Runs however the walk ends, exceptions included. Clearing releases the agents but keeps the
    // storage, which goes back to mUpdateAgents for the next walk.
    ~Restore() {
      walk.clear();
      if (scratch.empty()) scratch.swap(walk);
    }
  } restore{walk, mUpdateAgents};
  for (const auto& agent : walk) {
    // An ended agent is dropped in whichever half of the frame notices it first. RemoveAgent
    // erases from mAgents, not from the list being walked.
    if (agent->IsEnd())
      RemoveAgent(agent);
    else if (begin)
      agent->InternalBeginUpdate(intervalMS);
    else
      agent->InternalEndUpdate(intervalMS);
  }
}

void ZoneActor::UpdateAI() {
  const int32_t interval = Parent().CurrentIntervalMS();
  if (interval <= 0) return;
  WalkAgents(true, interval);
  if (mIsGuard) {
    ZoneUnit::UpdateAI();
  } else {
    // Guard skips this check, so a mode change made during guard is reported on the first frame
    // after it.
    const SyncMode mode = Parent().ActorSyncMode();
    if (mode != mCurrentSyncMode) {
      mCurrentSyncMode = mode;
      SendAction(New<CommonAI::Zone::UnitSetSyncModeAction>(ObjectID(), mode));
    }
    if (mode == SyncMode::MoveByClient_PreSkillByClient) {
      UpdateClient(interval);
    } else if (mSendAxis != nullptr) {
      // Sent again every frame until an operation clears it.
      SendAction(mSendAxis);
    } else if (mSendPos != nullptr) {
      SendAction(mSendPos);
    }
  }
  if (const Ref<ISkillAction> action = mActorSkillAction) {
    // PreSkillByClient gets no onUpdate from here, but the done test below covers both kinds.
    // Comparing with the member spares a new action that took its place during the update.
    if (dynamic_cast<PreSkillByClient*>(action.get()) == nullptr) action->onUpdate(interval);
    if (action->IsDone() && mActorSkillAction == action) StopSkillAction();
  }
  // Cleared last, so what agents set at the top of this frame is still there for the step above. A
  // frame that returns early leaves both pending.
  mSendFaceTo.reset();
  mSendPos = nullptr;
}

void ZoneActor::Update() {
  const int32_t interval = Parent().CurrentIntervalMS();
  if (interval <= 0) return;
  ZoneUnit::Update();
  UpdateCoolDowns(interval);
  // Agents come last, so they see the unit's update and the expired cool-downs already applied.
  WalkAgents(false, interval);
}

void ZoneActor::UpdateCoolDowns(int32_t intervalMS) {
  if (mCoolDownItems.Count() == 0) return;
  // Ids are collected first and removed in a second pass, since removing entries would disturb the
  // map's iteration.
  mExpiredItems.clear();
  for (const auto& entry : mCoolDownItems)
    if (entry.Value->Update(intervalMS)) mExpiredItems.push_back(entry.Key);
  for (int32_t id : mExpiredItems) {
    // Looked up again, so an id that by now has no timer, or one still running, is left alone.
    const Ref<ItemCoolDown> timer = mCoolDownItems.Get(id);
    if (timer != nullptr && timer->IsEnd()) mCoolDownItems.Remove(id);
  }
  mExpiredItems.clear();
}

// ---- agents ----

Ref<AbstractAgent> ZoneActor::AddAgent(const Ref<AbstractAgent>& agent) {
  if (agent == nullptr || std::find(mAgents.begin(), mAgents.end(), agent) != mAgents.end()) return nullptr;
  if (!agent->IsDuplicate()) {
    // typeid on a reference gives the object's real class, so only an exact match is replaced; an
    // agent of a derived class stays.
    const AbstractAgent& added = *agent;
    for (size_t i = mAgents.size(); i-- > 0;) {
      const AbstractAgent& held = *mAgents[i];
      if (typeid(held) == typeid(added)) mAgents.erase(mAgents.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  mAgents.push_back(agent);
  agent->InternalInit(*this);
  // Initialisation happens at once, but the start waits for the layer's queue. The captured
  // reference keeps the agent alive until then.
  Parent().QueueTask([agent](ZoneLayer&) { agent->InternalStart(); });
  return agent;
}

bool ZoneActor::RemoveAgent(const Ref<AbstractAgent>& agent) {
  const auto it = std::find(mAgents.begin(), mAgents.end(), agent);
  if (it == mAgents.end()) return false;
  mAgents.erase(it);
  // The agent leaves the list immediately, while its end and disposal follow later, in that order,
  // on the reference captured here.
  Parent().QueueTask([agent](ZoneLayer&) {
    agent->InternalEnd();
    agent->Dispose();
  });
  return true;
}

// ---- items ----

void ZoneActor::ResetItems() {
  mItemSlots.clear();
  const int32_t size = std::max(mInfo->InventorySize, 0);
  for (int32_t i = 0; i < size; ++i) mItemSlots.push_back(New<ItemSlot>(*this));
}

void ZoneActor::SyncItems(const Ref<ItemStatusArray>& items) {
  if (items == nullptr || items->Length() == 0) return;
  // New slot objects replace the old ones, so a raw pointer obtained from GetItem must not be kept
  // across this call.
  mItemSlots.clear();
  for (const auto& entry : *items) {
    auto slot = New<ItemSlot>(*this);
    // An entry without items still gets a slot, which keeps indexes aligned with the incoming
    // list: counts 3, 0, 2 give three slots with the middle one empty.
    if (entry.Count >= 1) {
      slot->data = Parent().Templates().getItem(entry.ItemTemplateID);
      slot->count = entry.Count;
    }
    mItemSlots.push_back(slot);
  }
}

void ZoneActor::DoSyncItem(const CommonAI::Zone::UnitSyncInventoryItemEvent& e) {
  ItemSlot* slot = GetItem(e.Index);
  if (slot == nullptr) return;
  // Template and count change together: if the new template is unknown, the slot keeps both old
  // values.
  if (slot->data == nullptr || slot->data->ID != e.ItemTemplateID) {
    const Ref<ItemTemplate> item = Parent().Templates().getItem(e.ItemTemplateID);
    if (item == nullptr) return;
    slot->data = item;
  }
  slot->count = e.Count;
}

void ZoneActor::DoUseItem(const CommonAI::Zone::UnitUseItemEvent& e) {
  const Ref<ItemTemplate> item = Parent().Templates().getItem(e.ItemTemplateID);
  if (item == nullptr || item->UseCoolDownTimeMS <= 0) return;
  // Keyed by template, not by slot, so slots holding the same item share one cool-down, and each
  // use puts in a fresh timer.
  mCoolDownItems.Put(item->ID, New<ItemCoolDown>(item, item->UseCoolDownTimeMS));
}

ZoneActor::ItemSlot* ZoneActor::GetItem(int32_t index) const {
  // The negative test has to come before the cast to size_t, which would turn -1 into a huge
  // index.
  if (index < 0 || index >= static_cast<int32_t>(mItemSlots.size())) return nullptr;
  return mItemSlots[static_cast<size_t>(index)].get();
}

void ZoneActor::GetItemSlots(std::vector<Ref<ItemSlot>>& list) const {
  list.insert(list.end(), mItemSlots.begin(), mItemSlots.end());
}

ZoneActor::ItemSlot* ZoneActor::GetItemByTemplateID(int32_t templateID) const {
  ItemSlot* found = nullptr;
  // The loop runs on after a match, so if slots 1 and 4 both hold the template, slot 4 is
  // returned.
  for (const auto& slot : mItemSlots)
    if (slot->count != 0 && slot->data != nullptr && slot->data->ID == templateID) found = slot.get();
  return found;
}

ZoneActor::ItemCoolDown* ZoneActor::GetCoolDownItem(int32_t templateID) const {
  return mCoolDownItems.Get(templateID).get();
}

// ---- send operations ----

void ZoneActor::ClearPending(bool axis, bool pos) {
  // Axis and position report exclude each other, so setting one clears the other. Commands such as
  // stop, slip and skill launch clear both, or old steering would act again on the next frame.
  if (axis) mSendAxis = nullptr;
  if (pos) mSendPos = nullptr;
}

void ZoneActor::SendAction(const Ref<CommonAI::Zone::Action>& action) { Parent().SendAction(action); }

Ref<ZoneLayer::Request> ZoneActor::SendRequest(const Ref<CommonAI::Zone::ActorRequest>& request,
                                               ZoneLayer::RequestHandler onResponse,
                                               ZoneLayer::RequestHandler onTimeout, int32_t timeOutMS) {
  return Parent().SendRequest(request, std::move(onResponse), std::move(onTimeout), timeOutMS);
}

void ZoneActor::SendReady() { SendAction(New<CommonAI::Zone::UnitReadAction>(ObjectID())); }

void ZoneActor::SendUnitAxis(float angle, bool smooth) {
  // The angle is in radians and becomes a unit vector: 0 gives (1, 0) and a quarter turn gives (0,
  // 1).
  SendUnitAxis(CommonLang::MathCosF(angle), CommonLang::MathSinF(angle), smooth);
}

void ZoneActor::SendUnitAxis(float dx, float dy, bool smooth) {
  if (mIsGuard) return;
  ClearPending(false, true);
  auto axis = New<CommonAI::Zone::UnitAxisAction>(ObjectID());
  axis->dx = dx;
  axis->dy = dy;
  // Only stored here. UpdateAI acts on it, and sends it as it stands only when the zone moves the
  // actor.
  mSendAxis = axis;
  mSendAxisSmoothTurn = smooth;
}

void ZoneActor::SendUpdatePos(float x, float y, float direction, UnitActionStatus state) {
  if (mIsGuard || !IsClientMode()) return;
  ClearPending(true, false);
  // Held for the coming UpdateAI, so several reports within one frame collapse into the last.
  mSendPos = New<CommonAI::Zone::UnitUpdatePosAction>(ObjectID(), Parent().IsHalfSync(), x, y, direction,
                                                      static_cast<uint8_t>(state));
}

void ZoneActor::SendUnitMove(float x, float y) {
  // Passes only with guard on and the layer outside client mode; otherwise the request is dropped
  // and pending intent stays.
  if (!mIsGuard || IsClientMode()) return;
  ClearPending(true, true);
  SendAction(New<CommonAI::Zone::UnitMoveAction>(ObjectID(), x, y));
}

void ZoneActor::SendUnitFaceTo(float direction) {
  SendAction(New<CommonAI::Zone::UnitFaceToAction>(ObjectID(), direction));
  // mSendFaceTo holds a point, so the heading is projected 100 units ahead: from (10, 20) with
  // direction 0 it becomes (110, 20).
  if (IsClientMode())
    mSendFaceTo = CommonLang::TVector2(X() + 100.0f * CommonLang::MathCosF(direction),
                                       Y() + 100.0f * CommonLang::MathSinF(direction));
}

void ZoneActor::SendUnitFaceTo(float x, float y) {
  // The action carries a heading, so the point is converted relative to the actor's position, with
  // y as the first argument.
  SendAction(New<CommonAI::Zone::UnitFaceToAction>(ObjectID(), CommonLang::MathAtan2F(y - Y(), x - X())));
  if (IsClientMode()) mSendFaceTo = CommonLang::TVector2(x, y);
}

void ZoneActor::SendUnitStopMove() {
  ClearPending(true, true);
  SendAction(New<CommonAI::Zone::UnitStopMoveAction>(ObjectID()));
}

void ZoneActor::SendUnitSlip(float x, float y) {
  if (IsClientMode()) return;
  ClearPending(true, true);
  SendAction(New<CommonAI::Zone::UnitSlipAction>(ObjectID(), x, y));
}

void ZoneActor::SendUnitLaunchSkill(const Ref<CommonAI::Zone::UnitLaunchSkillAction>& action) {
  // The other launch overloads end here, so this test covers them too. An unknown skill returns
  // before pending steering is cleared.
  if (action == nullptr || !HasSkill(action->SkillID)) return;
  ClearPending(true, true);
  SendAction(action);
}

void ZoneActor::SendUnitLaunchSkill(int32_t skillID) {
  SendUnitLaunchSkill(
      New<CommonAI::Zone::UnitLaunchSkillAction>(ObjectID(), skillID, mIsSkillAutoFocusTarget, 0u, nullptr));
}

void ZoneActor::SendUnitLaunchSkill(int32_t skillID, uint32_t targetID) {
  SendUnitLaunchSkill(
      New<CommonAI::Zone::UnitLaunchSkillAction>(ObjectID(), skillID, mIsSkillAutoFocusTarget, targetID, nullptr));
}

void ZoneActor::SendUnitLaunchSkill(int32_t skillID, float x, float y) {
  Ref<CommonLang::Vector::Vector2> pos;
  // A null position means no aim point. The comparison is exact, so only the actor's precise
  // coordinates count as none.
  if (x != X() || y != Y()) pos = New<CommonLang::Vector::Vector2>(x, y);
  SendUnitLaunchSkill(
      New<CommonAI::Zone::UnitLaunchSkillAction>(ObjectID(), skillID, mIsSkillAutoFocusTarget, 0u, pos));
}

void ZoneActor::SendUnitLaunchNormalAttack(float x, float y) { SendUnitLaunchSkill(BaseSkillID(), x, y); }

void ZoneActor::SendUnitGuard(bool on) {
  ClearPending(true, true);
  // Set at once without waiting for an answer, so position and state syncs take the guard path
  // from now on.
  mIsGuard = on;
  SendAction(New<CommonAI::Zone::UnitGuardAction>(ObjectID(), on));
}

void ZoneActor::SendUnitGuard(bool on, const Str& reason) {
  ClearPending(true, true);
  mIsGuard = on;
  SendAction(New<CommonAI::Zone::UnitGuardAction>(ObjectID(), on, reason));
}

void ZoneActor::SendUnitAttackMoveTo(float x, float y, bool attack) {
  SendAction(New<CommonAI::Zone::UnitAttackToAction>(ObjectID(), x, y, attack));
}

void ZoneActor::SendUnitFocuseTarget(uint32_t targetID) {
  // An id the layer does not hold is dropped. mFocusTarget stays as it is here and changes when
  // the focus event comes in.
  if (Parent().GetObject(targetID) == nullptr) return;
  SendAction(New<CommonAI::Zone::UnitFocuseTargetAction>(ObjectID(), targetID));
}

void ZoneActor::SendUnitUseItem(int32_t slotIndex, int32_t count) {
  // Only the index is checked; the slot's content is not compared with the requested count.
  if (GetItem(slotIndex) == nullptr) return;
  SendAction(New<CommonAI::Zone::UnitUseItemAction>(ObjectID(), slotIndex, count));
}

void ZoneActor::SendUnitPickObject(uint32_t objectID) {
  ClearPending(true, true);
  SendAction(New<CommonAI::Zone::UnitPickObjectAction>(ObjectID(), objectID));
}

void ZoneActor::SendCancelBuff(int32_t buffTemplateID) {
  // Callers name a buff template, but the action carries the held buff's own id, so nothing is
  // sent when no such buff is found.
  BuffState* buff = GetBuff(buffTemplateID, 0);
  if (buff == nullptr) return;
  SendAction(New<CommonAI::Zone::UnitCancelBuffAction>(ObjectID(), buff->BuffID()));
}

void ZoneActor::SendSetSubState(uint8_t subState) {
  SendAction(New<CommonAI::Zone::UnitSetSubStateAction>(ObjectID(), subState));
}

}  // namespace CommonAIClient
