#pragma once

// TextureRes: the counted record of one shared texture, kept by
// GameUsedResComp under the texture's name (see counted_asset_res.h).

#include "platform/assets/asset.h"
#include "resources/counted_asset_res.h"

class TextureRes final : public CountedAssetRes<Platform::Assets::Texture> {
 public:
  using CountedAssetRes::CountedAssetRes;
};
