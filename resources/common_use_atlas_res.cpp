/*
 * Finds a sprite by scanning in list order, skipping entries IsAlive rejects before reading their
 * name.
 */
#include "resources/common_use_atlas_res.h"

#include "platform/assets/asset.h"

std::shared_ptr<Platform::Assets::Sprite> CommonUseAtlasRes::GetSprite(
    std::string_view spriteName) const {
  for (const auto& sprite : sprites)
    if (Platform::Assets::IsAlive(sprite.get()) && sprite->GetName() == spriteName) return sprite;
  return nullptr;
}
