#pragma once

// TimelineRes: the counted record of one shared timeline, kept by
// GameUsedResComp under the timeline's name (see counted_asset_res.h).

#include "platform/assets/asset.h"
#include "resources/counted_asset_res.h"

class TimelineRes final : public CountedAssetRes<Platform::Assets::Timeline> {
 public:
  using CountedAssetRes::CountedAssetRes;
};
