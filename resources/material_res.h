#pragma once

// MaterialRes: the counted record of one shared material, kept by
// GameUsedResComp under the material's name (see counted_asset_res.h).

#include "platform/assets/asset.h"
#include "resources/counted_asset_res.h"

class MaterialRes final : public CountedAssetRes<Platform::Assets::MaterialAsset> {
 public:
  using CountedAssetRes::CountedAssetRes;
};
