#pragma once

// InstanceItem: an item lying in a zone (dropped by a unit, spawned by the
// scene, placed by the game). Its template decides its kind: a pickable
// item is taken on request (a timed pick by a unit that touches it, or a
// direct pick); a touch item is taken by the first suitable unit that
// stands in its round view area once a grace time has passed. What taking
// means is the unit's business; the item only completes the taking (effect
// and got events, removal when asked). It leaves the zone when its life
// time has passed.
//
// The creator is a back link into the same zone. The item listens to its
// own view trigger, which it owns and disposes. Both timers come from the
// shared timer pool and go back to it when the item is destroyed.
// Threading: the item belongs to the thread that steps its zone.

#include <cstdint>
#include <functional>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/time/time_expire.h"
#include "zone/instance/handler_list.h"
#include "zone/instance/instance_zone_object.h"
#include "zone/instance/view_trigger.h"

namespace CommonAI::Zone {
class ItemTemplate;
class SyncItemInfo;
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

class InstanceItem : public InstanceZoneObject, public ViewTrigger::ViewTriggerListener {
  CL_REFLECT(InstanceItem)
 public:
  // A veto on a pick; true lets it go on.
  using TryPickItem = std::function<bool(InstanceItem& item, InstanceUnit& unit)>;

  // A null name becomes the empty text. `creater` may be null.
  InstanceItem(InstanceZone& zone, CommonLang::Ref<ItemTemplate> item, const CommonLang::Str& name,
               uint8_t force, InstanceUnit* creater);
  // Returns both timers to the pool.
  ~InstanceItem() override;

  const CommonLang::Ref<ItemTemplate>& Info() const noexcept { return mData; }
  const CommonLang::Str& Name() const noexcept { return mName; }
  void Name(const CommonLang::Str& value) { mName = value; }
  // Kept in the sync record.
  const CommonLang::Str& Alias() const;
  void Alias(const CommonLang::Str& value);
  uint8_t Force() const noexcept { return mForce; }
  void Force(uint8_t value) noexcept { mForce = value; }
  // The unit that created the item; null when none did.
  InstanceUnit* ItemCreater() const noexcept { return mItemCreater; }
  // Life left: total minus passed of the life timer.
  int32_t ExpireTimeMS() const;

  bool IntersectMap() const override { return false; }
  bool IntersectObj() const override { return false; }
  bool Moveable() const override { return false; }
  // The template's BodySize.
  float BodyBlockSize() const override;
  float BodyHitSize() const override;
  float BodyHeight() const override;
  bool ClientVisible() const override { return mClientVisible; }
  float Weight() const override { return 0.0f; }
  bool SyncPos() const override { return mSyncPos; }
  // The kept sync record, refreshed (GenSyncItemInfo(false)).
  CommonLang::Ref<SyncObjectInfo> GenSyncInfo(bool net) override;
  // Refreshes ItemExpireTimeMS of the kept record and returns it; the same
  // record whatever `net` says.
  CommonLang::Ref<SyncItemInfo> GenSyncItemInfo(bool net);
  using InstanceZoneObject::onAdded;
  using InstanceZoneObject::onRemoved;
  using InstanceZoneObject::onUpdate;

  // --- The item's view (touch items) ---

  // A touch item lets a suitable unit take it.
  void onObjectEnterView(ViewTrigger& src, InstanceZoneObject& obj) override;
  void onObjectLeaveView(ViewTrigger& src, InstanceZoneObject& obj) override;
  // A unit other than the item counts.
  bool select(ViewTrigger& src, InstanceZoneObject& obj) override;

  // --- Picking ---

  // The pick rules, false at the first that fails: pickable template,
  // player-only, enabled, force (unless DropForAll), tryPickItem, then the
  // zone's try-pick handlers.
  virtual bool IsPickable(InstanceUnit& u);
  // Whether `unit` sees the item and every OnTryPickItem handler agrees
  // (each is asked, in the order added).
  bool tryPickItem(InstanceUnit& unit);
  // Starts a timed pick by `u`, which must touch the item; false changes
  // nothing but the veto handlers having run.
  bool PickItem(InstanceUnit& u);
  // Hands the item to `u` at once; true whenever it was pickable, taken or
  // not.
  bool DirectPickItem(InstanceUnit& u);

  HandlerList<TryPickItem>& OnTryPickItem() noexcept { return mTryPickItem; }
  // Also drops every OnTryPickItem handler.
  void clearEvents() override;

  // --- Script attributes ---

  bool is_attribute(const CommonLang::Str& key) const { return IsAttribute(key); }
  CommonLang::Dyn get_attribute(const CommonLang::Str& key) const { return GetAttribute(key); }
  void set_attribute(const CommonLang::Str& key, CommonLang::Dyn value) {
    SetAttribute(key, std::move(value));
  }

 protected:
  void onUpdate() override;
  void onAdded() override;
  void onRemoved() override {}
  // Disposes the view trigger.
  void Disposing() override;

  CommonLang::Str mName;
  CommonLang::Ref<ItemTemplate> mData;
  CommonLang::Ref<SyncItemInfo> mSyncInfo;
  CommonLang::Ref<ViewTriggerRoundBody> mViewTrigger;
  bool mClientVisible;
  bool mSyncPos;
  InstanceUnit* mItemCreater;
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> mViewTriggerTimer;
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> mRemovedExpire;
  uint8_t mForce;
  HandlerList<TryPickItem> mTryPickItem;

 private:
  // After a successful taking by `unit`: the effect, the got event and,
  // when asked, the removal.
  void completeTaking(InstanceUnit& unit, bool removeItem);
};

inline InstanceItem* InstanceZoneObject::AsItem() noexcept {
  return mKind == ZoneObjectKind::Item ? static_cast<InstanceItem*>(this) : nullptr;
}
inline const InstanceItem* InstanceZoneObject::AsItem() const noexcept {
  return mKind == ZoneObjectKind::Item ? static_cast<const InstanceItem*>(this) : nullptr;
}

}  // namespace CommonAI::Zone::Instance
