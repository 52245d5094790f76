#pragma once

// CameraBindComp: binds a scene object for a camera layer to follow. The
// object and the layer may come in either order; once both are there the
// layer follows the object.
//
// Threading: main thread only.

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ComponentRegistry;
class SceneObject;
}  // namespace Platform::Engine

class MapBasicLayer;

class CameraBindComp : public LifecycleComp {
 public:
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  // Registers the component as "CameraBindComp" ("Game.Map.CameraBindComp").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Stores the layer; with an object bound, the layer follows it.
  void SetMapBasicLayer(MapBasicLayer* layer);
  // Binds `object`; a stored layer follows it.
  void BindingCamera(ObjectHandle object);
  // Forgets the layer and the object; a layer still following this
  // object stops.
  void CancelBindingCamera();

  MapBasicLayer* BasicLayer() const { return basicLayer.Get(); }
  const ObjectHandle& BindObject() const noexcept { return bindObject; }

 private:
  Platform::Engine::Handle<MapBasicLayer> basicLayer;
  ObjectHandle bindObject;
};
