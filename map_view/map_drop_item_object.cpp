/*
 * Builds dropped items by copying one loaded template item and recycles them through a first-in,
 * first-out pool. LoadModule starts the load, and OnModuleLoaded stores the template and its icon
 * material; until then CreateItemObj has nothing to copy and returns an empty handle. Get prefers
 * a pooled item over a new copy, Put resets an item and parks it, and PlayFinished is an item
 * parking itself. What an item does when played, updated, shown or cleaned is left to hooks, and
 * the map frame's view of it is a small wrapper around its handle.
 */
#include "map_view/map_drop_item_object.h"

#include <utility>

#include "frame/lua_script.h"
#include "map/frame/map_main.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_delegate.h"
#include "resources/asset_loader.h"
#include "resources/resource_manager.h"

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

namespace {

class MapDropItemEntry final : public IMapDropItemObj {
 public:
  explicit MapDropItemEntry(MapDropItemObject::ItemHandle item) : mItem(std::move(item)) {}
  bool IsDestroyed() const override { return !mItem; }
  bool UpdateSelf() override {
    MapDropItemObject* item = mItem.Get();
    // A destroyed item answers true, which means finished, so its entry does not wait for an
    // object that is gone.
    return item == nullptr || item->UpdateSelf();
  }

 private:
  MapDropItemObject::ItemHandle mItem;
};

Platform::Engine::ObjectDescription DropItemChild(const char* name) {
  Platform::Engine::ObjectDescription child;
  child.name = name;
  return child;
}

}  // namespace

std::shared_ptr<IMapDropItemObj> MakeDropItemEntry(const MapDropItemObject::ItemHandle& item) {
  return std::make_shared<MapDropItemEntry>(item);
}

void InstallDropItemSlot() {
  MapMainSlots::DropItemLoadModule = &MapDropItemObject::LoadModule;
}

void MapDropItemObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapDropItemObject, Platform::Engine::Behaviour>("MapDropItemObject",
                                                                    "Game.Map.MapDropItemObject");
}

void MapDropItemObject::RegisterTemplate() {
  Platform::Engine::ObjectDescription item = DropItemChild("DropItem_Normal");
  Platform::Engine::ComponentDescription script;
  script.type = "LuaScript";
  item.components.push_back(std::move(script));
  Platform::Engine::ObjectDescription icon = DropItemChild(kIconPath);
  // Both levels carry the same name and the renderer sits on the inner one, because IconSprite
  // looks up kIconPath twice and reads the sprite there.
  Platform::Engine::ObjectDescription sprite = DropItemChild(kIconPath);
  Platform::Engine::ComponentDescription renderer;
  renderer.type = "SpriteRenderer";
  sprite.components.push_back(std::move(renderer));
  icon.children.push_back(std::move(sprite));
  item.children.push_back(std::move(icon));
  ResourceManager::SetCodeTemplate(
      PrefabPath, std::make_shared<const Platform::Engine::ObjectDescription>(std::move(item)));
}

void MapDropItemObject::LoadModule() {
  if (module) return;
  MapMain* frame = MapMain::Instance();
  AssetLoader* loader = frame != nullptr ? frame->FrameAssetLoader() : nullptr;
  if (loader == nullptr || !MapMain::Root) return;
  loader->LoadGameObjectASync(PrefabPath, Platform::Engine::HandleOf(&MapMain::Root->GetTransform()),
                              &MapDropItemObject::OnModuleLoaded);
}

void MapDropItemObject::OnModuleLoaded(Handle<SceneObject> object) {
  if (!object) return;
  module = object->AddComponent<MapDropItemObject>();
  if (Platform::Engine::SpriteRenderer* icon = module->IconSprite()) {
    // The code-built template's icon has no material of its own yet.
    if (icon->GetSharedMaterial() == nullptr)
      icon->SetSharedMaterial(std::make_shared<Platform::Engine::Material>(nullptr, "DropItemIcon"));
    // Kept for ResetItemObj, which gives the icon this shared material back after each use.
    moduleIconMat = icon->GetSharedMaterial();
  }
  object->GetTransform().SetLocalScale({kModuleScale, kModuleScale, kModuleScale});
  module->EnableRender(false);
}

MapDropItemObject::ItemHandle MapDropItemObject::Get() {
  ItemHandle item;
  {
    // The inner scope releases the lock before Play runs a hook: a hook that led to Put on this
    // thread would otherwise lock the same non-recursive mutex twice.
    std::lock_guard lock(poolLock);
    // An item can be destroyed while it is parked, which leaves an empty handle in the pool. Such
    // handles are discarded until a live one turns up or the pool runs out: with one dead and one
    // live entry, the second is returned and the pool ends up empty.
    while (!pool.empty() && !item) {
      item = std::move(pool.front());
      pool.pop_front();
    }
  }
  if (!item) return CreateItemObj();
  item->Play();
  return item;
}

MapDropItemObject::ItemHandle MapDropItemObject::CreateItemObj() {
  SceneObject* model = module ? &module->GetSceneObject() : nullptr;
  if (model == nullptr || !MapMain::Root) return {};
  Handle<SceneObject> copy = model->GetRuntime().Instantiate(*model, &MapMain::Root->GetTransform());
  if (!copy) return {};
  ItemHandle item = copy->GetComponent<MapDropItemObject>();
  // The component is added only when the copy did not bring one along from the template.
  if (!item) item = copy->AddComponent<MapDropItemObject>();
  item->luaScript = copy->GetComponent<::LuaScript>();
  if (::LuaScript* script = item->luaScript.Get()) {
    // This has to run before Play below, so that a play hook installed by the script already takes
    // part in the first Play.
    const Platform::Lua::LuaRef fn = script->GetFunc("SetCSharpObj");
    if (fn.IsValid())
      Platform::Lua::Delegate<void(MapDropItemObject*)>::FromLua(fn, "SetCSharpObj")(item.Get());
  }
  item->Play();
  return item;
}

void MapDropItemObject::Put(const ItemHandle& itemObj) {
  MapDropItemObject* item = itemObj.Get();
  if (item == nullptr) return;
  // The reset comes before the item enters the pool, so Get cannot hand out an item that is still
  // being cleaned. It also runs the hooks before the lock is taken.
  item->ResetItemObj();
  std::lock_guard lock(poolLock);
  pool.push_back(itemObj);
}

size_t MapDropItemObject::PoolCount() {
  std::lock_guard lock(poolLock);
  return pool.size();
}

// Forgets the pooled items, the template and its material, but calls no Destroy on their scene
// objects. LoadModule can load again afterwards.
void MapDropItemObject::TEST_Reset() {
  std::lock_guard lock(poolLock);
  pool.clear();
  module = {};
  moduleIconMat = nullptr;
}

void MapDropItemObject::Play() {
  if (FuncOnPlay) FuncOnPlay();
}

void MapDropItemObject::PlayFinished() {
  Put(Platform::Engine::HandleOf(this));
}

Platform::Engine::SpriteRenderer* MapDropItemObject::IconSprite() const {
  Handle<Transform> outer = GetTransform().Find(kIconPath);
  // Either level may be missing; the result is then null, and the callers skip the icon.
  Handle<Transform> inner = outer ? outer->Find(kIconPath) : Handle<Transform>();
  return inner ? inner->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>().Get()
               : nullptr;
}

void MapDropItemObject::ResetItemObj() {
  if (Platform::Engine::SpriteRenderer* icon = IconSprite()) icon->SetSharedMaterial(moduleIconMat);
  EnableRender(false);
  // The clean hook comes last, so it finds the icon material restored and rendering already
  // switched off.
  if (FuncOnClean) FuncOnClean();
}

bool MapDropItemObject::UpdateSelf() {
  return FuncOnUpdateSelf ? FuncOnUpdateSelf() : true;
}

void MapDropItemObject::EnableRender(bool enable) {
  enableRender = enable;
  if (FuncEnableRender) FuncEnableRender(enable);
}

::LuaScript* MapDropItemObject::LuaScript() const {
  return luaScript.Get();
}

void MapDropItemObject::LuaScript(::LuaScript* script) {
  luaScript = Platform::Engine::HandleOf(script);
}

void MapDropItemObject::OnDestroy() {
  // From here on UpdateSelf finds no hook and reports finished.
  FuncOnUpdateSelf = nullptr;
  FuncOnClean = nullptr;
  FuncEnableRender = nullptr;
  // The component only: the object may outlive the item.
  if (::LuaScript* script = luaScript.Get()) script->GetSceneObject().GetRuntime().Destroy(script);
  luaScript = {};
}
