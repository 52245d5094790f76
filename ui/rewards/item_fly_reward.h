#pragma once

// ItemFlyReward: one reward to fly into the UI, filled by the script layer
// for the reward fly helpers and the burst display.
//
// Threading: main thread only.

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class RectTransform;
}

class ItemFlyReward {
 public:
  using List = CommonLang::List<CommonLang::Ref<ItemFlyReward>>;
  using ListRef = CommonLang::Ref<List>;

  Platform::Engine::Vector3 pos;  // world position the icon starts from
  int32_t itemCid = 0;
  int64_t itemNum = 0;
  Platform::Engine::Handle<Platform::Engine::RectTransform> targetTrans;

  static CommonLang::Ref<ItemFlyReward> CreateItemFlyReward() { return CommonLang::New<ItemFlyReward>(); }
  static ListRef CreateItemFlyRewardList() { return CommonLang::New<List>(); }
};
