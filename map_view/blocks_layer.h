#pragma once

// BlocksLayer: the occupied-cell overlay of the shown map. Sync puts one
// block sprite on every occupied cell of the camera layer's current area,
// reusing block objects by index; blocks left over are parked on the
// cache root's engine layer, so they are not drawn.
//
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "map/frame/map_main_slots.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ComponentRegistry;
class SceneObject;
}  // namespace Platform::Engine

class BaseMap;
class BlockingComp;
class MapBasicLayer;
class MapObject;

class BlocksLayer : public Platform::Engine::Behaviour {
 public:
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  static constexpr const char* kBlockSprite = "Image/BlockArea";
  static constexpr int32_t kBlockOrder = 4;

  // Registers the component as "BlocksLayer" ("Game.Map.BlocksLayer").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Stores the map, its blocking component, the map object and its
  // camera layer.
  void SetBaseMap(::BaseMap* baseMap, MapViewObjectHandle mapObject);
  // Nothing for an invalid area (EndCol -1) or without a map.
  void Sync();

  const std::vector<ObjectHandle>& BlocksList() const noexcept { return blocksList; }
  const ObjectHandle& Template() const noexcept { return blockTemplate; }
  // The blocks placed by the last Sync.
  int32_t Index() const noexcept { return index; }

  float scale = 0.35f;

 protected:
  void Awake() override;

 private:
  ObjectHandle blockTemplate;
  std::vector<ObjectHandle> blocksList;
  ::BaseMap* baseMap = nullptr;
  Platform::Engine::Handle<::MapBasicLayer> basicLayer;
  ::BlockingComp* blockingComp = nullptr;
  Platform::Engine::Handle<::MapObject> mapObject;
  int32_t index = 0;
};
