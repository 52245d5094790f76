/*
 * Applies the zone's events to the client's copy of a unit. DoEvent sorts an event by its class
 * into a case number and hands it to one handler, which updates the unit's fields and timers and
 * then, where there is something to tell, invokes a listener or changes the action status. State
 * is generally stored before listeners run, because they may read the unit or act on it again.
 * Visual effects are not played here: SendEffect wraps them in events for the parent layer.
 */
#include "zone_client/unit/zone_unit.h"

#include "zone/instance/type_case_cache.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/unit/zone_unit_buffs.h"
#include "zone_client/unit/zone_unit_skills.h"

namespace CommonAIClient {

using CommonAI::Zone::UnitActionStatus;
using CommonAI::Zone::UnitFieldChangedEvent;
using CommonLang::New;
using CommonLang::Ref;

namespace {

// The byte is the enum's number, with no mapping between, so renumbering UnitActionStatus would
// change what a forced state means.
UnitActionStatus UnitEventToStatus(uint8_t v) { return static_cast<UnitActionStatus>(v); }

// The cases of DoEvent: the first class, in this order, that an event is.
enum UnitEventCase : int32_t {
  // A new event class needs an entry here, a test in UnitEventCaseOf and a case in DoEvent.
  // Without the test or the case it is silently ignored.
  kUnitDamageEvent,
  kUnitLaunchSkillEvent,
  kUnitSkillActionChangeEvent,
  kUnitDeadEvent,
  kUnitHitEvent,
  kUnitLaunchBuffEvent,
  kUnitStopBuffEvent,
  kUnitFieldChangedEvent,
  kUnitStartPickObjectEvent,
  kUnitStopPickObjectEvent,
  kUnitJumpEvent,
  kUnitForceSyncPosEvent,
  kUnitChantSkillEvent,
  kUnitSyncMultiTimeLine,
  kPlayerCDEvent,
  kPlayerSkillChangedEvent,
  kPlayerSkillAddedEvent,
  kPlayerSkillRemovedEvent,
  kPlayerSkillTimeChangedEvent,
  kPlayerSyncEnvironmentVarEvent,
  kPlayerSkillStopEvent,
  kPlayerScriptCommandEvent,
  kPlayerSkillActiveChangedEvent,
  kOtherUnitEvent,
};

// The first matching cast wins, so if a listed class derives from another listed one, its test
// must come before its base's. The answer depends on nothing but the object's dynamic type; that
// is what lets DoEvent cache it by typeid, so no test here may look at the event's contents.
int32_t UnitEventCaseOf(CommonAI::Zone::ObjectEvent* ev) {
  using namespace CommonAI::Zone;
  if (dynamic_cast<UnitDamageEvent*>(ev) != nullptr) return kUnitDamageEvent;
  if (dynamic_cast<UnitLaunchSkillEvent*>(ev) != nullptr) return kUnitLaunchSkillEvent;
  if (dynamic_cast<UnitSkillActionChangeEvent*>(ev) != nullptr) return kUnitSkillActionChangeEvent;
  if (dynamic_cast<UnitDeadEvent*>(ev) != nullptr) return kUnitDeadEvent;
  if (dynamic_cast<UnitHitEvent*>(ev) != nullptr) return kUnitHitEvent;
  if (dynamic_cast<UnitLaunchBuffEvent*>(ev) != nullptr) return kUnitLaunchBuffEvent;
  if (dynamic_cast<UnitStopBuffEvent*>(ev) != nullptr) return kUnitStopBuffEvent;
  if (dynamic_cast<UnitFieldChangedEvent*>(ev) != nullptr) return kUnitFieldChangedEvent;
  if (dynamic_cast<UnitStartPickObjectEvent*>(ev) != nullptr) return kUnitStartPickObjectEvent;
  if (dynamic_cast<UnitStopPickObjectEvent*>(ev) != nullptr) return kUnitStopPickObjectEvent;
  if (dynamic_cast<UnitJumpEvent*>(ev) != nullptr) return kUnitJumpEvent;
  if (dynamic_cast<UnitForceSyncPosEvent*>(ev) != nullptr) return kUnitForceSyncPosEvent;
  if (dynamic_cast<UnitChantSkillEvent*>(ev) != nullptr) return kUnitChantSkillEvent;
  if (dynamic_cast<UnitSyncMultiTimeLine*>(ev) != nullptr) return kUnitSyncMultiTimeLine;
  if (dynamic_cast<PlayerCDEvent*>(ev) != nullptr) return kPlayerCDEvent;
  if (dynamic_cast<PlayerSkillChangedEvent*>(ev) != nullptr) return kPlayerSkillChangedEvent;
  if (dynamic_cast<PlayerSkillAddedEvent*>(ev) != nullptr) return kPlayerSkillAddedEvent;
  if (dynamic_cast<PlayerSkillRemovedEvent*>(ev) != nullptr) return kPlayerSkillRemovedEvent;
  if (dynamic_cast<PlayerSkillTimeChangedEvent*>(ev) != nullptr)
    return kPlayerSkillTimeChangedEvent;
  if (dynamic_cast<PlayerSyncEnvironmentVarEvent*>(ev) != nullptr)
    return kPlayerSyncEnvironmentVarEvent;
  if (dynamic_cast<PlayerSkillStopEvent*>(ev) != nullptr) return kPlayerSkillStopEvent;
  if (dynamic_cast<PlayerScriptCommandEvent*>(ev) != nullptr) return kPlayerScriptCommandEvent;
  if (dynamic_cast<PlayerSkillActiveChangedEvent*>(ev) != nullptr)
    return kPlayerSkillActiveChangedEvent;
  return kOtherUnitEvent;
}

}  // namespace

// ---- event dispatch ----

void ZoneUnit::DoEvent(const Ref<ObjectEvent>& e) {
  using namespace CommonAI::Zone;
  // Must come before typeid(*ev), which throws std::bad_typeid for a null pointer.
  if (e == nullptr) return;
  // One cache per thread, so lookups need no lock.
  static thread_local CommonAI::Zone::Instance::TypeCaseCache cases;
  ObjectEvent* ev = e.get();
  // ObjectEvent is polymorphic, so typeid names the actual class, not the base. The cast chain is
  // passed as a callback, which spares a class already in the cache up to 23 casts.
  switch (cases.CaseOf(typeid(*ev), [ev] { return UnitEventCaseOf(ev); })) {
    case kUnitDamageEvent:
      // The case has already proved the class, so the casts in this switch are unchecked. Damage,
      // death and pick start pass the shared reference because their handlers keep the event in a
      // timer; handlers that just read it take a plain reference.
      DoDamage(std::static_pointer_cast<UnitDamageEvent>(e));
      break;
    case kUnitLaunchSkillEvent:
      DoLaunchSkill(std::static_pointer_cast<UnitLaunchSkillEvent>(e));
      break;
    case kUnitSkillActionChangeEvent:
      DoChangeAction(*static_cast<UnitSkillActionChangeEvent*>(ev));
      break;
    case kUnitDeadEvent:
      DoDead(std::static_pointer_cast<UnitDeadEvent>(e));
      break;
    case kUnitHitEvent:
      DoHit(*static_cast<UnitHitEvent*>(ev));
      break;
    case kUnitLaunchBuffEvent:
      DoLaunchBuff(*static_cast<UnitLaunchBuffEvent*>(ev));
      break;
    case kUnitStopBuffEvent:
      DoStopBuff(*static_cast<UnitStopBuffEvent*>(ev));
      break;
    case kUnitFieldChangedEvent:
      DoSync(*static_cast<UnitFieldChangedEvent*>(ev));
      break;
    case kUnitStartPickObjectEvent:
      DoStartPick(std::static_pointer_cast<UnitStartPickObjectEvent>(e));
      break;
    case kUnitStopPickObjectEvent:
      DoStopPick(*static_cast<UnitStopPickObjectEvent*>(ev));
      break;
    case kUnitJumpEvent:
      DoJump(*static_cast<UnitJumpEvent*>(ev));
      break;
    case kUnitForceSyncPosEvent:
      DoForceSyncPosEvent(*static_cast<UnitForceSyncPosEvent*>(ev));
      break;
    case kUnitChantSkillEvent:
      DoUnitChantSkillEvent(*static_cast<UnitChantSkillEvent*>(ev));
      break;
    case kUnitSyncMultiTimeLine:
      // The whole event is kept as the current value, replacing the one before; no listener is
      // told.
      mMultiTimeLine = std::static_pointer_cast<UnitSyncMultiTimeLine>(e);
      break;
    case kPlayerCDEvent:
      DoSkillCDChanged(*static_cast<PlayerCDEvent*>(ev));
      break;
    case kPlayerSkillChangedEvent:
      DoSkillChanged(*static_cast<PlayerSkillChangedEvent*>(ev));
      break;
    case kPlayerSkillAddedEvent:
      DoSkillAdded(*static_cast<PlayerSkillAddedEvent*>(ev));
      break;
    case kPlayerSkillRemovedEvent:
      DoSkillRemoved(*static_cast<PlayerSkillRemovedEvent*>(ev));
      break;
    case kPlayerSkillTimeChangedEvent:
      DoPlayerSkillTimeChangedEvent(*static_cast<PlayerSkillTimeChangedEvent*>(ev));
      break;
    case kPlayerSyncEnvironmentVarEvent:
      DoSyncUnitVarEvent(*static_cast<PlayerSyncEnvironmentVarEvent*>(ev));
      break;
    case kPlayerSkillStopEvent:
      DoPlayerSkillStopEvent(*static_cast<PlayerSkillStopEvent*>(ev));
      break;
    case kPlayerScriptCommandEvent:
      DoPlayerScriptCommandEvent(*static_cast<PlayerScriptCommandEvent*>(ev));
      break;
    case kPlayerSkillActiveChangedEvent:
      DoPlayerSkillActiveChangedEvent(*static_cast<PlayerSkillActiveChangedEvent*>(ev));
      break;
    default:
      break;
  }
}

void ZoneUnit::SendEffect(const Ref<CommonAI::Zone::LaunchEffect>& effect) {
  // Callers pass template effects and key-frame entries unchecked, so null simply means there is
  // nothing to show.
  if (effect == nullptr) return;
  Parent().PreQueueEvent(New<CommonAI::Zone::UnitEffectEvent>(ObjectID(), effect));
}

void ZoneUnit::DoDamage(const Ref<CommonAI::Zone::UnitDamageEvent>& e) {
  // A new hit replaces the running timer: 300 ms into a 500 ms hit, another 500 ms hit starts a
  // full 500 again.
  mDamageTime = New<CommonLang::TimeExpire<Ref<CommonAI::Zone::UnitDamageEvent>>>(e, e->DamageTimeMS);
  if (e->HasFly()) StartFly(e->ZSpeedSEC, e->ZGravity, e->ZLimit);
  SendEffect(mInfo->DamageEffect);
  // Comes last so that whatever reacts to the status finds the timer and any fly motion already
  // set. The sub state is carried over unchanged.
  SetCurrentState(UnitActionStatus::Damage, CurrentSubState(), e.get());
}

void ZoneUnit::DoDead(const Ref<CommonAI::Zone::UnitDeadEvent>& e) {
  // A rebirth time of 0 or less makes no timer. Unlike damage and pick start, this handler leaves
  // the action status alone.
  if (e->RebirthTimeMS > 0)
    mDeadTime = New<CommonLang::TimeExpire<Ref<CommonAI::Zone::UnitDeadEvent>>>(e, e->RebirthTimeMS);
  SendEffect(mInfo->DeadEffect);
  // A crushing death shows both effects, the ordinary one first.
  if (e->Crushed) SendEffect(mInfo->CrushEffect);
}

void ZoneUnit::DoHit(const CommonAI::Zone::UnitHitEvent&) {}

void ZoneUnit::DoJump(const CommonAI::Zone::UnitJumpEvent& e) { StartFly(e.ZSpeed, e.ZGravity, e.ZLimit); }

void ZoneUnit::DoStartPick(const Ref<CommonAI::Zone::UnitStartPickObjectEvent>& e) {
  mPickEvent = New<PickTimer>(e, e->PickTimeMS);
  // The status change or a listener may stop the pick and clear mPickEvent, so the timer is held
  // here and the event gets this reference rather than the member.
  const Ref<PickTimer> pick = mPickEvent;
  SetCurrentState(UnitActionStatus::Pick, CurrentSubState(), e.get());
  mOnStartPickObject.Invoke(*this, *pick);
}

void ZoneUnit::DoStopPick(const CommonAI::Zone::UnitStopPickObjectEvent& e) {
  if (mPickEvent != nullptr) {
    // Ended before it is dropped, so anyone still holding the timer sees it finished. The stop
    // event below fires even when no pick was running.
    mPickEvent->End();
    mPickEvent = nullptr;
  }
  mOnStopPickObject.Invoke(*this, e);
}

void ZoneUnit::DoForceSyncPosEvent(const CommonAI::Zone::UnitForceSyncPosEvent& e) {
  // Both positions and both directions take the same values, so no difference between them is left
  // over from before the jump. Only X and Y are forced; the height is not touched here.
  mPos.x = e.X;
  mPos.y = e.Y;
  mLocalPos.x = e.X;
  mLocalPos.y = e.Y;
  mDirection = e.Direction;
  mDirectionChange = e.Direction;
  mRemoteState.m_UnitMainState = e.UnitMainState;
  mRemoteState.m_UnitSubState = e.UnitSubState;
  // The remote state is stored first, so it already agrees with the new status when this runs. The
  // event is passed by address and is not owned here.
  SetCurrentState(UnitEventToStatus(e.UnitMainState), e.UnitSubState, &e);
}

void ZoneUnit::DoSyncUnitVarEvent(const CommonAI::Zone::PlayerSyncEnvironmentVarEvent& e) {
  if (e.Key.IsNull()) return;  // the map refuses null keys
  mEnvironmentVarMap.Put(e.Key, e.Value);
}

void ZoneUnit::DoPlayerScriptCommandEvent(const CommonAI::Zone::PlayerScriptCommandEvent& e) {
  mOnScriptCommand.Invoke(*this, e.message);
}

void ZoneUnit::DoSync(const UnitFieldChangedEvent& e) {
  // The mask says which fields of the event count; a field whose bit is clear is not read and the
  // unit keeps its value. Bits outside MASK_ALL are dropped.
  const uint32_t mask = e.mask & UnitFieldChangedEvent::MASK_ALL;
  // Each value is stored before its event, so a handler reads the new one.
  if (mask & UnitFieldChangedEvent::MASK_HP) {
    // Listeners hear of real changes only: 100 to 100 is silent. Fields are applied one after
    // another, so when HP and max HP go from 100 to 150 in one event, the HP listener reads HP 150
    // with max HP still 100, and the max HP listener reads both as 150.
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
  // These four are stored without an event, so code that depends on them has to read them again.
  if (mask & UnitFieldChangedEvent::MASK_SP) mSP = e.currentSP;
  if (mask & UnitFieldChangedEvent::MASK_MAX_SP) mMaxSP = e.maxSP;
  if (mask & UnitFieldChangedEvent::MASK_SPEED) mMoveSpeedSEC = e.currentSpeed;
  if (mask & UnitFieldChangedEvent::MASK_FCR) mFastCastRate = e.currentFCR;
  if (mask & UnitFieldChangedEvent::MASK_MONEY) {
    const int32_t old = mMoney;
    mMoney = e.currentMoney;
    if (old != mMoney) mOnMoneyChanged.Invoke(*this, old, mMoney);
  }
  // The level lives in mSyncInfo, not in a member of the unit, and changes without an event.
  if (mask & UnitFieldChangedEvent::MASK_LEVEL) mSyncInfo->Level = e.level;
  if (mask & UnitFieldChangedEvent::MASK_DUMMY_0) Dummy_0 = e.dummy_0;
  if (mask & UnitFieldChangedEvent::MASK_DUMMY_1) Dummy_1 = e.dummy_1;
  if (mask & UnitFieldChangedEvent::MASK_DUMMY_2) Dummy_2 = e.dummy_2;
  if (mask & UnitFieldChangedEvent::MASK_DUMMY_3) Dummy_3 = e.dummy_3;
  if (mask & UnitFieldChangedEvent::MASK_DUMMY_4) Dummy_4 = e.dummy_4;
  if (mask & UnitFieldChangedEvent::MASK_DUMMY_5) Dummy_5 = e.dummy_5;
}

}  // namespace CommonAIClient
