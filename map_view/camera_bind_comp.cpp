/*
 * Hands the bound object to the layer from whichever setter runs second, and undoes the link on
 * cancel.
 */
#include "map_view/camera_bind_comp.h"

#include <utility>

#include "map_view/map_basic_layer.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"

void CameraBindComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<CameraBindComp, LifecycleComp>("CameraBindComp", "Game.Map.CameraBindComp");
}

void CameraBindComp::SetMapBasicLayer(MapBasicLayer* layer) {
  basicLayer = Platform::Engine::HandleOf(layer);
  if (bindObject && layer != nullptr) layer->SetBindObject(bindObject);
}

void CameraBindComp::BindingCamera(ObjectHandle object) {
  bindObject = std::move(object);
  if (MapBasicLayer* layer = basicLayer.Get()) layer->SetBindObject(bindObject);
}

void CameraBindComp::CancelBindingCamera() {
  // Clears the layer only while it still holds this object, so an object bound to it since then
  // stays. Both handles are dropped in either case.
  MapBasicLayer* layer = basicLayer.Get();
  if (layer != nullptr && bindObject.InstanceId() != 0 && layer->BindObject() == bindObject)
    layer->SetBindObject({});
  basicLayer = {};
  bindObject = {};
}
