#include "zone/instance/instance_item.h"

#include "base/time/time_pools.h"
#include "zone/data/item_template.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/items_zone_internal.h"
#include "zone/instance/unit_item_services.h"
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
    : InstanceZoneObject(zone, false),
      mName(name.IsNull() ? Str::Empty() : name),
      mData(std::move(item)),
      mClientVisible(mData->ClientVisible),
      mSyncPos(ItemsZone::SyncPos(zone)),
      mItemCreater(creater),
      mForce(force) {
  mRemovedExpire = CommonLang::IntTimeExpirePool::TimePool.Get(mData->LifeTimeMS);
  mViewTrigger = New<ViewTriggerRoundBody>(zone, mData->BodySize);
  mViewTrigger->setListener(this);
  mViewTrigger->Enable(false);
  if (!mData->Pickable) {
    mViewTriggerTimer = CommonLang::IntTimeExpirePool::TimePool.Get(mData->GotCoolDownTimeMS);
  }
  mSyncInfo = New<SyncItemInfo>(ItemsZone::IsHalfSync(zone));
  mSyncInfo->Force = force;
  mSyncInfo->TemplateID = mData->ID;
  mSyncInfo->ItemTotalTimeMS = mData->LifeTimeMS;
}

InstanceItem::~InstanceItem() {
  CommonLang::IntTimeExpirePool::TimePool.Put(mViewTriggerTimer);
  CommonLang::IntTimeExpirePool::TimePool.Put(mRemovedExpire);
}

void InstanceItem::Disposing() {
  mViewTrigger->Dispose();
  InstanceZoneObject::Disposing();
}

const Str& InstanceItem::Alias() const { return mSyncInfo->Alias; }
void InstanceItem::Alias(const Str& value) { mSyncInfo->Alias = value; }

int32_t InstanceItem::ExpireTimeMS() const { return mRemovedExpire->ExpireTimeMS(); }

float InstanceItem::BodyBlockSize() const { return mData->BodySize; }
float InstanceItem::BodyHitSize() const { return mData->BodySize; }
float InstanceItem::BodyHeight() const { return mData->BodySize; }

Ref<SyncObjectInfo> InstanceItem::GenSyncInfo(bool) { return GenSyncItemInfo(false); }

Ref<SyncItemInfo> InstanceItem::GenSyncItemInfo(bool) {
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
  if (IsPaused()) return;
  InstanceZone& zone = Parent();
  const int32_t interval = zone.UpdateIntervalMS();
  if (mRemovedExpire->Update(interval)) {
    ItemsZone::RemoveObject(zone, *this);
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
  return &obj != this && dynamic_cast<InstanceUnit*>(&obj) != nullptr;
}

void InstanceItem::onObjectEnterView(ViewTrigger&, InstanceZoneObject& obj) {
  if (mData->Pickable) return;
  auto* unit = dynamic_cast<InstanceUnit*>(&obj);
  if (unit == nullptr) return;
  IUnitItemServices* services = UnitItemServices(*unit);
  if (mData->PlayerOnly && (services == nullptr || !services->IsPlayer())) return;
  if (!mData->DropForAll && unit->Force() != mForce) return;
  if (services == nullptr) return;
  bool removeItem = false;
  if (services->doGotInstanceItem(*this, removeItem)) completeTaking(*unit, removeItem);
}

void InstanceItem::onObjectLeaveView(ViewTrigger&, InstanceZoneObject&) {}

bool InstanceItem::IsPickable(InstanceUnit& u) {
  if (!mData->Pickable) return false;
  if (mData->PlayerOnly) {
    IUnitItemServices* services = UnitItemServices(u);
    if (services == nullptr || !services->IsPlayer()) return false;
  }
  if (!Enable()) return false;
  if (!mData->DropForAll && u.Force() != mForce) return false;
  if (!tryPickItem(u)) return false;
  return ItemsZone::TryPickItem(Parent(), u, *this);
}

bool InstanceItem::tryPickItem(InstanceUnit& unit) {
  if (!ItemsZone::IsVisibleAOI(Parent(), unit, *this)) return false;
  bool all = true;
  mTryPickItem.ForEach([&](const TryPickItem& handler) {
    if (!handler(*this, unit)) all = false;
  });
  return all;
}

bool InstanceItem::PickItem(InstanceUnit& u) {
  if (!IsPickable(u)) return false;
  if (!Parent().TouchObject2(u, *this, 0.0f)) return false;
  // The veto handlers are asked once more, as the pick rules already did.
  if (!tryPickItem(u)) return false;
  if (!ItemsZone::TryPickItem(Parent(), u, *this)) return false;
  IUnitItemServices* services = UnitItemServices(u);
  if (services == nullptr) return false;
  // The item may be gone by the time the pick completes.
  CommonLang::WeakRef<InstanceItem> self = CommonLang::RefOf(this);
  services->startPickProgressObject(
      *this, mData->PickTimeMS,
      [self](InstanceUnit& unit, InstanceZoneObject&) {
        Ref<InstanceItem> item = self.lock();
        if (item == nullptr || !item->Enable()) return;
        ItemsZone::FinishPickItem(item->Parent(), unit, *item);
        IUnitItemServices* s = UnitItemServices(unit);
        bool removeItem = false;
        if (s != nullptr && s->doGotInstanceItem(*item, removeItem)) {
          item->completeTaking(unit, removeItem);
        }
      },
      Str());
  return true;
}

bool InstanceItem::DirectPickItem(InstanceUnit& u) {
  if (!IsPickable(u)) return false;
  ItemsZone::FinishPickItem(Parent(), u, *this);
  IUnitItemServices* services = UnitItemServices(u);
  bool removeItem = false;
  if (services != nullptr && services->doGotInstanceItem(*this, removeItem)) {
    completeTaking(u, removeItem);
  }
  return true;
}

void InstanceItem::completeTaking(InstanceUnit& unit, bool removeItem) {
  // Removal disposes the item; keep it alive to the end of this call.
  Ref<InstanceItem> keep = CommonLang::RefOf(this);
  InstanceZone& zone = Parent();
  if (mData->GotEffectSelf != nullptr) {
    ItemsZone::QueueZoneEvent(zone, New<AddEffectEvent>(X(), Y(), Direction(), mData->GotEffectSelf),
                              nullptr);
  }
  zone.queueObjectEvent(unit, New<UnitGotInstanceItemEvent>(unit.ID(), ID()));
  if (removeItem) {
    mViewTrigger->Enable(false);
    ItemsZone::RemoveObject(zone, *this);
  }
}

void InstanceItem::clearEvents() {
  InstanceZoneObject::clearEvents();
  mTryPickItem.Clear();
}

}  // namespace CommonAI::Zone::Instance
