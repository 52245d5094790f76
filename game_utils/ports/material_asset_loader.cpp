/*
 * Hands out material loaders made by an installed factory, and keeps one of them for shared use.
 * New and Shared both read the same slot, so a factory takes effect for both at once.
 */
#include "game_utils/ports/material_asset_loader.h"

#include <utility>

#include "platform/engine/render/material.h"

namespace GameUtils {
namespace {

class EmptyMaterialLoader final : public MaterialAssetLoader {
 public:
  std::shared_ptr<Platform::Engine::Material> LoadSync(std::string_view) override {
    return nullptr;
  }
};

struct MaterialLoaderSlot {
  MaterialAssetLoader::Factory factory;
  std::shared_ptr<MaterialAssetLoader> shared;
};

MaterialLoaderSlot& TheMaterialLoaders() {
  static MaterialLoaderSlot slot;
  return slot;
}

}  // namespace

void MaterialAssetLoader::InstallFactory(Factory factory) {
  MaterialLoaderSlot& slot = TheMaterialLoaders();
  slot.factory = std::move(factory);
  // Drops the slot's hold on the old loader, so a reference taken from Shared earlier must not be
  // used past this point.
  slot.shared.reset();
}

std::shared_ptr<MaterialAssetLoader> MaterialAssetLoader::New() {
  const MaterialLoaderSlot& slot = TheMaterialLoaders();
  std::shared_ptr<MaterialAssetLoader> loader = slot.factory ? slot.factory() : nullptr;
  // A factory that returns null is treated like no factory at all.
  return loader != nullptr ? loader : std::make_shared<EmptyMaterialLoader>();
}

MaterialAssetLoader& MaterialAssetLoader::Shared() {
  MaterialLoaderSlot& slot = TheMaterialLoaders();
  if (slot.shared == nullptr) slot.shared = New();
  return *slot.shared;
}

}  // namespace GameUtils
