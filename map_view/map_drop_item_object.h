#pragma once

// MapDropItemObject: a dropped reward item on the map (the template
// "Prefabs/Map/DropItem_Normal", with its own script), pooled. The script
// supplies its behaviour through four hooks, installed when its function
// "SetCSharpObj" is called with the item. The template item is loaded
// once (LoadModule, asynchronously under the map root) and copied.
//
// Threading: main thread, except that the idle pool is locked.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "map/frame/map_main_slots.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ComponentRegistry;
class Material;
class SpriteRenderer;
}  // namespace Platform::Engine

class LuaScript;

class MapDropItemObject : public Platform::Engine::Behaviour {
 public:
  using LuaFuncOnPlay = std::function<void()>;
  using LuaFuncOnUpdateSelf = std::function<bool()>;
  using LuaFuncOnClean = std::function<void()>;
  using LuaFuncEnableRender = std::function<void(bool enable)>;
  using ItemHandle = Platform::Engine::Handle<MapDropItemObject>;

  static constexpr const char* PrefabPath = "Prefabs/Map/DropItem_Normal";
  static constexpr const char* kIconPath = "icon";  // the child "icon/icon"
  static constexpr float kModuleScale = 0.22f;

  // Registers "MapDropItemObject" ("Game.Map.MapDropItemObject").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // Serves PrefabPath from code: "DropItem_Normal" with a script component
  // and the icon sprite "icon/icon".
  static void RegisterTemplate();

  // Loads the template item unless it exists.
  static void LoadModule();
  // An idle item (played), else CreateItemObj.
  static ItemHandle Get();
  // A copy of the template item under the map root, introduced to its
  // script and played; empty without the template.
  static ItemHandle CreateItemObj();
  // Resets a live item and parks it.
  static void Put(const ItemHandle& itemObj);

  static const ItemHandle& Module() { return module; }
  static size_t PoolCount();
  static void TEST_Reset();

  void Play();
  void PlayFinished();
  void ResetItemObj();
  // The update hook's answer; true (finished) without one.
  bool UpdateSelf();
  bool EnableRender() const noexcept { return enableRender; }
  void EnableRender(bool enable);
  ::LuaScript* LuaScript() const;
  void LuaScript(::LuaScript* script);

  bool IsActive = false;
  LuaFuncOnPlay FuncOnPlay;
  LuaFuncOnUpdateSelf FuncOnUpdateSelf;
  LuaFuncOnClean FuncOnClean;
  LuaFuncEnableRender FuncEnableRender;

 protected:
  void OnDestroy() override;

 private:
  static void OnModuleLoaded(Platform::Engine::Handle<Platform::Engine::SceneObject> object);
  Platform::Engine::SpriteRenderer* IconSprite() const;

  static inline std::mutex poolLock;
  static inline std::deque<ItemHandle> pool;
  static inline ItemHandle module;
  static inline std::shared_ptr<Platform::Engine::Material> moduleIconMat;

  Platform::Engine::Handle<::LuaScript> luaScript;
  bool enableRender = true;
};

// The map frame's view of an item (MapMain::AppendDropItemObj).
std::shared_ptr<IMapDropItemObj> MakeDropItemEntry(const MapDropItemObject::ItemHandle& item);

// Fills the map frame's drop-item slot with MapDropItemObject::LoadModule.
void InstallDropItemSlot();
