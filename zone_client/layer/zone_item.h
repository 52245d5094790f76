#pragma once

// ZoneItem: the mirror of one pickable zone item. It keeps the snapshot's
// side, alias and life times and counts its expiry down with the layer's
// clock; the zone removes it.
//
// Threading: the thread that steps the layer.

#include <cstdint>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/data/item_template.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone_client/layer/zone_object.h"

namespace CommonAIClient {

class ZoneItem : public ZoneObject {
 public:
  // The mirror of `syn` built on `info` (the layer's private clone); `add`
  // may be null and is not read.
  static CommonLang::Ref<ZoneItem> Create(const CommonLang::Ref<CommonAI::Zone::ItemTemplate>& info,
                                          const CommonLang::Ref<CommonAI::Zone::SyncItemInfo>& syn,
                                          ZoneLayer& layer,
                                          const CommonLang::Ref<CommonAI::Zone::AddItemEvent>& add);
  ~ZoneItem() override = default;

  const CommonLang::Ref<CommonAI::Zone::ItemTemplate>& Info() const noexcept { return mInfo; }
  const CommonLang::Ref<CommonAI::Zone::SyncItemInfo>& SyncInfo() const noexcept { return mSyncInfo; }
  uint8_t Force() const noexcept { return mForce; }
  void Force(uint8_t value) noexcept { mForce = value; }
  const CommonLang::Str& Alias() const noexcept { return mAlias; }
  void Alias(const CommonLang::Str& value) { mAlias = value; }
  int32_t ExpireTimeMS() const noexcept { return mExpireTimeMS; }
  void ExpireTimeMS(int32_t value) noexcept { mExpireTimeMS = value; }
  int32_t TotalTimeMS() const noexcept { return mTotalTimeMS; }
  void TotalTimeMS(int32_t value) noexcept { mTotalTimeMS = value; }
  int32_t PassTimeMS() const noexcept;

  CommonLang::Str Name() const override { return CommonLang::Str(); }
  CommonLang::Str DisplayName() const override;
  float RadiusSize() const override;

  // Shows the template's drop effect, when it has one.
  void OnAdded() override;
  // Only a forced position takes effect.
  void DoEvent(const CommonLang::Ref<CommonAI::Zone::ObjectEvent>& e) override;
  // Counts the expiry down by the layer's interval, never below 0.
  void Update() override;

 protected:
  ZoneItem(const CommonLang::Ref<CommonAI::Zone::ItemTemplate>& info,
           const CommonLang::Ref<CommonAI::Zone::SyncItemInfo>& syn, ZoneLayer& layer);

 private:
  CommonLang::Ref<CommonAI::Zone::ItemTemplate> mInfo;
  CommonLang::Ref<CommonAI::Zone::SyncItemInfo> mSyncInfo;
  uint8_t mForce = 0;
  CommonLang::Str mAlias;
  int32_t mExpireTimeMS = 0;
  int32_t mTotalTimeMS = 0;
};

}  // namespace CommonAIClient
