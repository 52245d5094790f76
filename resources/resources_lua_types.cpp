#include "resources/resources_lua_types.h"

#include <memory>
#include <string>

#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/asset.h"
#include "resources/legacy_asset_loader.h"

namespace {

using Platform::Lua::ClassBinder;

ClassBinder<LegacyAssetLoader> ResourcesAssetLoaderBinder() {
  ClassBinder<LegacyAssetLoader> b("AssetLoader");
  b.Constructor<>()
      .Property("Key", &LegacyAssetLoader::Key)
      .Static("AssetName", [](const std::string& path) { return LegacyAssetLoader::AssetName(path); }, {"path"})
      // Scripts load text; object templates are built by native owners.
      .Method("LoadSync",
              [](LegacyAssetLoader& loader, const std::string& path) { return loader.LoadSync<Resource::TextAsset>(path); },
              {"path"})
      .Method("IsExist", [](LegacyAssetLoader& loader, const std::string& path) { return loader.IsExist(path); },
              {"path"})
      .Method("Destroy", &LegacyAssetLoader::Destroy)
      .Method("DestroyGameObject",
              [](LegacyAssetLoader& loader, const Platform::Engine::Handle<Platform::Engine::SceneObject>& object) {
                loader.DestroyGameObject(object, GameUtils::DespawnType::Destroy);
              },
              {"obj"});
  return b;
}

ClassBinder<Resource::TextAsset> ResourcesTextAssetBinder() {
  using Resource::TextAsset;
  ClassBinder<TextAsset> b("TextAsset");
  b.Property("name", [](const TextAsset& a) { return a.Name(); })
      .Property("text", [](const TextAsset& a) { return a.Bytes(); })
      .Property("bytes", [](const TextAsset& a) { return a.Bytes(); });
  return b;
}

}  // namespace

void RegisterResourcesLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("GameResource.AssetLoader", &ResourcesAssetLoaderBinder);
  registry.AddBinder("engine: text asset", "", &ResourcesTextAssetBinder);
}
