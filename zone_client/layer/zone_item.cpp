/*
 * Mirrors a pickable item from its sync record and template. Creation copies the changing values
 * out of the record; afterwards only the setters, a forced position event and the countdown in
 * Update alter them.
 */
#include "zone_client/layer/zone_item.h"

#include <algorithm>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "zone/messages/object_events.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

using CommonLang::Ref;

Ref<ZoneItem> ZoneItem::Create(const Ref<CommonAI::Zone::ItemTemplate>& info,
                               const Ref<CommonAI::Zone::SyncItemInfo>& syn, ZoneLayer& layer,
                               const Ref<CommonAI::Zone::AddItemEvent>&) {
  // Both are checked here because the constructor reads syn at once and the name and radius
  // getters dereference the template unchecked.
  if (info == nullptr) throw CommonLang::ArgumentNullException("info");
  if (syn == nullptr) throw CommonLang::ArgumentNullException("syn");
  return Ref<ZoneItem>(new ZoneItem(info, syn, layer));
}

ZoneItem::ZoneItem(const Ref<CommonAI::Zone::ItemTemplate>& info, const Ref<CommonAI::Zone::SyncItemInfo>& syn,
                   ZoneLayer& layer)
    : ZoneObject(syn->ObjectID, layer),
      mInfo(info),
      mSyncInfo(syn),
      mForce(syn->Force),
      mAlias(syn->Alias),
      mExpireTimeMS(syn->ItemExpireTimeMS),
      mTotalTimeMS(syn->ItemTotalTimeMS) {
  mPos.x = syn->x;
  mPos.y = syn->y;
}

// A total of 30000 with 12000 left gives 18000 elapsed.
int32_t ZoneItem::PassTimeMS() const noexcept { return CommonLang::WrapSub(mTotalTimeMS, mExpireTimeMS); }

CommonLang::Str ZoneItem::DisplayName() const { return mInfo->Name; }

float ZoneItem::RadiusSize() const { return mInfo->BodySize; }

void ZoneItem::OnAdded() {
  if (mInfo->DropEffect == nullptr) return;
  // Goes past the message queue, so the effect is dispatched while the item is being added.
  Parent().PreQueueEvent(CommonLang::New<CommonAI::Zone::AddEffectEvent>(X(), Y(), Direction(), mInfo->DropEffect));
}

void ZoneItem::DoEvent(const Ref<CommonAI::Zone::ObjectEvent>& e) {
  // Other events, and a null one, fail the cast and are ignored.
  const auto* force = dynamic_cast<const CommonAI::Zone::ObjectForceSyncPosEvent*>(e.get());
  if (force == nullptr) return;
  ForceSyncPos(force->X, force->Y);
  Direction(force->Direction);
}

void ZoneItem::Update() {
  // A time that is already zero or negative stays as it is.
  if (mExpireTimeMS <= 0) return;
  // The last step may overshoot: 30 left and an interval of 50 gives 0, not -20.
  mExpireTimeMS = std::max(0, CommonLang::WrapSub(mExpireTimeMS, Parent().CurrentIntervalMS()));
}

}  // namespace CommonAIClient
