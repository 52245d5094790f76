/*
 * Connects the ports declared by lower layers to the live map frame. The port objects hold no
 * state: each call looks up MapMain's instance, its static values or its map module afresh, so the
 * ports can be installed before a frame exists and stay valid when it is replaced. Enter and leave
 * calls pass their finish callback to the module, or run it themselves when there is no map to
 * work on.
 */
#include "map/frame/map_frame_ports.h"

#include <memory>
#include <utility>

#include "map/frame/game_module_map.h"
#include "map/frame/map_main.h"
#include "map/ports/i_home_scene_map.h"
#include "map/ports/i_stage_scene_map.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

GameModuleMap* MapFramePortsModule() {
  return MapMain::MapModule;
}

// The test matters because calling an empty std::function throws std::bad_function_call.
void MapFramePortsFinish(const std::function<void()>& finish) {
  if (finish) finish();
}

}  // namespace

void MapFrameMapPort::MapMainStaticAwake() {
  MapMain::StaticAwake();
}

bool MapFrameMapPort::MapCameraEnabled() const {
  const MapMain* frame = MapMain::Instance();
  // With no frame the camera counts as enabled, so callers that wait for it are not held up.
  return frame == nullptr || frame->MapCameraEnabled();
}

void MapFrameMapPort::SetMapCameraEnabled(bool enabled) {
  if (MapMain* frame = MapMain::Instance()) frame->MapCameraEnabled(enabled);
}

MapTypeEnum MapFrameMapPort::CurrentShowMap() const {
  const MapMain* frame = MapMain::Instance();
  return frame != nullptr ? frame->CurrentShowMap : MapTypeEnum::None;
}

void MapFrameMapPort::StartEnterHomeMap(std::function<void()> finishAction, bool toForeGround) {
  GameModuleMap* module = MapFramePortsModule();
  // The check comes before the move below, so the callback is still intact here. Running it at
  // once lets a caller that waits for the map go on.
  if (module == nullptr || module->HomeMap() == nullptr) return MapFramePortsFinish(finishAction);
  module->StartEnterHomeMap(std::move(finishAction), toForeGround);
}

void MapFrameMapPort::StartEnterStageMap(std::function<void()> finishAction, bool toForeGround) {
  GameModuleMap* module = MapFramePortsModule();
  if (module == nullptr || module->StageMap() == nullptr) return MapFramePortsFinish(finishAction);
  module->StartEnterStageMap(std::move(finishAction), toForeGround);
}

void MapFrameScenePort::StartOuterHomeMap(std::function<void()> finishCallback) {
  GameModuleMap* module = MapFramePortsModule();
  if (module == nullptr || module->HomeMap() == nullptr) return MapFramePortsFinish(finishCallback);
  module->StartOuterHomeMap(std::move(finishCallback));
}

void MapFrameScenePort::StartOuterStageMap(std::function<void()> callback) {
  GameModuleMap* module = MapFramePortsModule();
  // The stage map is tested separately from the home map, since the module can exist with just one
  // of them.
  if (module == nullptr || module->StageMap() == nullptr) return MapFramePortsFinish(callback);
  module->StartOuterStageMap(std::move(callback));
}

void MapFrameScenePort::HomeMapToBackGround() {
  if (GameModuleMap* module = MapFramePortsModule())
    if (module->HomeMap() != nullptr) module->HomeMap()->ToBackGround();
}

void MapFrameScenePort::StageMapToBackGround() {
  if (GameModuleMap* module = MapFramePortsModule())
    if (module->StageMap() != nullptr) module->StageMap()->ToBackGround();
}

int32_t MapFrameMainPort::Layer() const {
  return MapMain::Layer();
}

int32_t MapFrameMainPort::CacheRootLayer() const {
  const Platform::Engine::SceneObject* cache = MapMain::CacheRoot.Get();
  // The handle can be empty before the frame is set up, and layer 0 then stands in for the cache
  // root's.
  return cache != nullptr ? cache->GetLayer() : 0;
}

float MapFrameMainPort::MoveTweenTime() const {
  return MapMain::MoveTweenTime;
}

Platform::Engine::Handle<Platform::Engine::Transform> MapFrameDamagePort::CacheRoot() const {
  Platform::Engine::SceneObject* cache = MapMain::CacheRoot.Get();
  return cache != nullptr ? Platform::Engine::HandleOf(&cache->GetTransform()) : nullptr;
}

void InstallMapFramePorts() {
  // This port is installed as a raw pointer, so the object needs static lifetime; the other three
  // are handed over in shared pointers.
  static const MapFrameMainPort mainPort;
  MapPort::Install(std::make_shared<MapFrameMapPort>());
  MapScenePort::Install(std::make_shared<MapFrameScenePort>());
  MapMainPort::Install(&mainPort);
  DamageMapPort::Install(std::make_shared<MapFrameDamagePort>());
}

void ResetMapFramePorts() {
  MapPort::Reset();
  MapScenePort::Reset();
  // Passing null is how this port is withdrawn, as it is installed by pointer.
  MapMainPort::Install(nullptr);
  DamageMapPort::Reset();
}
