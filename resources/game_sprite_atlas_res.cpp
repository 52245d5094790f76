/*
 * Counts the users of one loaded atlas and gives back what it holds when the last one leaves.
 * Construction counts a single texture use in the owning component, and in bundle mode the last
 * Unload undoes that together with the atlas references. The sprite lookups read the array kept in
 * between.
 */
#include "resources/game_sprite_atlas_res.h"

#include <utility>

#include "platform/assets/asset.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"

GameSpriteAtlasRes::GameSpriteAtlasRes(GameUsedResComp* owner, std::string atlasName,
                                       SpriteArray sprites)
    : atlasName(std::move(atlasName)),
      allSprites(std::move(sprites)),
      mOwner(Platform::Engine::HandleOf(owner)) {
  OnInit();
}

void GameSpriteAtlasRes::OnInit() {
  // One texture stands for the whole atlas, so the loop stops at the first match: Unload releases
  // one use of textureName, and a second use counted here would not be returned.
  for (const auto& sprite : allSprites) {
    if (!Platform::Assets::IsAlive(sprite.get())) continue;
    std::shared_ptr<Platform::Assets::Texture> texture = sprite->GetTexture();
    if (texture == nullptr) continue;
    textureName = texture->GetName();
    if (GameUsedResComp* owner = mOwner.Get()) owner->AppendUseTexture(texture);
    break;
  }
  refCount = 1;
}

bool GameSpriteAtlasRes::ReduceRef() noexcept {
  --refCount;
  return refCount < 1;
}

std::shared_ptr<Platform::Assets::Sprite> GameSpriteAtlasRes::GetSprite(
    std::string_view name) const {
  for (const auto& sprite : allSprites)
    if (Platform::Assets::IsAlive(sprite.get()) && sprite->GetName() == name) return sprite;
  return nullptr;
}

std::shared_ptr<Platform::Assets::Sprite> GameSpriteAtlasRes::GetSprite(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= allSprites.size()) return nullptr;
  return allSprites[static_cast<size_t>(index)];
}

bool GameSpriteAtlasRes::Unload() {
  --refCount;
  if (refCount > 0) return false;
  GameUsedResComp* owner = mOwner.Get();
  // Editor assets are the development folder's: nothing to give back.
  if (owner != nullptr && owner->GetResourceType() == Resource::ResourceType::AssetsBundle) {
    // A record that absorbed one duplicate load holds 2 references and makes two calls here.
    for (; mAtlasReferences > 0; --mAtlasReferences) ResourceManager::UnloadLoadSprites(atlasName);
    allSprites.clear();
    owner->UnloadTexture(textureName);
  }
  return true;
}
