// The renderer objects the manager owns (the login scene shared by tags,
// the battle line-up, the prayer altar), the config-load notice and the
// game logo.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "frame/lua_script.h"
#include "platform/assets/builtin_resources.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "resources/despawn_type.h"
#include "resources/res_main.h"
#include "resources/resource_manager.h"
#include "ui/manager/ui_manager.h"
#include "ui/ports/embattle_renderer_port.h"

namespace {

using Platform::Engine::Handle;

// Loads the renderer prefabs through assetLoader, keeps the shared ones for reuse and picks the
// logo sprite for the current language. The login object is shared by tags held in useRenderUITag
// and is destroyed when the last tag leaves. The line-up renderer loads under the cache root, then
// moves between there and the manager as it is shown and hidden, with EmbattleRendererPort doing
// the showing. Asynchronous callbacks hold a handle to the manager and stop if it has gone. The
// altar is loaded synchronously in ConfigLoadSuccess, ahead of its listeners.
constexpr std::string_view kUIRendererLogin = "Prefabs/UI/Login/LoginRenderer";
constexpr std::string_view kUIRendererBattle = "Prefabs/UI/Battle/BattleEmbattleRenderer";
constexpr std::string_view kUIRendererAltar = "Prefabs/UI/Home/PrayerAltarRenderer";

// Fires the renderer script's show event and hands out its transform;
// nothing without a script.
void UIRendererTellLogin(const UIManager::GameObject& renderer, const UIManager::LoginRenderCallback& callback) {
  if (!renderer) return;
  const Handle<LuaScript> script = renderer->GetComponent<LuaScript>();
  if (!script) return;
  // The event comes first, so the script has been told it is shown before the caller receives the
  // transform.
  script->DoLuaEvent(LuaEventEnum::OnShow);
  if (callback) callback(Platform::Engine::HandleOf(&renderer->GetTransform()));
}

}  // namespace

void UIManager::InitLoginRenderer(const std::string& tag, LoginRenderCallback callback) {
  // A tag is listed once however often it asks: A, A, B leaves A and B, and a single
  // RemoveLoginRender for A releases it. It is listed before the load starts, so it already counts
  // while the object is on its way.
  if (std::find(useRenderUITag.begin(), useRenderUITag.end(), tag) == useRenderUITag.end())
    useRenderUITag.push_back(tag);
  if (loginRenderObj) {
    // Here the callback runs before this method returns; after a load it runs when the object
    // arrives. Callers must cope with both.
    UIRendererTellLogin(loginRenderObj, callback);
    return;
  }
  if (assetLoader == nullptr) return;
  const Handle<UIManager> self = Platform::Engine::HandleOf(this);
  // Open question kept: a second call before the first arrives loads again.
  assetLoader->LoadGameObjectASync(kUIRendererLogin, Platform::Engine::HandleOf(&GetTransform()),
                                   [self, callback = std::move(callback)](GameObject obj) {
                                     UIManager* manager = self.Get();
                                     if (manager == nullptr) return;
                                     // Stored before the callback runs, so code called from there
                                     // finds the object in place. A failed load stores an empty
                                     // handle and skips the callback, and the next
                                     // InitLoginRenderer tries again.
                                     manager->loginRenderObj = obj;
                                     UIRendererTellLogin(obj, callback);
                                   });
}

void UIManager::RemoveLoginRender(const std::string& tag) {
  // Removing a tag that was not listed changes nothing in the list.
  std::erase(useRenderUITag, tag);
  if (!useRenderUITag.empty() || !loginRenderObj) return;
  if (assetLoader != nullptr) assetLoader->DestroyGameObject(loginRenderObj, DespawnType::Destroy);
  // Clearing the handle makes the next InitLoginRenderer load a fresh object.
  loginRenderObj = {};
}

void UIManager::InitBattleEmbattleRenderer(Action finishCallback) {
  if (assetLoader == nullptr) return;
  const Handle<UIManager> self = Platform::Engine::HandleOf(this);
  assetLoader->LoadGameObjectASync(kUIRendererBattle, uiCacheRoot,
                                   [self, finishCallback = std::move(finishCallback)](GameObject obj) {
                                     UIManager* manager = self.Get();
                                     if (manager == nullptr || !obj) return;
                                     manager->battleEmbattleRendererObj = obj;
                                     // The object and its component are both stored before
                                     // finishCallback, because ShowBattleEmbattleRenderer uses
                                     // that callback to call itself and needs them. A failed load
                                     // ends above without a callback.
                                     manager->battleEmbattleRenderer = EmbattleRendererPort::Get()->AddRenderer(*obj);
                                     if (finishCallback) finishCallback();
                                   });
}

void UIManager::ShowBattleEmbattleRenderer() {
  if (!battleEmbattleRendererObj) {
    const Handle<UIManager> self = Platform::Engine::HandleOf(this);
    InitBattleEmbattleRenderer([self] {
      // The second pass happens only once the object exists, so it goes straight to the showing
      // below and cannot start a chain of loads.
      if (UIManager* manager = self.Get(); manager != nullptr && manager->battleEmbattleRendererObj)
        manager->ShowBattleEmbattleRenderer();
    });
    return;
  }
  // Moves the object out of the cache root before the port is asked to show it.
  battleEmbattleRendererObj->GetTransform().SetParent(&GetTransform());
  EmbattleRendererPort::Get()->Show(battleEmbattleRenderer.Get());
}

void UIManager::HideBattleEmbattleRenderer() {
  if (!battleEmbattleRendererObj) return;
  // The object is parked rather than destroyed, so the next show needs no load. Without a cache
  // root it stays where it is and is still told to hide.
  if (Platform::Engine::Transform* cache = uiCacheRoot.Get()) battleEmbattleRendererObj->GetTransform().SetParent(cache);
  EmbattleRendererPort::Get()->Hide(battleEmbattleRenderer.Get());
}

void UIManager::InitPrayerAltarRenderer() {
  if (assetLoader == nullptr) return;
  // The synchronous load has the object ready for the component to be added at once. The manager
  // keeps no handle to it.
  const GameObject obj = assetLoader->LoadGameObjectSync(kUIRendererAltar, Platform::Engine::HandleOf(&GetTransform()));
  // The component comes with the main panel's types; without them the
  // object stays bare.
  if (obj) obj->AddComponent("PrayerAltarRenderer");
}

void UIManager::ConfigLoadSuccess() {
  // The altar is created first, so listeners of OnConfigLoadSuccess run with it already loaded.
  InitPrayerAltarRenderer();
  if (OnConfigLoadSuccess) OnConfigLoadSuccess();
}

std::shared_ptr<Platform::Assets::Sprite> UIManager::GameLogoPath() {
  // This name also serves every language without a case of its own below.
  const char* name = "Res_GameLogo_CN";
  switch (Resource::ResMain::Instance().GetLanguageType()) {
    case Resource::LanguageType::CN_HK:
      name = "Res_GameLogo_TC";
      break;
    case Resource::LanguageType::EN:
      name = "Res_GameLogo_ENG";
      break;
    default:
      break;
  }
  const std::shared_ptr<Platform::Assets::BuiltinResources>& builtins = ResourceManager::GetBuiltinResources();
  if (builtins == nullptr) return nullptr;
  // The cast gives null when the asset is missing or is not a sprite, so callers must accept null.
  return std::dynamic_pointer_cast<Platform::Assets::Sprite>(builtins->Load(name, Platform::Assets::AssetKind::Sprite));
}
