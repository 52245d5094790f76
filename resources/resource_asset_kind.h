#pragma once

// ResourceAssetKind<T>: the engine asset kind a typed load asks for and the
// type's name in log lines. Asset stands for "any kind".

#include <string_view>

#include "platform/assets/asset.h"

template <class T>
struct ResourceAssetKind;

#define TOLVANE_RESOURCE_ASSET_KIND(Type, Kind)                                \
  template <>                                                                  \
  struct ResourceAssetKind<Platform::Assets::Type> {                           \
    static constexpr Platform::Assets::AssetKind kKind = Platform::Assets::AssetKind::Kind; \
    static constexpr std::string_view kName = #Type;                           \
  };

TOLVANE_RESOURCE_ASSET_KIND(Asset, Any)
TOLVANE_RESOURCE_ASSET_KIND(TextAsset, Text)
TOLVANE_RESOURCE_ASSET_KIND(Texture, Texture)
TOLVANE_RESOURCE_ASSET_KIND(Sprite, Sprite)
TOLVANE_RESOURCE_ASSET_KIND(MaterialAsset, Material)
TOLVANE_RESOURCE_ASSET_KIND(Timeline, Timeline)
TOLVANE_RESOURCE_ASSET_KIND(ObjectTemplate, Template)
TOLVANE_RESOURCE_ASSET_KIND(SpriteFont, SpriteFont)

#undef TOLVANE_RESOURCE_ASSET_KIND
