#include "resources/res_main_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "frame/app_permission.h"
#include "frame/lua_env_manager.h"
#include "platform/assets/asset.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/asset_loader.h"
#include "resources/res_main.h"

namespace {

using Platform::Lua::ClassBinder;
using Resource::ResMain;
using ResMainLuaMaterial = std::shared_ptr<Platform::Assets::MaterialAsset>;

// Hooks that hold functions of a replaced script state are dropped with it.
void ResMainLuaForgetScriptHooks() {
  Platform::Lua::ForgetScriptHook(ResMain::loadConfigSuccessHandler);
  ResMain::GetSpritePathHandler spritePath = ResMain::GetHandlerGetSpritePath();
  if (Platform::Lua::Delegate<std::string(const std::string&)>::ScriptOf(spritePath) != nullptr)
    ResMain::SetHandlerGetSpritePath(nullptr);
  ResMain::RemoveChangeLanguageListeners([](const ResMain::ChangeLanguageHandler& handler) {
    return Platform::Lua::Delegate<void()>::ScriptOf(handler) != nullptr;
  });
}

void ResMainLuaNothing(ResMain&) {}

ClassBinder<ILoadingTask> ResMainLuaTaskBase() { return ClassBinder<ILoadingTask>("ILoadingTask"); }

ClassBinder<ResMain> ResMainLuaBinder() {
  using R = ResMain;
  ClassBinder<R> b("ResMain");
  b.Base(Platform::Lua::EngineBehaviourBinder()).Base(ResMainLuaTaskBase());
  // ---- statics: the singleton, the hooks, the language ----
  b.StaticProperty("instance", [] { return R::instance.Get(); })
      .StaticProperty("IsValid", [] { return R::IsValid(); })
      .StaticProperty(
          "LanguageSuffix", [] { return R::LanguageSuffix; },
          [](std::string suffix) { R::LanguageSuffix = std::move(suffix); })
      .Static("RegistLoadConfigToLuaHandler", &R::RegistLoadConfigToLuaHandler, {"handler"})
      .Static("RegistLoadConfigSuccessHandler", &R::RegistLoadConfigSuccessHandler, {"handler"})
      .StaticProperty("HandlerGetSpritePath", [] { return R::GetHandlerGetSpritePath(); },
                      [](R::GetSpritePathHandler handler) { R::SetHandlerGetSpritePath(std::move(handler)); })
      .Static("LocalLanguage", &R::LocalLanguage, {"languageId"})
      .Static("LoadLocalConfig", &R::LoadLocalConfig)
      .Static("AddChangeLanguageListener", &R::AddChangeLanguageListener, {"handler"})
      .Static("RemoveChangeLanguageListener", &R::RemoveChangeLanguageListener, {"handler"});
  // ---- statics: file routines (scripts hold no routines: the keyed
  // forms serve them) and small loaders ----
  b.Static("HasStreamFile",
           [](const std::string& key, const std::string& fromPath, R::HasFileCallback callback) {
             R::HasStreamFile(key, fromPath, std::move(callback));
           },
           {"key", "fromPath", "callback"})
      .Static("CopyFile",
              [](const std::string& key, const std::string& fromPath, const std::string& toPath,
                 R::FileCallback callback) { R::CopyFile(key, fromPath, toPath, std::move(callback)); },
              {"key", "fromPath", "toPath", "callback"})
      .Static("DownloadFile", &R::DownloadFile,
              {"key", "url", "toPath", "progressCallback", "netErrCallback", "callback"})
      .Static("ResourceLoadGameObjectAsync",
              [](const std::string& path, Platform::Engine::Transform* parent, R::GameObjectCallback callback) {
                R::ResourceLoadGameObjectAsync(path, parent, std::move(callback));
              },
              {"path", "parent", "callback"})
      .Static("ResourceLoadSpriteAsync",
              [](const std::string& path, R::SpriteCallback callback) {
                R::ResourceLoadSpriteAsync(path, std::move(callback));
              },
              {"path", "callback"})
      .Static("LoadMaterial", [](const std::string& path) { return R::LoadMaterial(path); }, {"path"})
      .Static("DestroyMaterial", [](const ResMainLuaMaterial& material) { R::DestroyMaterial(material); },
              {"material"});
  // ---- the component ----
  b.Property("IsLocalAssets", &R::IsLocalAssets)
      .Property("IsBundleAssets", &R::IsBundleAssets)
      .Property("Progress", [](const R& r) { return r.Progress(); })
      .Property("IsFinished", [](const R& r) { return r.IsFinished(); })
      .Property("LoadDesc", [](const R& r) { return r.LoadDesc(); })
      .Property("BGPath", [](const R& r) { return r.BGPath(); })
      .Property("IsLocalRes", [](const R& r) { return r.IsLocalRes(); })
      .Property("AppPermission", [](const R& r) { return r.appPermission != nullptr; })
      .Property("LanguageType", &R::GetLanguageType, &R::SetLanguageType)
      .Property("CanLoading", &R::CanLoading, &R::SetCanLoading)
      .Field("StrABVersion", &R::StrABVersion)
      .Field("ABBV", &R::ABBV)
      .Field("ABMV", &R::ABMV)
      .Field("ABSV", &R::ABSV)
      .Field("LuaStartGameLoadingConfigSuccess", &R::LuaStartGameLoadingConfigSuccess)
      .Field("UseNetUpdate", &R::UseNetUpdate)
      .Property("ResourceType", [](const R& r) { return r.ResourceType; })
      .Property("assetLoader", [](const R& r) { return r.assetLoader; })
      .Method("InitSetting", &R::InitSetting)
      .Method("StartAppPermission", &R::StartAppPermission)
      .Method("ClearAppPermission", &R::ClearAppPermission)
      .Method("LoadUpdate", [](R& r) { r.LoadUpdate(); })
      .Method("DownloadCDNABVersionFile", &R::DownloadCDNABVersionFile)
      .Method("StartUIResLoading",
              [](R& r, R::LoadingProgressCallback progress, std::function<void()> finish) {
                r.StartUIResLoading(std::move(progress), std::move(finish));
              },
              {"progress", "finish"})
      .Method("ResCheckOver", &R::ResCheckOver)
      .Method("OnConfigLoadSuccess", &R::OnConfigLoadSuccess)
      // The update and the first load run natively; these entries of the
      // older boot stay for the scripts that call them.
      .Method("StartVersionUploading", &ResMainLuaNothing)
      .Method("Stop", &ResMainLuaNothing)
      .Method("StartCheckGameVersion", &ResMainLuaNothing)
      .Method("StartCheckResVersion", &ResMainLuaNothing)
      .Method("FirstGameLoadingFinished", &ResMainLuaNothing)
      .Enum<Resource::ResourceType>("ResourceType", {{"Editor", Resource::ResourceType::Editor},
                                                     {"AssetsBundle", Resource::ResourceType::AssetsBundle}});
  return b;
}

}  // namespace

void RegisterResMainLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&ResMainLuaForgetScriptHooks);
  // Scripts find the class as Resource.ResMain.
  registry.AddBinder("Game.Resource.ResMain", "Resource", &ResMainLuaBinder);
  registry.AddHook<ResMain::ChangeLanguageHandler>("Game.Resource.ResMain::ChangeLanguageHandler");
  registry.AddHook<ResMain::LoadConfigSuccessHandler>("Game.Resource.ResMain::LoadConfigSuccessHandler");
  registry.AddHook<ResMain::GetSpritePathHandler>("Game.Resource.ResMain::GetSpritePathHandler");
}
