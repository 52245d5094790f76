#include "zone_client/unit/zone_unit.h"

#include "zone_client/layer/zone_layer.h"
#include "zone_client/unit/zone_unit_buffs.h"
#include "zone_client/unit/zone_unit_skills.h"

namespace CommonAIClient {

using CommonAI::Zone::UnitActionStatus;
using CommonAI::Zone::UnitFieldChangedEvent;
using CommonLang::New;
using CommonLang::Ref;

namespace {

UnitActionStatus ToStatus(uint8_t v) { return static_cast<UnitActionStatus>(v); }

}  // namespace

// ---- event dispatch ----

void ZoneUnit::DoEvent(const Ref<ObjectEvent>& e) {
  using namespace CommonAI::Zone;
  if (e == nullptr) return;
  ObjectEvent* ev = e.get();
  if (auto damage = std::dynamic_pointer_cast<UnitDamageEvent>(e)) {
    DoDamage(damage);
  } else if (auto launch = std::dynamic_pointer_cast<UnitLaunchSkillEvent>(e)) {
    DoLaunchSkill(launch);
  } else if (auto* change = dynamic_cast<UnitSkillActionChangeEvent*>(ev)) {
    DoChangeAction(*change);
  } else if (auto dead = std::dynamic_pointer_cast<UnitDeadEvent>(e)) {
    DoDead(dead);
  } else if (auto* hit = dynamic_cast<UnitHitEvent*>(ev)) {
    DoHit(*hit);
  } else if (auto* buff = dynamic_cast<UnitLaunchBuffEvent*>(ev)) {
    DoLaunchBuff(*buff);
  } else if (auto* stopBuff = dynamic_cast<UnitStopBuffEvent*>(ev)) {
    DoStopBuff(*stopBuff);
  } else if (auto* fields = dynamic_cast<UnitFieldChangedEvent*>(ev)) {
    DoSync(*fields);
  } else if (auto pick = std::dynamic_pointer_cast<UnitStartPickObjectEvent>(e)) {
    DoStartPick(pick);
  } else if (auto* stopPick = dynamic_cast<UnitStopPickObjectEvent*>(ev)) {
    DoStopPick(*stopPick);
  } else if (auto* jump = dynamic_cast<UnitJumpEvent*>(ev)) {
    DoJump(*jump);
  } else if (auto* force = dynamic_cast<UnitForceSyncPosEvent*>(ev)) {
    DoForceSyncPosEvent(*force);
  } else if (auto* chant = dynamic_cast<UnitChantSkillEvent*>(ev)) {
    DoUnitChantSkillEvent(*chant);
  } else if (auto timeLine = std::dynamic_pointer_cast<UnitSyncMultiTimeLine>(e)) {
    mMultiTimeLine = timeLine;
  } else if (auto* cd = dynamic_cast<PlayerCDEvent*>(ev)) {
    DoSkillCDChanged(*cd);
  } else if (auto* skills = dynamic_cast<PlayerSkillChangedEvent*>(ev)) {
    DoSkillChanged(*skills);
  } else if (auto* added = dynamic_cast<PlayerSkillAddedEvent*>(ev)) {
    DoSkillAdded(*added);
  } else if (auto* removed = dynamic_cast<PlayerSkillRemovedEvent*>(ev)) {
    DoSkillRemoved(*removed);
  } else if (auto* time = dynamic_cast<PlayerSkillTimeChangedEvent*>(ev)) {
    DoPlayerSkillTimeChangedEvent(*time);
  } else if (auto* var = dynamic_cast<PlayerSyncEnvironmentVarEvent*>(ev)) {
    DoSyncUnitVarEvent(*var);
  } else if (auto* stop = dynamic_cast<PlayerSkillStopEvent*>(ev)) {
    DoPlayerSkillStopEvent(*stop);
  } else if (auto* cmd = dynamic_cast<PlayerScriptCommandEvent*>(ev)) {
    DoPlayerScriptCommandEvent(*cmd);
  } else if (auto* active = dynamic_cast<PlayerSkillActiveChangedEvent*>(ev)) {
    DoPlayerSkillActiveChangedEvent(*active);
  }
}

void ZoneUnit::SendEffect(const Ref<CommonAI::Zone::LaunchEffect>& effect) {
  if (effect == nullptr) return;
  Parent().PreQueueEvent(New<CommonAI::Zone::UnitEffectEvent>(ObjectID(), effect));
}

void ZoneUnit::DoDamage(const Ref<CommonAI::Zone::UnitDamageEvent>& e) {
  mDamageTime = New<CommonLang::TimeExpire<Ref<CommonAI::Zone::UnitDamageEvent>>>(e, e->DamageTimeMS);
  if (e->HasFly()) StartFly(e->ZSpeedSEC, e->ZGravity, e->ZLimit);
  SendEffect(mInfo->DamageEffect);
  SetCurrentState(UnitActionStatus::Damage, CurrentSubState(), e.get());
}

void ZoneUnit::DoDead(const Ref<CommonAI::Zone::UnitDeadEvent>& e) {
  if (e->RebirthTimeMS > 0)
    mDeadTime = New<CommonLang::TimeExpire<Ref<CommonAI::Zone::UnitDeadEvent>>>(e, e->RebirthTimeMS);
  SendEffect(mInfo->DeadEffect);
  if (e->Crushed) SendEffect(mInfo->CrushEffect);
}

void ZoneUnit::DoHit(const CommonAI::Zone::UnitHitEvent&) {}

void ZoneUnit::DoJump(const CommonAI::Zone::UnitJumpEvent& e) { StartFly(e.ZSpeed, e.ZGravity, e.ZLimit); }

void ZoneUnit::DoStartPick(const Ref<CommonAI::Zone::UnitStartPickObjectEvent>& e) {
  mPickEvent = New<PickTimer>(e, e->PickTimeMS);
  const Ref<PickTimer> pick = mPickEvent;
  SetCurrentState(UnitActionStatus::Pick, CurrentSubState(), e.get());
  mOnStartPickObject.Invoke(*this, *pick);
}

void ZoneUnit::DoStopPick(const CommonAI::Zone::UnitStopPickObjectEvent& e) {
  if (mPickEvent != nullptr) {
    mPickEvent->End();
    mPickEvent = nullptr;
  }
  mOnStopPickObject.Invoke(*this, e);
}

void ZoneUnit::DoForceSyncPosEvent(const CommonAI::Zone::UnitForceSyncPosEvent& e) {
  mPos.x = e.X;
  mPos.y = e.Y;
  mLocalPos.x = e.X;
  mLocalPos.y = e.Y;
  mDirection = e.Direction;
  mDirectionChange = e.Direction;
  mRemoteState.m_UnitMainState = e.UnitMainState;
  mRemoteState.m_UnitSubState = e.UnitSubState;
  SetCurrentState(ToStatus(e.UnitMainState), e.UnitSubState, &e);
}

void ZoneUnit::DoSyncUnitVarEvent(const CommonAI::Zone::PlayerSyncEnvironmentVarEvent& e) {
  if (e.Key.IsNull()) return;  // the map refuses null keys
  mEnvironmentVarMap.Put(e.Key, e.Value);
}

void ZoneUnit::DoPlayerScriptCommandEvent(const CommonAI::Zone::PlayerScriptCommandEvent& e) {
  mOnScriptCommand.Invoke(*this, e.message);
}

void ZoneUnit::DoSync(const UnitFieldChangedEvent& e) {
  const uint32_t mask = e.mask & UnitFieldChangedEvent::MASK_ALL;
  // Each value is stored before its event, so a handler reads the new one.
  if (mask & UnitFieldChangedEvent::MASK_HP) {
    const int64_t old = mHP;
    mHP = e.currentHP;
    if (old != mHP) mOnHPChanged.Invoke(*this, old, mHP);
  }
  if (mask & UnitFieldChangedEvent::MASK_MP) {
    const int32_t old = mMP;
    mMP = e.currentMP;
    if (old != mMP) mOnMPChanged.Invoke(*this, old, mMP);
  }
  if (mask & UnitFieldChangedEvent::MASK_MAX_HP) {
    const int64_t old = mMaxHP;
    mMaxHP = e.maxHP;
    if (old != mMaxHP) mOnMaxHPChanged.Invoke(*this, old, mMaxHP);
  }
  if (mask & UnitFieldChangedEvent::MASK_MAX_MP) {
    const int32_t old = mMaxMP;
    mMaxMP = e.maxMP;
    if (old != mMaxMP) mOnMaxMPChanged.Invoke(*this, old, mMaxMP);
  }
  if (mask & UnitFieldChangedEvent::MASK_SP) mSP = e.currentSP;
  if (mask & UnitFieldChangedEvent::MASK_MAX_SP) mMaxSP = e.maxSP;
  if (mask & UnitFieldChangedEvent::MASK_SPEED) mMoveSpeedSEC = e.currentSpeed;
  if (mask & UnitFieldChangedEvent::MASK_FCR) mFastCastRate = e.currentFCR;
  if (mask & UnitFieldChangedEvent::MASK_MONEY) {
    const int32_t old = mMoney;
    mMoney = e.currentMoney;
    if (old != mMoney) mOnMoneyChanged.Invoke(*this, old, mMoney);
  }
  if (mask & UnitFieldChangedEvent::MASK_LEVEL) mSyncInfo->Level = e.level;
  if (mask & UnitFieldChangedEvent::MASK_DUMMY_0) Dummy_0 = e.dummy_0;
  if (mask & UnitFieldChangedEvent::MASK_DUMMY_1) Dummy_1 = e.dummy_1;
  if (mask & UnitFieldChangedEvent::MASK_DUMMY_2) Dummy_2 = e.dummy_2;
  if (mask & UnitFieldChangedEvent::MASK_DUMMY_3) Dummy_3 = e.dummy_3;
  if (mask & UnitFieldChangedEvent::MASK_DUMMY_4) Dummy_4 = e.dummy_4;
  if (mask & UnitFieldChangedEvent::MASK_DUMMY_5) Dummy_5 = e.dummy_5;
}

}  // namespace CommonAIClient
