/*
 * Builds a unit mirror from its snapshot and keeps it current between messages. Create runs the
 * constructor and then Init; UpdateAI and Update do the work of a frame, the first for the playing
 * skill action, the second for flight, position and timers. The two SyncPos overloads record what
 * the server sent in mPos and mRemoteState. Unless the layer's mode is ForceByServer, UpdatePos
 * then moves mLocalPos toward mPos and applies the remembered state on arrival; in ForceByServer
 * mode SyncPos writes the shown values itself. After construction, state changes pass through
 * SetCurrentState or SetCurrentSubState, which raise OnActionChanged.
 */
#include "zone_client/unit/zone_unit.h"

#include <algorithm>

#include "base/math/math_vector.h"
#include "zone/data/config.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/space/move_helper.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/unit/zone_unit_buffs.h"
#include "zone_client/unit/zone_unit_skills.h"

namespace CommonAIClient {

using CommonAI::Zone::SyncPosEvent;
using CommonAI::Zone::SyncUnitInfo;
using CommonAI::Zone::TemplateManager;
using CommonAI::Zone::UnitActionStatus;
using CommonAI::Zone::UnitFieldChangedEvent;
using CommonAI::Zone::UnitInfo;
using CommonAI::Zone::Helper::MoveHelper;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

UnitActionStatus UnitToStatus(uint8_t v) { return static_cast<UnitActionStatus>(v); }

}  // namespace

// ---- construction ----

Ref<ZoneUnit> ZoneUnit::Create(const Ref<UnitInfo>& info, const Ref<SyncUnitInfo>& syn, ZoneLayer& layer,
                               const Ref<CommonAI::Zone::AddUnitEvent>& add) {
  // Inside a constructor a virtual call resolves to the class being built, so Init has to wait
  // until the object is complete.
  Ref<ZoneUnit> unit(new ZoneUnit(info, syn, layer, add));
  unit->Init();
  return unit;
}

ZoneUnit::ZoneUnit(const Ref<UnitInfo>& info, const Ref<SyncUnitInfo>& syn, ZoneLayer& layer,
                   const Ref<CommonAI::Zone::AddUnitEvent>&)
    : ZoneObject(syn->ObjectID, layer),
      mSyncInfo(syn),
      mInfo(info),
      mSkillStatus(std::make_unique<SkillMap>()),
      mBuffStatus(std::make_unique<BuffMap>()) {
  mName = syn->Name;
  mDisplayName = TemplateManager::Factory().ToClientDisplayName(*info, syn.get());
  mIsAttackRangeIncludeBodySize = layer.Templates().CFG()->OBJECT_ATTACK_RANGE_INCLUDE_BODYSIZE;
  // Remote and shown position start equal, so there is no distance to smooth until the first
  // position message.
  mPos.x = syn->x;
  mPos.y = syn->y;
  mLocalPos.x = syn->x;
  mLocalPos.y = syn->y;
  mMoveSpeedSEC = info->MoveSpeedSEC;
  mTurnSpeedSEC = info->TurnSpeedSEC;
  mFastCastRate = 0.0f;
  mDirection = syn->direction;
  mDirectionChange = syn->direction;
  mIsStaticBlockable = syn->IsStaticBlockable();
  mTouchObj = syn->IsTouchObj();
  mTouchMap = syn->IsTouchMap();
  // Nobody listens yet, so the snapshot's state is taken without events.
  mState.ChangeState(UnitToStatus(syn->status));
  mSubState.ChangeState(syn->sub_status);
  // Seeded from the snapshot because SyncPos for a position reapplies mRemoteState, and a position
  // may arrive before any state record does.
  mRemoteState.m_ID = syn->ObjectID;
  mRemoteState.m_UnitMainState = syn->status;
  mRemoteState.m_UnitSubState = syn->sub_status;
  // The template's type overrides the snapshot's touch flag: pets and triggers never collide, and
  // a building collides exactly when its template has a body size above 0.
  switch (info->UType) {
    case UnitInfo::UnitType::TYPE_PET:
    case UnitInfo::UnitType::TYPE_TRIGGER:
      mTouchObj = false;
      break;
    case UnitInfo::UnitType::TYPE_BUILDING:
      mTouchObj = info->BodySize > 0.0f;
      break;
    default:
      break;
  }
}

void ZoneUnit::Init() {
  // Without a field list mHP keeps its initial -1, so IsActive and TouchObj answer false until HP
  // is set.
  if (mSyncInfo->fields != nullptr) DoSync(*mSyncInfo->fields);
  ResetSkills(mSyncInfo->allSkills);
  // Comes last so that the factory is handed a unit whose fields and skills are already filled in.
  mVirtual = TemplateManager::Factory().CreateClientUnitVirtual(*this);
}

ZoneUnit::~ZoneUnit() = default;

void ZoneUnit::OnAdded() {
  // Runs before the buffs are applied, so handlers the rule object adds in OnInit are already
  // present for them.
  if (mVirtual != nullptr) mVirtual->OnInit(*this);
  SyncBuffStatus(mSyncInfo->CurrentBuffStatus);
}

// Handlers are cleared first, so the rest of the teardown reaches no listener. The rule object's
// OnDispose comes before the buffs, skills and variables are dropped and can still read them.
void ZoneUnit::Disposing() {
  ZoneObject::Disposing();
  mOnSkillChanged.Clear();
  mOnActionChanged.Clear();
  mOnMoneyChanged.Clear();
  mOnChantSkill.Clear();
  mOnLaunchSkill.Clear();
  mOnHPChanged.Clear();
  mOnMPChanged.Clear();
  mOnMaxHPChanged.Clear();
  mOnMaxMPChanged.Clear();
  mOnStartPickObject.Clear();
  mOnStopPickObject.Clear();
  mOnSkillActionChanged.Clear();
  mOnBuffAdded.Clear();
  mOnBuffRemoved.Clear();
  mOnBuffChanged.Clear();
  mOnScriptCommand.Clear();
  mOnSkillActionStart.Clear();
  if (mVirtual != nullptr) {
    // Moving the reference out makes Virtual() answer null during OnDispose, while the local keeps
    // the object alive until the call returns.
    const Ref<IVirtualClientUnit> rule = std::move(mVirtual);
    rule->OnDispose(*this);
  }
  mBuffStatus->Clear();
  mChantingSkill = nullptr;
  mCurrentSkillAction = nullptr;
  mDamageTime = nullptr;
  mHitFlyState = nullptr;
  mLastLaunchSkill = nullptr;
  mPickEvent = nullptr;
  mEnvironmentVarMap.Clear();
  mSkillStatus->Clear();
}

// ---- template and snapshot ----

int32_t ZoneUnit::TemplateID() const { return mInfo->ID; }
Str ZoneUnit::TemplateName() const { return mInfo->Name; }
float ZoneUnit::BodySize() const { return mInfo->BodySize; }
float ZoneUnit::BodyHitSize() const { return mInfo->BodyHitSize; }
float ZoneUnit::RadiusSize() const { return mInfo->BodySize; }
uint8_t ZoneUnit::Force() const { return mSyncInfo->Force; }
Str ZoneUnit::Alias() const { return mSyncInfo->Alias; }
int32_t ZoneUnit::Level() const { return mSyncInfo->Level; }
Str ZoneUnit::PlayerUUID() const { return mSyncInfo->PlayerUUID; }

// With an AttackRange of 3 and a BodySize of 0.5 the result is 3.5 when the config flag is set,
// otherwise 3.
float ZoneUnit::GetSkillAttackRange(const SkillTemplate& skill) const {
  if (mIsAttackRangeIncludeBodySize) return skill.AttackRange + mInfo->BodySize;
  return skill.AttackRange;
}

// ---- state ----

bool ZoneUnit::IsActive() const { return mHP > 0; }

// Tests mHP directly instead of calling the virtual IsActive, so a subclass that redefines
// IsActive does not change collision.
bool ZoneUnit::TouchObj() const { return mTouchObj && CurrentState() != UnitActionStatus::Dead && mHP > 0; }

void ZoneUnit::SetCurrentState(UnitActionStatus state, uint8_t subState, const ObjectEvent* cause) {
  // Going from Idle with sub-state 0 to Move with sub-state 1 raises twice, both with Move. During
  // the first raise CurrentSubState still answers 0.
  if (mState.ChangeState(state)) mOnActionChanged.Invoke(*this, state, cause);
  if (mSubState.ChangeState(subState)) mOnActionChanged.Invoke(*this, mState.Value(), cause);
}

void ZoneUnit::SetCurrentState(UnitActionStatus state) { SetCurrentState(state, CurrentSubState(), nullptr); }

void ZoneUnit::SetCurrentState(UnitActionStatus state, const ObjectEvent* cause) {
  SetCurrentState(state, CurrentSubState(), cause);
}

void ZoneUnit::SetCurrentState(const SyncPosEvent::UnitState& state) {
  SetCurrentState(UnitToStatus(state.UnitMainState()), state.UnitSubState(), nullptr);
}

void ZoneUnit::SetCurrentSubState(uint8_t subState) {
  if (mSubState.ChangeState(subState)) mOnActionChanged.Invoke(*this, mState.Value(), nullptr);
}

bool ZoneUnit::IsTimeLineEnable(int32_t index) const {
  if (mMultiTimeLine == nullptr || mMultiTimeLine->timelines == nullptr) return false;
  const auto& lines = *mMultiTimeLine->timelines;
  if (index < 0 || index >= lines.Count()) return false;
  return lines[index];
}

void ZoneUnit::GetMultiTimeLineStatus(std::vector<bool>& list) const {
  if (mMultiTimeLine == nullptr || mMultiTimeLine->timelines == nullptr) return;
  const auto& lines = *mMultiTimeLine->timelines;
  for (int32_t i = 0; i < lines.Count(); ++i) list.push_back(lines[i]);
}

bool ZoneUnit::IsNoneBlock() const { return IsTimeLineEnable(0); }
bool ZoneUnit::IsStun() const { return IsTimeLineEnable(1); }
// The flag means invisible, hence the negation: a unit with no time-line data counts as visible.
bool ZoneUnit::IsVisible() const { return !IsTimeLineEnable(2); }
bool ZoneUnit::IsInvincible() const { return IsTimeLineEnable(3); }
bool ZoneUnit::IsSilent() const { return IsTimeLineEnable(4); }

float ZoneUnit::GetDeadTimeCD() const { return mDeadTime != nullptr ? mDeadTime->Percent() : 0.0f; }

// A missing key and a variable stored as null look the same to the caller.
CommonLang::Dyn ZoneUnit::GetEnvironmentVar(const Str& key) const {
  if (key.IsNull()) return CommonLang::Dyn();
  const CommonLang::Dyn* value = mEnvironmentVarMap.Find(key);
  return value != nullptr ? *value : CommonLang::Dyn();
}

std::vector<Str> ZoneUnit::ListEnvironmentVars() const {
  std::vector<Str> keys;
  for (const Str& key : mEnvironmentVarMap.Keys()) keys.push_back(key);
  return keys;
}

// ---- position and direction ----

void ZoneUnit::ForceSyncPos(float x, float y) {
  ZoneObject::ForceSyncPos(x, y);
  mLocalPos.x = x;
  mLocalPos.y = y;
}

void ZoneUnit::Direction(float value) {
  mDirectionChange = value;
  if (mInfo->UType == UnitInfo::UnitType::TYPE_BUILDING) mDirection = value;
}

void ZoneUnit::SetDirection(float direction, bool smooth) {
  mDirectionChange = direction;
  if (!smooth) mDirection = direction;
}

ZoneUnit::FallingDown* ZoneUnit::StartFly(float zspeed, float gravity, float zlimit) {
  if (zspeed == 0.0f || Parent().IsSyncZ()) return nullptr;
  // The unit owns the flight, so the returned pointer is valid only until the flight lands in
  // Update, another StartFly replaces it or the unit is disposed.
  mHitFlyState = std::make_unique<FallingDown>(*this, zspeed, gravity, zlimit);
  return mHitFlyState.get();
}

void ZoneUnit::SyncPos(const SyncPosEvent::UnitPos& pos) {
  mPos.x = pos.X();
  mPos.y = pos.Y();
  mDirectionChange = pos.Direction();
  mDirection = MoveHelper::DirectionChange(mDirectionChange, mDirection, mTurnSpeedSEC, Parent().CurrentIntervalMS());
  if (Parent().IsSyncZ()) Z(pos.Z());
  if (Parent().ActorSyncMode() != CommonAI::Zone::SyncMode::ForceByServer) {
    // Works on a copy so that mRemoteState keeps the server's Idle; UpdatePos needs it to end the
    // walk once the shown position arrives.
    SyncPosEvent::UnitState st = mRemoteState;
    if (CurrentState() == UnitActionStatus::Move && UnitToStatus(st.m_UnitMainState) == UnitActionStatus::Idle)
      st.m_UnitMainState = static_cast<uint8_t>(UnitActionStatus::Move);
    SetCurrentState(st);
    return;
  }
  mLocalPos.x = pos.X();
  mLocalPos.y = pos.Y();
  InvokeOnSyncPos();
}

void ZoneUnit::SyncPos(const SyncPosEvent::UnitState& state) {
  mRemoteState = state;
  if (Parent().ActorSyncMode() == CommonAI::Zone::SyncMode::ForceByServer) {
    SetCurrentState(state);
    return;
  }
  // A walker keeps walking until its shown position has caught up.
  SyncPosEvent::UnitState st = state;
  // If the shown position is already within MinStep, Idle is applied at once; otherwise UpdatePos
  // applies it on arrival.
  if (CurrentState() == UnitActionStatus::Move && UnitToStatus(st.m_UnitMainState) == UnitActionStatus::Idle &&
      IsNeedFixPos(mLocalPos, mPos))
    st.m_UnitMainState = static_cast<uint8_t>(UnitActionStatus::Move);
  SetCurrentState(st);
}

void ZoneUnit::UpdatePos(int32_t intervalMS) {
  if (mDirection != mDirectionChange)
    mDirection = MoveHelper::DirectionChange(mDirectionChange, mDirection, mTurnSpeedSEC, intervalMS);
  if (Parent().ActorSyncMode() == CommonAI::Zone::SyncMode::ForceByServer) return;
  // FixPos must stay first in the condition: it does the moving, and a failed test before it would
  // skip the step.
  if (FixPos(intervalMS, mLocalPos, mPos) && CurrentState() == UnitActionStatus::Move &&
      UnitToStatus(mRemoteState.m_UnitMainState) != UnitActionStatus::Move)
    SetCurrentState(mRemoteState);
}

bool ZoneUnit::FixPos(int32_t intervalMS, CommonLang::TVector2& local, const CommonLang::TVector2& remote) const {
  const float d = CommonLang::MathVector::getDistance(local.x, local.y, remote.x, remote.y);
  if (!(d > 0.0f)) return true;
  const float step = MoveHelper::GetDistance(intervalMS, mMoveSpeedSEC);
  // Snaps when the gap is too wide to smooth or small enough to close in this frame.
  if (d >= Parent().AsyncUnitPosModifyMaxRange() || d <= step) {
    local = remote;
    return true;
  }
  // A far-off unit that stands still catches up faster.
  const float distance = CurrentState() == UnitActionStatus::Move ? step : d * step;
  return CommonLang::MathVector::moveTo(local.x, local.y, remote.x, remote.y, distance);
}

bool ZoneUnit::IsNeedFixPos(const CommonLang::TVector2& local, const CommonLang::TVector2& remote) const {
  return CommonLang::MathVector::getDistance(local.x, local.y, remote.x, remote.y) >= Parent().MinStep();
}

// ---- frame ----

void ZoneUnit::UpdateAI() {
  const int32_t interval = Parent().CurrentIntervalMS();
  if (interval <= 0 || mCurrentSkillAction == nullptr) return;
  // Holds the action through its own onUpdate, which may replace the current one; the check below
  // then leaves the newcomer running.
  const Ref<ISkillAction> action = mCurrentSkillAction;
  action->onUpdate(interval);
  if (action->IsDone() && mCurrentSkillAction == action) {
    action->onStop();
    mCurrentSkillAction = nullptr;
  }
}

void ZoneUnit::Update() {
  const int32_t interval = Parent().CurrentIntervalMS();
  if (interval <= 0) return;
  if (mHitFlyState != nullptr && mHitFlyState->Update(interval)) mHitFlyState = nullptr;
  UpdatePos(interval);
  if (mDeadTime != nullptr && mDeadTime->Update(interval)) mDeadTime = nullptr;
  if (mDamageTime != nullptr && mDamageTime->Update(interval)) {
    mDamageTime = nullptr;
    // Only a living unit returns to Idle after the damage time; one without HP keeps its state.
    if (IsActive()) SetCurrentState(UnitActionStatus::Idle, CurrentSubState(), nullptr);
  }
  // The list may change under a handler; walk by index over what is left.
  const auto& skills = mSkillStatus->Skills();
  for (size_t i = 0; i < skills.size(); ++i) {
    // The local reference keeps the skill state alive if a handler removes it during its own
    // update.
    const Ref<SkillState> s = skills[i];
    s->Update(interval);
  }
  if (mChantingSkill != nullptr && mChantingSkill->Update(interval)) mChantingSkill = nullptr;
  mBuffStatus->ForEach([interval](BuffState& b) { b.OnUpdate(interval); });
  if (mPickEvent != nullptr) mPickEvent->Update(interval);
}

// ---- local flight ----

ZoneUnit::FallingDown::FallingDown(ZoneUnit& owner, float zspeed, float g, float zlimit)
    : unit(&owner), gravity(g), z_limit(zlimit), z_speed(zspeed) {
  if (gravity == 0.0f) gravity = owner.Parent().Templates().CFG()->GLOBAL_GRAVITY;
  // Needs the gravity resolved above, since a passed 0 stands for the config's value.
  expect_time_ms = MoveHelper::CalculateFlyTimeMS(owner.Z(), z_speed, z_limit, gravity, 10);
}

// Moves with the old speed first, then lowers it. From Z 0 with speed 5, gravity 10 and 100 ms
// steps, Z goes 0.5, 0.9, 1.2 while the speed drops to 4, 3, 2. A unit on the ground with an
// upward speed therefore leaves it before the landing test.
bool ZoneUnit::FallingDown::Update(int32_t intervalMS) {
  const float interval = static_cast<float>(intervalMS);
  float z = unit->Z() + z_speed * interval / 1000.0f;
  z = std::max(0.0f, z);
  unit->Z(z);
  is_end = z <= 0.0f;
  // The ceiling stops the climb but does not clamp Z. With a limit of 1 in the example above, Z
  // reaches 1.2, the speed becomes 0 and then -1, and the next step gives 1.1.
  if (z_limit != 0.0f && z_speed > 0.0f && z > z_limit) z_speed = 0.0f;
  z_speed -= gravity * interval / 1000.0f;
  return is_end;
}

}  // namespace CommonAIClient
