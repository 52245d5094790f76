/*
 * Describes to the script layer how AssetLoader is constructed and called and how a TextAsset is
 * read. Each of the two types has a function that builds a ClassBinder as one chain of entries,
 * and the registration at the end passes the addresses of these functions to the type registry
 * without calling them itself. Many entries are lambdas without captures that take the loader
 * first and forward to the member of the same name, which settles the overload or template
 * argument a script cannot name. The strings in braces name the script's arguments, in order,
 * after the loader.
 */
#include "resources/resources_lua_types.h"

#include <memory>
#include <optional>
#include <string>

#include "base/io/memory_stream.h"
#include "platform/assets/asset.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/asset_loader.h"
#include "resources/res_main_lua_types.h"

namespace {

using Platform::Lua::ClassBinder;
using ResourcesLuaAsset = std::shared_ptr<Platform::Assets::Asset>;
using ResourcesLuaTexture = std::shared_ptr<Platform::Assets::Texture>;
using ResourcesLuaObject = AssetLoader::GameObject;
using ResourcesLuaParent = AssetLoader::Parent;

// LoadGameObjectSync, LoadGameObjectASync and DestroyGameObject are each bound twice, and the two
// forms of a name differ in their number of arguments. Keep that difference when adding a form.
// The key is reachable as "key" and as "Key", both through the same accessor.
ClassBinder<AssetLoader> ResourcesAssetLoaderBinder() {
  ClassBinder<AssetLoader> b("AssetLoader");
  // Count is loaded inside a lambda, so a script sees the value at the time the lambda runs.
  // Suffix_Png is turned into a string here, while the binder is being built.
  b.Constructor<>()
      .Constructor<std::string>({"key"})
      .Property("key", &AssetLoader::Key)
      .Property("Key", &AssetLoader::Key)
      .StaticProperty("Count", [] { return AssetLoader::Count.load(); })
      .Constant("Suffix_Png", std::string(AssetLoader::Suffix_Png))
      // Cached loads; scripts name no type, so LoadSync is the text form.
      .Method("LoadSync",
              [](AssetLoader& l, const std::string& path) { return l.LoadSync<Platform::Assets::TextAsset>(path); },
              {"path"})
      .Method("LoadAssetSync", [](AssetLoader& l, const std::string& path) { return l.LoadAssetSync(path); },
              {"path"})
      .Method("LoadAssetAsync",
              [](AssetLoader& l, const std::string& path, AssetLoader::AssetsLoadCallback callback) {
                // The asynchronous entries take their callback by value, so that it can be moved
                // on into the loader instead of being copied once more.
                l.LoadAssetAsync(path, std::move(callback));
              },
              {"path", "assetsLoadCallback"})
      .Method("LoadJsonSync",
              [](AssetLoader& l, const std::string& path, const AssetLoader::JsonCallback& callback) {
                // Here the callback is only passed through by reference; the asynchronous form
                // below takes its own and gives it away.
                l.LoadJsonSync(path, callback);
              },
              {"path", "callback"})
      .Method("LoadJsonAsync",
              [](AssetLoader& l, const std::string& path, AssetLoader::JsonCallback callback) {
                l.LoadJsonAsync(path, std::move(callback));
              },
              {"path", "callback"})
      .Method("LoadStream", [](AssetLoader& l, const std::string& path) { return l.LoadStream(path); }, {"path"})
      .Method("LoadStreamAsync",
              [](AssetLoader& l, const std::string& path, AssetLoader::StreamCallback callback) {
                // The lambda returns nothing, so the callback is the only way the result gets back
                // to the script.
                l.LoadStreamAsync(path, std::move(callback));
              },
              {"path", "callback"})
      .Method("IsExist", [](AssetLoader& l, const std::string& path) { return l.IsExist(path); }, {"path"})
      // Sprites and atlases.
      .Method("LoadSpritSync", [](AssetLoader& l, const std::string& path) { return l.LoadSpritSync(path); },
              {"spritePath"})
      .Method("LoadSpriteAsync",
              [](AssetLoader& l, const std::string& path, AssetLoader::SpriteCallback action) {
                // Scripts find these entries by the quoted names, which are spelled as the C++
                // members are, LoadSpritSync included. Changing a string here breaks the scripts
                // that call it, even though the C++ still compiles.
                l.LoadSpriteAsync(path, std::move(action));
              },
              {"spritePath", "action"})
      .Method("LoadSpriteLocalPath",
              [](AssetLoader& l, const std::string& path) { return l.LoadSpriteLocalPath(path); }, {"spritePath"})
      .Method("LoadAtlasSprites", [](AssetLoader& l, const std::string& path) { return l.LoadAtlasSprites(path); },
              {"path"})
      .Method("LoadAtlasSpritesByLocalPath",
              [](AssetLoader& l, const std::string& path) { return l.LoadAtlasSpritesByLocalPath(path); },
              {"localPath"})
      .Method("LoadAtlasSpritesAsync",
              [](AssetLoader& l, const std::string& path, AssetLoader::SpritesCallback callback) {
                l.LoadAtlasSpritesAsync(path, std::move(callback));
              },
              {"path", "callback"})
      .Method("LoadAtlasSpritesLocalPathAsync",
              [](AssetLoader& l, const std::string& path, AssetLoader::SpritesCallback callback) {
                l.LoadAtlasSpritesLocalPathAsync(path, std::move(callback));
              },
              {"path", "callback"})
      .Method("TryGetAtlasSprite",
              [](const AssetLoader& l, const std::string& atlasPath, const std::string& spriteName) {
                // The loader is const here, because the lookup needs no change to it. What the
                // member returns for an unknown atlas or sprite goes to the script as it is; the
                // lambda adds no check.
                return l.TryGetAtlasSprite(atlasPath, spriteName);
              },
              {"atlasPath", "spriteName"})
      .Method("RemoveAtlas", [](AssetLoader& l, const std::string& atlasPath) { l.RemoveAtlas(atlasPath); },
              {"atlasPath"})
      .Method("AppendSpriteTexture",
              [](AssetLoader& l, const ResourcesLuaTexture& texture) { l.AppendSpriteTexture(texture); }, {"texture"})
      .Method("UnloadSpriteTexture",
              [](AssetLoader& l, const ResourcesLuaTexture& texture) { l.UnloadSpriteTexture(texture); }, {"texture"})
      .Static("IsAtlasSprite", [](const std::string& path) { return AssetLoader::IsAtlasSprite(path); }, {"path"})
      // Instances.
      .Method("LoadGameObjectSync",
              [](AssetLoader& l, const std::string& path) { return l.LoadGameObjectSync(path); }, {"path"})
      .Method("LoadGameObjectSync",
              [](AssetLoader& l, const std::string& path, const ResourcesLuaParent& parent) {
                // The extra argument selects the C++ overload that takes a parent.
                return l.LoadGameObjectSync(path, parent);
              },
              {"path", "parent"})
      .Method("LoadGameObjectASync",
              [](AssetLoader& l, const std::string& path, AssetLoader::GameObjectLoadCallback callback) {
                l.LoadGameObjectASync(path, std::move(callback));
              },
              {"path", "gameObjectLoadCallback"})
      .Method("LoadGameObjectASync",
              [](AssetLoader& l, const std::string& path, const ResourcesLuaParent& parent,
                 AssetLoader::GameObjectLoadCallback callback) {
                // The parent goes between path and callback, so the callback moves from second to
                // third place compared with the form above.
                l.LoadGameObjectASync(path, parent, std::move(callback));
              },
              {"path", "parent", "gameObjectLoadCallback"})
      .Method("LoadParticleGameObjectASync",
              [](AssetLoader& l, const std::string& path, const ResourcesLuaParent& parent,
                 AssetLoader::GameObjectLoadCallback callback) {
                // Particle objects are bound in this form only: a script passes the parent
                // argument even where the plain load could leave it out.
                l.LoadParticleGameObjectASync(path, parent, std::move(callback));
              },
              {"path", "parent", "gameObjectLoadCallback"})
      .Method("DestroyGameObject",
              [](AssetLoader& l, const ResourcesLuaObject& obj, DespawnType type) { l.DestroyGameObject(obj, type); },
              {"gameObject", "despawnType"})
      // The one-argument form scripts used before: always a destroy.
      .Method("DestroyGameObject",
              [](AssetLoader& l, const ResourcesLuaObject& obj) { l.DestroyGameObject(obj, DespawnType::Destroy); },
              {"obj"})
      .Method("ClearAllGameObject", &AssetLoader::ClearAllGameObject)
      // Releasing.
      .Method("DestroyObjectByPath", [](AssetLoader& l, const std::string& path) { l.DestroyObjectByPath(path); },
              {"path"})
      .Method("DestroyObject", [](AssetLoader& l, const ResourcesLuaAsset& obj) { l.DestroyObject(obj); }, {"obj"})
      .Method("Destroy", &AssetLoader::Destroy);
  return b;
}

// Gives scripts read access to a loaded text: the three properties have a getter and no setter,
// and no constructor is bound, so an instance has to come from the C++ side. Both "text" and
// "bytes" return Text(), which works because a Lua string can hold arbitrary bytes, zeros
// included.
ClassBinder<Platform::Assets::TextAsset> ResourcesTextAssetBinder() {
  using Platform::Assets::TextAsset;
  ClassBinder<TextAsset> b("TextAsset");
  b.Property("name", [](const TextAsset& a) { return a.GetName(); })
      .Property("text", [](const TextAsset& a) { return a.Text(); })
      .Property("bytes", [](const TextAsset& a) { return a.Text(); });
  return b;
}

}  // namespace

// Adds the binders to the registry. The functions passed have to keep the signature without
// parameters that returns a binder by value.
void RegisterResourcesLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The registry gets the dotted name; the binder itself carries just the last part,
  // "AssetLoader".
  registry.AddBinder("GameResource.AssetLoader", &ResourcesAssetLoaderBinder);
  // LoadSync above gives scripts a TextAsset, so this type is registered together with the loader.
  registry.AddBinder("engine: text asset", "", &ResourcesTextAssetBinder);
  RegisterResMainLuaTypes(registry);
}
