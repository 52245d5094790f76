/*
 * Keeps a zone object's position, pause state and lived time in step with the zone's grid, areas
 * and interest groups, from construction to disposal. tryAdd assigns an id and files the object;
 * after that onUpdate advances either the pause timer or the lived time, and updatePos records
 * whether GenSyncPos has something to report. onRemoved takes the object out of the grid and its
 * group, and Disposing clears the grid again along with the handlers. Event lists exist only after
 * a first subscription, so raising an event starts with a null test.
 */
#include "zone/instance/instance_zone_object.h"

#include "base/lang/numeric.h"
#include "base/math/math_wrapper.h"
#include "base/pools/object_pool_status.h"
#include "base/time/time_pools.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_area.h"
#include "zone/messages/object_events.h"
#include "zone/messages/sync_records.h"
#include "zone/space/object_aoi_status.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;

namespace {
// Spread over a cell per thread: every object made or dropped on any
// battle thread changes them, and one shared cell bounced its cache line
// between the cores.
constinit CommonLang::detail::SpreadCount s_active_object_count;
// Lowered in the destructor, while the active count is lowered in Disposing; the difference
// between the two is objects disposed but still referenced.
constinit CommonLang::detail::SpreadCount s_alloc_object_count;
}  // namespace

// An object may be counted up on one thread and down on another, so a single cell means nothing by
// itself; only the sum does.
int32_t InstanceZoneObject::ActiveObjectCount() noexcept {
  return static_cast<int32_t>(s_active_object_count.Sum());
}
int32_t InstanceZoneObject::AllocObjectCount() noexcept {
  return static_cast<int32_t>(s_alloc_object_count.Sum());
}

InstanceZoneObject::InstanceZoneObject(InstanceZone& zone, bool is_static_block,
                                       ZoneObjectKind kind)
    : IsStaticBlockable(is_static_block),
      mKind(kind),
      mZone(&zone),
      mCurCellNode(this),
      mParentRandom(zone.RandomN()) {
  s_alloc_object_count.Add(1);
  s_active_object_count.Add(1);
}

InstanceZoneObject::~InstanceZoneObject() {
  // The derived parts are already destroyed at this point, so the object is detached without the
  // leave event that setAoiStatus would raise.
  if (mAoiStatus != nullptr) mAoiStatus->detach(*this);
  s_alloc_object_count.Add(-1);
  dropPauseTime();
}

void InstanceZoneObject::Disposing() {
  // An object that went through onRemoved has been cleared from the grid already, so clearSpace
  // must accept one that is no longer filed.
  mZone->clearSpace(*this);
  clearEvents();
  GameEntity::Disposing();
  s_active_object_count.Add(-1);
}

TemplateManager* InstanceZoneObject::Templates() const {
  return mZone->Templates();
}

ObjectRangeSensing& InstanceZoneObject::makeRangeSensing() {
  // Stateless, so one serves every thread.
  static ObjectRangeSensing plain;
  // RangeSensing keeps the address returned here, so replacing rangeSensing later would leave
  // mSensing pointing at the old object.
  if (rangeSensing == nullptr) rangeSensing = CreateObjectRangeSensing();
  return rangeSensing != nullptr ? *rangeSensing : plain;
}

Ref<ObjectRangeSensing> InstanceZoneObject::CreateObjectRangeSensing() {
  return nullptr;
}

void InstanceZoneObject::setAoiStatus(ObjectAoiStatus* aoi) {
  if (aoi == mAoiStatus) return;
  // mAoiStatus is not written here; the group, a friend class, has to update it in RemoveObject
  // and AddObject.
  if (mAoiStatus != nullptr) mAoiStatus->RemoveObject(*this);
  if (aoi != nullptr) aoi->AddObject(*this);
}

bool InstanceZoneObject::tryAdd(float x, float y, float direction) {
  if (mAdded) return false;
  mAdded = true;
  mMarkRemoved = false;
  mID = mZone->genObjectID();
  mPos = {x, y};
  // Starts equal to mPos, so being placed does not count as a move in the next updatePos.
  mPosPrevFrame = {x, y};
  mDirection = direction;
  mZone->swapSpace(*this, true);
  if (mZone->HasArea()) changeArea();
  return true;
}

InstanceZoneObject::Events& InstanceZoneObject::events() {
  if (mEvents == nullptr) mEvents = std::make_unique<Events>();
  return *mEvents;
}

void InstanceZoneObject::onAdded(InstanceZone&) {
  if (mEvents != nullptr) mEvents->mOnObjectAdded.Invoke(*this);
  onAdded();
}

void InstanceZoneObject::onRemoved(InstanceZone& zone) {
  mCurrentArea = nullptr;
  // Both flags change before the group's leave event, the kind's hook and the handlers run, so
  // those see IsInZone() and Enable() as false.
  mAdded = false;
  mMarkRemoved = true;
  zone.clearSpace(*this);
  setAoiStatus(nullptr);
  onRemoved();
  if (mEvents != nullptr) mEvents->mOnObjectRemoved.Invoke(*this);
}

void InstanceZoneObject::onUpdate(InstanceZone& zone) {
  // The hook runs before the time is added, so it reads PassTimeMS() as of the previous tick. A
  // timed pause it starts is already counted down in this same tick.
  onUpdate();
  if (IsPaused()) {
    // The tick in which a timed pause ends adds no lived time either.
    if (mPauseTime != nullptr && mPauseTime->Update(zone.UpdateIntervalMS())) {
      mIsPause = false;
      dropPauseTime();
      zone.queueObjectEvent(*this, New<SpellPauseEvent>(mID, false));
    }
  } else {
    mCurPassTimeMS += zone.UpdateIntervalMS();
    // A sum beyond the int range stays at the largest int.
    mQueryPassTimeMS = CommonLang::SaturateCast<int32_t>(mCurPassTimeMS);
  }
}

void InstanceZoneObject::onSendingEvent(Ref<ObjectEvent>& evt) {
  if (mEvents != nullptr) mEvents->mOnObjectSendingEvent.Invoke(*this, evt);
}

void InstanceZoneObject::changeArea() {
  Ref<ZoneArea> area = mZone->GetArea(X(), Y());
  if (area == mCurrentArea) return;
  // Holds the old area alive while raw pointers to it are passed on. mCurrentArea is replaced
  // first, so the hook and the handlers find the new area in CurrentArea().
  Ref<ZoneArea> old = std::move(mCurrentArea);
  mCurrentArea = area;
  mZone->swapArea(*this, old.get(), area.get());
  onAreaChanged(old.get(), area.get());
  if (mEvents != nullptr) mEvents->mOnObjectAreaChanged.Invoke(*this, old.get(), area.get());
}

bool InstanceZoneObject::updatePos(InstanceZone& zone) {
  if (mMarkRemoved) return false;
  const float direction = Direction();
  const float z = Z();
  // Compares exactly, so the smallest change counts. Each call overwrites the stored values: a
  // second call without movement in between resets mNeedGenSyncPos, and GenSyncPos then reports
  // nothing.
  const bool changed = mPosPrevFrame.x != mPos.x || mPosPrevFrame.y != mPos.y ||
                       mDirectionPrevFrame != direction ||
                       (zone.IsSyncZ() && mPosZPrevFrame != z);
  mPosPrevFrame = mPos;
  mPosZPrevFrame = z;
  mDirectionPrevFrame = direction;
  mNeedGenSyncPos = changed;
  return changed;
}

bool InstanceZoneObject::GenSyncPos(SyncPosEvent::UnitPos& ret) {
  if (!mNeedGenSyncPos) return false;
  ret.SetObject(*this);
  return true;
}

SyncPosEvent::UnitPos InstanceZoneObject::GetSyncPos() const {
  SyncPosEvent::UnitPos pos;
  pos.SetObject(*this);
  return pos;
}

void InstanceZoneObject::Pause(bool pause, int32_t timeMS) {
  mIsPause = pause;
  mZone->queueObjectEvent(*this, New<SpellPauseEvent>(mID, pause));
  // A new pause replaces the remaining time instead of adding to it: with 300 ms left, Pause(true,
  // 100) ends after 100 ms. With timeMS 0 or less no timer is set, and the pause lasts until
  // Pause(false, ...).
  dropPauseTime();
  if (timeMS > 0 && pause) mPauseTime = CommonLang::IntTimeExpirePool::TimePool.Get(timeMS);
}

void InstanceZoneObject::clearEvents() {
  // Emptied, not dropped: a handler of one of them may be the caller.
  if (mEvents == nullptr) return;
  mEvents->mOnObjectAdded.Clear();
  mEvents->mOnObjectRemoved.Clear();
  mEvents->mOnObjectSpaceChanged.Clear();
  mEvents->mOnObjectAreaChanged.Clear();
  mEvents->mOnObjectSendingEvent.Clear();
}

bool InstanceZoneObject::setPos(float x, float y, bool touchMap) {
  if (touchMap && mZone->TryTouchMap(*this, x, y)) return false;
  // Written before swapSpace, which is given only the object and so has to find the new position
  // in it.
  mPos = {x, y};
  mZone->swapSpace(*this, true);
  return true;
}

bool InstanceZoneObject::setPos(float x, float y, float z, bool touchMap) {
  if (touchMap && mZone->TryTouchMap(*this, x, y)) return false;
  mPos = {x, y};
  Z(z);
  mZone->swapSpace(*this, true);
  return true;
}

void InstanceZoneObject::faceTo(float x, float y) {
  // Without this test atan2(0, 0) would turn the object to angle 0. Otherwise the angle runs from
  // the object to the point: from (1, 1) to (1, 4) it is atan2(3, 0), half pi.
  if (x == mPos.x && y == mPos.y) return;
  const float dy = y - mPos.y;
  const float dx = x - mPos.x;
  faceTo(static_cast<float>(CommonLang::MathAtan2(dy, dx)));
}

void InstanceZoneObject::SendForceSync() {
  if (mForceSync == nullptr) mForceSync = New<ObjectForceSyncPosEvent>();
  mForceSync->object_id = mID;
  mForceSync->X = X();
  mForceSync->Y = Y();
  mForceSync->Direction = Direction();
  mZone->queueObjectEvent(*this, mForceSync);
}

void InstanceZoneObject::onAreaChanged(ZoneArea*, ZoneArea*) {}

void InstanceZoneObject::onMoveBlockWithObject(InstanceZoneObject&) {}

bool InstanceZoneObject::onBlockOther(InstanceZoneObject&) {
  return false;
}

void InstanceZoneObject::dropPauseTime() {
  if (mPauseTime == nullptr) return;
  // Once returned, the timer may be handed to another object, so the reference is cleared at once.
  CommonLang::IntTimeExpirePool::TimePool.Put(mPauseTime);
  mPauseTime = nullptr;
}

}  // namespace CommonAI::Zone::Instance
