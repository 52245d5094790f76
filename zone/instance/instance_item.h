#pragma once

// InstanceItem: an item lying in a zone (dropped by a unit, spawned by the
// scene, placed by the game). It keeps its template, its display name, the
// side it belongs to and the unit that created it.
//
// The creator is a back link into the same zone.
// Threading: the item belongs to the thread that steps its zone.

#include <cstdint>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/instance/instance_zone_object.h"

namespace CommonAI::Zone {
class ItemTemplate;
}

namespace CommonAI::Zone::Instance {

class InstanceItem : public InstanceZoneObject {
 public:
  // A null name becomes the empty text.
  InstanceItem(InstanceZone& zone, CommonLang::Ref<ItemTemplate> item, const CommonLang::Str& name,
               uint8_t force, InstanceUnit* creater);
  ~InstanceItem() override = default;

  const CommonLang::Ref<ItemTemplate>& Info() const noexcept { return mData; }
  const CommonLang::Str& Name() const noexcept { return mName; }
  void Name(const CommonLang::Str& value) { mName = value; }
  uint8_t Force() const noexcept { return mForce; }
  void Force(uint8_t value) noexcept { mForce = value; }
  // The unit that created the item; null when none did.
  InstanceUnit* ItemCreater() const noexcept { return mItemCreater; }

  // What the kind answers until its template's rules land: it collides
  // with nothing, has no body or weight, is seen by clients and
  // synchronises its position; no snapshot.
  bool IntersectMap() const override { return false; }
  bool IntersectObj() const override { return false; }
  bool Moveable() const override { return false; }
  float BodyBlockSize() const override { return 0.0f; }
  float BodyHitSize() const override { return 0.0f; }
  float BodyHeight() const override { return 0.0f; }
  bool ClientVisible() const override { return true; }
  float Weight() const override { return 0.0f; }
  bool SyncPos() const override { return true; }
  CommonLang::Ref<SyncObjectInfo> GenSyncInfo(bool) override { return nullptr; }
  using InstanceZoneObject::onAdded;
  using InstanceZoneObject::onRemoved;
  using InstanceZoneObject::onUpdate;

 protected:
  // The kind's hooks do nothing yet.
  void onUpdate() override {}
  void onAdded() override {}
  void onRemoved() override {}

  CommonLang::Str mName;
  CommonLang::Ref<ItemTemplate> mData;
  InstanceUnit* mItemCreater;
  uint8_t mForce;
};

}  // namespace CommonAI::Zone::Instance
