/*
 * Builds a zone unit around a private clone of its template, steps it each tick, keeps its client
 * record and tears down what it holds. Control runs from the constructor to InitUnit, then
 * onAdded, then onUpdate, whose first run chooses the opening state, and ends in onRemoved and
 * Disposing. The action status ties stepping to synchronisation: states change it, updatePos
 * compares it with the last one seen, and GenSyncState reports the result, so updatePos has to
 * come first.
 */
#include "zone/units/instance_unit.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "zone/data/config.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_event_template.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/messages/object_events.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/unit_events.h"
#include "zone/triggers/unit_event_trigger_collection.h"
#include "zone/units/drop_item_generator.h"
#include "zone/units/i_virtual_unit.h"
#include "zone/units/instance_unit_buffs.h"
#include "zone/units/instance_unit_states.h"
#include "zone/units/unit_statistic.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;

namespace {

// Ends every bound script collection; the map is empty afterwards, also
// when a script's disposal binds or removes more.
void DisposeBindEvents(std::map<int32_t, Ref<UnitEventTriggerCollection>>& events) {
  const auto taken = std::move(events);
  // A moved-from map is valid but its contents are unspecified, hence the explicit clear. The loop
  // walks the local map, so a script that binds or erases entries while it is disposed cannot
  // invalidate the iteration.
  events.clear();
  for (const auto& [id, collection] : taken) {
    if (collection != nullptr) collection->Dispose();
  }
}

// Passes its argument through so the check can sit in the constructor's initialiser list; a check
// in the body would come after the clone had already dereferenced a null template.
const Ref<UnitInfo>& RequireTemplate(const Ref<UnitInfo>& info) {
  if (info == nullptr) throw CommonLang::ArgumentNullException("uinfo");
  return info;
}

bool TouchesObjects(const Config& cfg, const UnitInfo& info) {
  return !cfg.OBJECT_NONE_TOUCH && info.BodySize > 0;
}

}  // namespace

// Members initialise in the header's declaration order, not the order written here, so mInfo must
// stay declared ahead of the hit points, mana, stamina and speed that read it. Each pool starts
// full: 500 HealthPoint gives 500 within 0 to 500.
InstanceUnit::InstanceUnit(CreateKey, InstanceZone& zone, const Ref<UnitInfo>& info,
                           const CommonLang::Str& name, uint8_t force, int32_t level,
                           bool is_static_block)
    : InstanceZoneObject(zone, is_static_block, ZoneObjectKind::Unit),
      mInfo(RequireTemplate(info)->CloneUnitInfo()),
      mCurrentHP(mInfo->HealthPoint, 0, mInfo->HealthPoint),
      mForce(force),
      mFormula(&TemplateManager::Formula()),
      mName(name.IsNullOrEmpty() ? CommonLang::Str::Empty() : name),
      mLevel(level),
      mCurrentMP(mInfo->ManaPoint, 0, mInfo->ManaPoint),
      mCurrentSP(mInfo->StaminaPoint, 0, mInfo->StaminaPoint),
      mCurrentMoveSpeedSEC(mInfo->MoveSpeedSEC),
      mForceSync(New<UnitForceSyncPosEvent>()) {
  const Config& cfg = zone.CFG();
  mIsAttackRangeIncludeBodySize = cfg.OBJECT_ATTACK_RANGE_INCLUDE_BODYSIZE;
  // Holds until doActivated computes it again, with another rule for units that cannot move.
  mIntersectObj = TouchesObjects(cfg, *mInfo);
  mIsTurnable = mInfo->IsTurnable;
  mSyncInfo = New<SyncUnitInfo>(zone.IsHalfSync());
  mSyncInfo->Name = mName;
  mSyncInfo->TemplateID = mInfo->ID;
  mDropItems = New<DropItemGenerator>(info->DropItemsSet);
  mBuffs = std::make_shared<BuffMap>();
  // Stays null for a template without idle recovery; onUpdateRecover and both release points test
  // for that.
  if (mInfo->IdleRecover()) mRecoveryTime = CommonLang::IntTimeIntervalPool::Get(mInfo->RecoveryIntervalMS);
}

InstanceUnit::~InstanceUnit() {
  // Covers a unit destroyed without Disposing. Disposing leaves null behind, so the interval goes
  // back to the pool once.
  if (mRecoveryTime != nullptr) CommonLang::IntTimeIntervalPool::Put(mRecoveryTime);
}

// The order matters: onAdded later needs the time lines for spawn protection and the slots for the
// starting items, and the companion is created for a unit that already has its skills and
// statistics.
void InstanceUnit::InitUnit() {
  InitTimeLines();
  InitBagSlots();
  std::vector<Ref<LaunchSkill>> skills;
  if (mInfo->Skills != nullptr) {
    for (int32_t i = 0; i < mInfo->Skills->Count(); ++i) skills.push_back((*mInfo->Skills)[i]);
  }
  // Without a skill list the call is still made, with the base skill and an empty vector.
  InitSkills(mInfo->BaseSkillID, skills);
  mStatistic = CreateUnitStatistic();
  mUnitVirtual = TemplateManager::Factory().CreateUnitVirtual(*this);
  onCreated();
}

const UnitInfo& InstanceUnit::Template() const noexcept {
  return *mInfo;
}

Ref<IUnitStatistic> InstanceUnit::CreateUnitStatistic() { return New<UnitStatistic>(*this); }

// --- Read-only answers ---

Ref<IUnitProperties> InstanceUnit::Properties() const { return Template().Properties; }

const CommonLang::Str& InstanceUnit::Alias() const noexcept { return mSyncInfo->Alias; }

// The sync record holds the only copy. An empty text is accepted and so clears an earlier alias;
// no event is queued here.
void InstanceUnit::Alias(const CommonLang::Str& value) {
  if (!value.IsNull()) mSyncInfo->Alias = value;
}

float InstanceUnit::Weight() const { return static_cast<float>(Template().Weight); }
// Visibility is asked at each call, so an invisible period suspends collision without touching
// mIntersectObj.
bool InstanceUnit::IntersectObj() const { return mIntersectObj && IsVisible(); }
bool InstanceUnit::Moveable() const { return Template().IsMoveable; }
float InstanceUnit::BodyBlockSize() const { return Template().BodySize; }
float InstanceUnit::BodyHitSize() const { return Template().BodyHitSize; }
float InstanceUnit::BodyHeight() const { return Template().BodyHeight; }
float InstanceUnit::GuardRange() const { return Template().GuardRange; }
float InstanceUnit::GuardRangeLimit() const { return Template().GuardRangeLimit; }
float InstanceUnit::LaunchSpellHeight() const { return Template().LaunchSpellHeight; }
float InstanceUnit::LaunchSpellRadius() const { return Template().LaunchSpellRadius; }

bool InstanceUnit::IsControllable() const {
  return IsActive() && !IsStun() && mCurrentActionMainState != UnitActionStatus::Damage;
}

int32_t InstanceUnit::DeadCount() const { return mStatistic != nullptr ? mStatistic->DeadCount() : 0; }

bool InstanceUnit::CanWhiplashDeadBody() const {
  if (!Parent().CFG().UNIT_CAN_WHIPLASH_BODY) return false;
  // Only time is tested here, not whether the unit is dead. With a death at 10000 and DeadTimeMS
  // 3000, the answer is true up to 12999 and false from 13000.
  return Parent().PassTimeMS() < mDeadTime + Template().DeadTimeMS;
}

const Ref<IUnitVisibleData>& InstanceUnit::VisibleInfo() const { return mSyncInfo->VisibleInfo; }

void InstanceUnit::SetVisibleInfo(Ref<IUnitVisibleData> value) {
  mSyncInfo->VisibleInfo = std::move(value);
}

// --- Synchronisation ---

void InstanceUnit::queueEvent(Ref<ObjectEvent> evt) {
  if (evt != nullptr) Parent().queueObjectEvent(*this, std::move(evt));
}

Ref<SyncObjectInfo> InstanceUnit::GenSyncInfo(bool network) { return GenSyncUnitInfo(network); }

// The same record is refreshed in place, so a kept reference changes with the next call. A call
// with `network` false leaves the buffs and fields from the last network call as they were.
const Ref<SyncUnitInfo>& InstanceUnit::GenSyncUnitInfo(bool network) {
  SyncUnitInfo& info = *mSyncInfo;
  info.status = static_cast<uint8_t>(mCurrentActionMainState);
  info.sub_status = mCurrentActionSubState;
  info.Force = mForce;
  info.Level = mLevel;
  info.x = X();
  info.y = Y();
  info.direction = Direction();
  if (network) {
    info.CurrentBuffStatus = GetCurrentBuffStatus();
    if (info.fields == nullptr) info.fields = New<UnitFieldChangedEvent>();
    // GenSyncFields copies values but leaves the mask alone, so it is set here.
    info.fields->mask = UnitFieldChangedEvent::MASK_ALL;
    GenSyncFields(*info.fields);
  }
  return mSyncInfo;
}

bool InstanceUnit::updatePos(InstanceZone& zone) {
  // Compared before the last values are overwritten below. A new unit has last status Pause and
  // current status Idle, so its first update counts as a change unless its status became Pause
  // meanwhile.
  mIsActionStatusChanged = mCurrentActionMainState != mLastActionStatus ||
                           mCurrentActionSubState != mLastActionSubstate;
  mLastActionStatus = mCurrentActionMainState;
  mLastActionSubstate = mCurrentActionSubState;
  // Called on its own line because inside the `||` below a status change could short-circuit it
  // and skip the position update.
  const bool moved = InstanceZoneObject::updatePos(zone);
  return moved || mIsActionStatusChanged;
}

bool InstanceUnit::GenSyncState(SyncPosEvent::UnitState& ret) {
  if (!mIsActionStatusChanged) return false;
  ret = GetSyncState();
  return true;
}

SyncPosEvent::UnitState InstanceUnit::GetSyncState() const {
  SyncPosEvent::UnitState st;
  st.m_ID = ID();
  st.m_UnitMainState = static_cast<uint8_t>(mCurrentActionMainState);
  st.m_UnitSubState = mCurrentActionSubState;
  return st;
}

// Refills one event object each time, so its values are no lasting snapshot.
void InstanceUnit::SendForceSync() {
  UnitForceSyncPosEvent& e = *mForceSync;
  e.object_id = ID();
  e.X = X();
  e.Y = Y();
  e.Direction = Direction();
  e.UnitMainState = static_cast<uint8_t>(mCurrentActionMainState);
  e.UnitSubState = mCurrentActionSubState;
  Parent().queueObjectEvent(*this, mForceSync);
}

void InstanceUnit::updateSyncSkillActives() {
  if (!mSyncSkillActivesChanged) return;
  // Cleared even when the zone's event queue is closed: that change is then dropped, not sent
  // later.
  mSyncSkillActivesChanged = false;
  if (!Parent().CloseQueueEvent()) queueEvent(GetSyncSkillActives());
}

// --- Tick ---

void InstanceUnit::onUpdate() {
  if (!is_init) {
    // Set before the call so that a nested update cannot initialise twice. This also precedes the
    // pause test, so a unit paused from the start still gets its opening state.
    is_init = true;
    onInit();
  }
  if (!IsPaused()) {
    updatePhysical();
    updateState();
    updateSkills();
    updateBuffs();
    updateItems();
  }
  // Changes other code made to a paused unit are still sent.
  updateSyncFields();
  updateSyncSkillActives();
}

void InstanceUnit::onInit() {
  // Sent by updateSyncFields at the end of this same tick.
  syncFields(UnitFieldChangedEvent::MASK_ALL);
  const int32_t spawnMS = Template().SpawnTimeMS;
  if (spawnMS > 0) {
    changeState(New<StateSpawn>(*this, spawnMS));  // activates when it stops
  } else {
    // Idle is requested before activation, so a state that an activation handler requests comes
    // after it and not before.
    changeState(New<StateIdle>(*this));
    doActivated();
  }
}

void InstanceUnit::doActivated() {
  // Drops states that were queued before activation, for instance during the spawn time.
  next_state_queue.clear();
  const UnitInfo& info = Template();
  // A unit that cannot move ignores OBJECT_NONE_TOUCH. With that switch on and BodySize 2, a
  // moveable unit gets false and a fixed one true.
  mIntersectObj = Moveable() ? TouchesObjects(Parent().CFG(), info) : info.BodySize > 0;
  addTriggers(info.Triggers);  // by id, on the shared templates
  // Comes last so that handlers find the triggers and the collision flag in place.
  Parent().cb_unitActivatedCallBack(*this);
}

void InstanceUnit::onUpdateRecover() {
  const UnitInfo& info = Template();
  if (info.HealthRecoveryPoint == 0 && info.ManaRecoveryPoint == 0) return;
  if (mRecoveryTime == nullptr || IsDead()) return;
  // Returning before Update means the interval stands still during the damage status, as it does
  // while the unit is dead.
  if (mCurrentActionMainState == UnitActionStatus::Damage) return;
  if (mRecoveryTime->Update(Parent().UpdateIntervalMS())) {
    // The one-argument form adds points directly; the form with a sender would book the cure as a
    // hit through ReduceHP.
    AddHP(static_cast<int64_t>(info.HealthRecoveryPoint));
    AddMP(info.ManaRecoveryPoint);
  }
}

// --- Lifecycle ---

void InstanceUnit::BindUnitEvent(int32_t unit_event_id) {
  if (mBindEvents.contains(unit_event_id)) return;
  TemplateManager* templates = Templates();
  if (templates == nullptr) return;
  const Ref<UnitEventTemplate> shared = templates->getUnitEvent(unit_event_id);
  if (shared == nullptr) return;
  // The unit's own copy: no two units share a script element.
  const Ref<UnitEventTemplate> own = shared->CloneUnitEventTemplate();
  auto events = New<UnitEventTriggerCollection>(*this);
  events->Bind(own->Events);
  mBindEvents.insert_or_assign(unit_event_id, std::move(events));
}

void InstanceUnit::onAdded() {
  if (mUnitVirtual != nullptr) mUnitVirtual->OnInit(*this);
  mSyncInfo->ObjectID = ID();
  mSyncInfo->IsTouchObj(mIntersectObj);
  mSyncInfo->IsTouchMap(mIntersectMap);
  mSyncInfo->IsStaticBlockable(IsStaticBlockable);
  const UnitInfo& info = Template();
  // Counts from the adding, whereas the spawn state of the same length begins at the first tick.
  SetInvincibleTimeMS(info.SpawnTimeMS);  // spawn protection
  TemplateManager* templates = Templates();
  if (info.InventoryList != nullptr && templates != nullptr) {
    for (int32_t i = 0; i < info.InventoryList->Count(); ++i) {
      const Ref<InventoryItem>& entry = (*info.InventoryList)[i];
      if (entry == nullptr) continue;
      if (Ref<ItemTemplate> item = templates->getItem(entry->ItemTemplateID)) {
        // The returned count is not used: when only 3 of 5 fit, the unit simply starts with 3.
        AddItemToEmptyInventory(item, entry->Count);
      }
    }
  }
  if (info.Events != nullptr) {
    for (int32_t i = 0; i < info.Events->Count(); ++i) BindUnitEvent((*info.Events)[i]);
  }
  // Raised last, so handlers see the starting items and the bound scripts.
  raiseAdded();
}

void InstanceUnit::onRemoved() {
  // Raised while the scripts are still bound; they are disposed only afterwards.
  raiseRemoved();
  DisposeBindEvents(mBindEvents);
  const UnitInfo& info = Template();
  if (info.RemovedEffect != nullptr && !Parent().CloseQueueEvent()) {
    // Queued as an event of the zone with the position copied in, because events queued for a unit
    // are dropped once it has left the zone.
    Parent().queueEvent(New<AddEffectEvent>(X(), Y(), Direction(), info.RemovedEffect));
  }
}

void InstanceUnit::Disposing() {
  // The companion goes first, while states, skills and variables still exist.
  if (mUnitVirtual != nullptr) mUnitVirtual->OnDispose(*this);
  InstanceZoneObject::Disposing();
  disposeStates();
  clearSkills();
  // Finds an empty map after a normal removal; it matters for a unit disposed without one.
  DisposeBindEvents(mBindEvents);
  EnvironmentVarMap.Clear();  // a variable may hold the unit itself
  if (mRecoveryTime != nullptr) {
    CommonLang::IntTimeIntervalPool::Put(mRecoveryTime);
    mRecoveryTime = nullptr;
  }
}

}  // namespace CommonAI::Zone::Instance
