/*
 * Drives a visited home's view from binding to leaving, on top of the shared steps of
 * HomeSceneViewCommon. The binder finds or adds the component on the spawned object, and
 * SetOtherSceneHomeMap then builds layer, renderer and surface across several frames before
 * raising the load handler. The camera calls fix the easing and pass on to the common layer
 * methods.
 */
#include "home/view/other_home_object.h"

#include <string>
#include <utility>

#include "home/view/map_home_object_render.h"
#include "home/view/map_home_object_suface.h"
#include "map/frame/game_module_map.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/resource_manager.h"

using Platform::Engine::Ease;
using Platform::Engine::NextFrame;

void OtherHomeObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<OtherHomeObject, Platform::Engine::Behaviour>("OtherHomeObject",
                                                                  "Game.GameMap.OtherHomeObject");
}

OtherHomeObject::OtherHomeObject() = default;
OtherHomeObject::~OtherHomeObject() = default;

OtherHomeObject::Routine OtherHomeObject::SetOtherSceneHomeMap(std::shared_ptr<SceneOtherHomeMap> scene) {
  // The engine frees a destroyed view at the end of its frame; the routine
  // keeps it until it has run out.
  const std::shared_ptr<Platform::Engine::EngineObject> keep = shared_from_this();
  homeMap = scene;
  // Raised before AddLayerAndRender, so a handler sees the view while this routine has not yet
  // added its layer and renderer.
  GameModuleMap::OtherHomeMapObjectCreatedHandler(Platform::Engine::HandleOf(this));
  AddLayerAndRender();
  if (MapHomeObjectRender* render = ObjRender.Get()) render->LoadMat();
  co_await NextFrame{};
  // `keep` holds the memory only; the view can still be destroyed during a wait, and the steps
  // below must not build on it then. The same test follows each later wait.
  if (IsDestroyed()) co_return;

  BuildConfigParam(scene != nullptr ? scene->BasicData.get() : nullptr);
  BindLayerTouchAndSuface(scene != nullptr ? scene->BasicData : nullptr,
                          scene != nullptr ? scene->ViewData : nullptr, kMinAutoMoveDis);
  co_await NextFrame{};
  if (IsDestroyed()) co_return;

  co_await ObjSuface->SetSuface();
  if (IsDestroyed()) co_return;
  if (HandlerLoadMapSuccess) HandlerLoadMapSuccess();
}

OtherHomeObject::Routine OtherHomeObject::MapObjectOuterMap(Callback finishCallback) {
  // Runs at the call itself, since this method is no coroutine; only the steps returned below are
  // spread over frames.
  if (MapHomeObjectRender* render = ObjRender.Get()) render->OuterMap();
  return OuterMapSteps(std::move(finishCallback));
}

void OtherHomeObject::CameraZoomToNormal(float time, Callback callback) {
  LayerZoomTo(configParam.CameraScaleNormal(), time, std::move(callback), true, Ease::OutQuad);
}

void OtherHomeObject::CameraZoomTo(float height, float time, Callback callback) {
  LayerZoomTo(height, time, std::move(callback), true, Ease::OutQuad);
}

void OtherHomeObject::CameraMoveTo(float x, float y, float time, Callback callback) {
  LayerMoveTo(x, y, time, std::move(callback), Ease::InOutQuad);
}

void OtherHomeObject::CameraMoveTo(int32_t mapPoint, float time, Callback callback) {
  LayerMoveTo(mapPoint, time, std::move(callback), Ease::InOutQuad);
}

SceneOtherHomeMap::ViewBinder MakeOtherHomeObjectBinder() {
  ResourceManager::SetCodeTemplate(SceneOtherHomeMap::PrefabPath, HomeSceneViewCommon::ViewTemplate());
  return [](const SceneOtherHomeMap::SceneObjectHandle& object) -> std::shared_ptr<IOtherHomeObject> {
    Platform::Engine::SceneObject* target = object.Get();
    // An unregistered component type gives a null view, so RegisterType has to run before the
    // binder is used.
    if (target == nullptr || target->GetRuntime().Registry().Of<OtherHomeObject>() == nullptr) return nullptr;
    Platform::Engine::Handle<OtherHomeObject> view = target->GetComponent<OtherHomeObject>();
    if (!view) view = target->AddComponent<OtherHomeObject>();
    OtherHomeObject* found = view.Get();
    if (found == nullptr) return nullptr;
    // shared_from_this joins the ownership the engine object already has; it yields the base type,
    // hence the cast.
    return std::static_pointer_cast<OtherHomeObject>(found->shared_from_this());
  };
}
