/*
 * Runs an item in a zone until its life time ends or a unit takes it. The template's Pickable
 * chooses the way of taking: a pickable item waits for PickItem or DirectPickItem, while any other
 * is offered to the units its view trigger reports. Both ways ask the unit's doGotInstanceItem,
 * and completeTaking follows only when that answers true. onUpdate drives the life timer and the
 * trigger.
 */
#include "zone/instance/instance_item.h"

#include "base/time/time_pools.h"
#include "zone/data/item_template.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/object_events.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

InstanceItem::InstanceItem(InstanceZone& zone, Ref<ItemTemplate> item, const Str& name,
                           uint8_t force, InstanceUnit* creater)
    : InstanceZoneObject(zone, false, ZoneObjectKind::Item),
      mName(name.IsNull() ? Str::Empty() : name),
      mData(std::move(item)),
      mClientVisible(mData != nullptr && mData->ClientVisible),
      mSyncPos(zone.SyncPos()),
      mItemCreater(creater),
      mForce(force) {
  // Made even without a template, with radius 0, because Disposing uses the trigger without a null
  // check.
  mViewTrigger = New<ViewTriggerRoundBody>(zone, mData != nullptr ? mData->BodySize : 0.0f);
  mViewTrigger->setListener(this);
  mViewTrigger->Enable(false);
  mSyncInfo = New<SyncItemInfo>(zone.IsHalfSync());
  mSyncInfo->Force = force;
  // Without a template the item stays inert: no life timer, no view, no
  // picking.
  if (mData == nullptr) return;
  mRemovedExpire = CommonLang::IntTimeExpirePool::TimePool.Get(mData->LifeTimeMS);
  // Only an item that is not pickable gets this timer; for a pickable one it stays null, and
  // onUpdate then never enables the trigger.
  if (!mData->Pickable) {
    mViewTriggerTimer = CommonLang::IntTimeExpirePool::TimePool.Get(mData->GotCoolDownTimeMS);
  }
  mSyncInfo->TemplateID = mData->ID;
  mSyncInfo->ItemTotalTimeMS = mData->LifeTimeMS;
}

InstanceItem::~InstanceItem() {
  // The timers go back to the pool here rather than in Disposing, so ExpireTimeMS can still be
  // asked of a disposed item.
  CommonLang::IntTimeExpirePool::TimePool.Put(mViewTriggerTimer);
  CommonLang::IntTimeExpirePool::TimePool.Put(mRemovedExpire);
}

void InstanceItem::Disposing() {
  mViewTrigger->Dispose();
  InstanceZoneObject::Disposing();
}

const Str& InstanceItem::Alias() const {
  return mSyncInfo->Alias;
}
void InstanceItem::Alias(const Str& value) {
  mSyncInfo->Alias = value;
}

int32_t InstanceItem::ExpireTimeMS() const {
  return mRemovedExpire != nullptr ? mRemovedExpire->ExpireTimeMS() : 0;
}

float InstanceItem::BodyBlockSize() const {
  return mData != nullptr ? mData->BodySize : 0.0f;
}
float InstanceItem::BodyHitSize() const {
  return BodyBlockSize();
}
float InstanceItem::BodyHeight() const {
  return BodyBlockSize();
}

Ref<SyncObjectInfo> InstanceItem::GenSyncInfo(bool) {
  return GenSyncItemInfo(false);
}

Ref<SyncItemInfo> InstanceItem::GenSyncItemInfo(bool) {
  // Only the remaining time is refreshed per call; position, direction and ID keep the values
  // onAdded wrote. The result is the item's own record, not a copy, so a holder sees later changes
  // such as a new Alias.
  mSyncInfo->ItemExpireTimeMS = ExpireTimeMS();
  return mSyncInfo;
}

void InstanceItem::onAdded() {
  mSyncInfo->x = X();
  mSyncInfo->y = Y();
  mSyncInfo->ObjectID = ID();
  mSyncInfo->direction = Direction();
  mSyncInfo->Name = mName;
}

void InstanceItem::onUpdate() {
  // While the item is paused neither timer advances, so a pause lengthens its life by the same
  // time.
  if (IsPaused() || mRemovedExpire == nullptr) return;
  InstanceZone& zone = Parent();
  const int32_t interval = zone.UpdateIntervalMS();
  // Expiry is tested first, so an item whose life ends in this tick is not offered to a unit in
  // the same tick.
  if (mRemovedExpire->Update(interval)) {
    zone.RemoveObject(*this);
    return;
  }
  // Looks again every tick once the grace time is over, so units that walk
  // in later are still noticed.
  if (mViewTriggerTimer != nullptr && mViewTriggerTimer->Update(interval)) {
    mViewTrigger->Enable(true);
    mViewTrigger->onLookUpdate(X(), Y());
  }
}

bool InstanceItem::select(ViewTrigger&, InstanceZoneObject& obj) {
  return &obj != this && obj.AsUnit() != nullptr;
}

void InstanceItem::onObjectEnterView(ViewTrigger&, InstanceZoneObject& obj) {
  if (mData == nullptr || mData->Pickable) return;
  InstanceUnit* unit = obj.AsUnit();
  if (unit == nullptr) return;
  if (mData->PlayerOnly && !unit->IsPlayer()) return;
  // Unless DropForAll is set, the forces must match: an item of force 2 passes over a unit of
  // force 1 and goes on with one of force 2.
  if (!mData->DropForAll && unit->Force() != mForce) return;
  bool removeItem = false;
  // Two separate answers: the result says whether the unit took the item, removeItem whether it
  // then leaves the zone. True with removeItem false reports the taking and leaves the item in
  // place.
  if (unit->doGotInstanceItem(*this, removeItem)) completeTaking(*unit, removeItem);
}

void InstanceItem::onObjectLeaveView(ViewTrigger&, InstanceZoneObject&) {}

bool InstanceItem::IsPickable(InstanceUnit& u) {
  if (mData == nullptr || !mData->Pickable) return false;
  if (mData->PlayerOnly && !u.IsPlayer()) return false;
  if (!Enable()) return false;
  if (!mData->DropForAll && u.Force() != mForce) return false;
  if (!tryPickItem(u)) return false;
  // The zone's callback is asked last, only about a pick that the template, the enabled state and
  // the veto handlers have all allowed.
  return Parent().cb_unitTryPickItem(u, *this);
}

bool InstanceItem::tryPickItem(InstanceUnit& unit) {
  if (!Parent().IsVisibleAOI(&unit, this)) return false;
  bool all = true;
  mTryPickItem.ForEach([&](const TryPickItem& handler) {
    // A refusal does not end the walk, so later handlers are still asked; with no handlers the
    // answer stays true.
    if (!handler(*this, unit)) all = false;
  });
  return all;
}

bool InstanceItem::PickItem(InstanceUnit& u) {
  if (!IsPickable(u)) return false;
  // IsPickable does not look at touching, so the test is made here; DirectPickItem goes without
  // it.
  if (!Parent().TouchObject2(u, *this, 0.0f)) return false;
  // The veto handlers are asked once more, as the pick rules already did.
  if (!tryPickItem(u)) return false;
  // With the calls inside IsPickable, a PickItem that gets this far asks this callback twice; a
  // handler that counts its calls counts two for one pick.
  if (!Parent().cb_unitTryPickItem(u, *this)) return false;
  // The item may be gone by the time the pick completes.
  CommonLang::WeakRef<InstanceItem> self = CommonLang::RefOf(this);
  u.startPickProgressObject(
      *this, mData->PickTimeMS,
      [self](InstanceUnit& unit, InstanceZoneObject&) {
        Ref<InstanceItem> item = self.lock();
        // PickItem marks nothing on the item, so it can be gone or disabled when the progress
        // ends; the pick then finishes without effect.
        if (item == nullptr || !item->Enable()) return;
        // Called before the unit is asked to take the item, so it also reports picks whose item
        // the unit then declines.
        item->Parent().cb_unitFinishPickItem(unit, *item);
        bool removeItem = false;
        if (unit.doGotInstanceItem(*item, removeItem)) {
          item->completeTaking(unit, removeItem);
        }
      },
      Str());
  // True means that the pick was started, not that the unit has the item.
  return true;
}

bool InstanceItem::DirectPickItem(InstanceUnit& u) {
  if (!IsPickable(u)) return false;
  Parent().cb_unitFinishPickItem(u, *this);
  bool removeItem = false;
  if (u.doGotInstanceItem(*this, removeItem)) {
    completeTaking(u, removeItem);
  }
  // True even when the unit declined the item: the result tells only that the pick was allowed.
  return true;
}

void InstanceItem::completeTaking(InstanceUnit& unit, bool removeItem) {
  // Removal disposes the item; keep it alive to the end of this call.
  Ref<InstanceItem> keep = CommonLang::RefOf(this);
  InstanceZone& zone = Parent();
  if (mData->GotEffectSelf != nullptr) {
    zone.queueEvent(New<AddEffectEvent>(X(), Y(), Direction(), mData->GotEffectSelf));
  }
  // Both events are made before the removal, while the item's position and ID are still those it
  // had in the zone.
  zone.queueObjectEvent(unit, New<UnitGotInstanceItemEvent>(unit.ID(), ID()));
  if (removeItem) {
    // Switched off before the removal, so the trigger is already disabled while RemoveObject runs.
    mViewTrigger->Enable(false);
    zone.RemoveObject(*this);
  }
}

void InstanceItem::clearEvents() {
  InstanceZoneObject::clearEvents();
  mTryPickItem.Clear();
}

}  // namespace CommonAI::Zone::Instance
