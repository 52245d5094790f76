#include "stage/stage_map_object.h"

#include <string>
#include <utility>

#include "map/frame/game_module_map.h"
#include "map_view/basic_layer.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "resources/resource_manager.h"
#include "stage/scene_stage_map.h"

using Platform::Engine::NextFrame;

void StageMapObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  if (registry.Find("StageMapObject") != nullptr) return;
  registry.Register<StageMapObject, Platform::Engine::Behaviour>("StageMapObject",
                                                                 "Game.GameMap.StageMapObject");
}

std::shared_ptr<const Platform::Engine::ObjectDescription> StageMapObject::Template() {
  Platform::Engine::ObjectDescription root;
  root.name = "PlayerStageMap";
  return std::make_shared<const Platform::Engine::ObjectDescription>(std::move(root));
}

void StageMapObject::RegisterTemplate() {
  ResourceManager::SetCodeTemplate(std::string(SceneStageMap::PrefabPath), Template());
}

StageMapObject::StageMapObject() = default;
StageMapObject::~StageMapObject() = default;

BasicLayer* StageMapObject::GetBasicLayer() const noexcept {
  return mBasicLayer.Get();
}

StageMapObject::Routine StageMapObject::SetSceneStageMap(std::shared_ptr<SceneStageMap> stageMap) {
  const std::shared_ptr<Platform::Engine::EngineObject> keep = shared_from_this();
  mStageMap = stageMap;
  GameModuleMap::StageMapObjectCreatedHandler(
      Platform::Engine::HandleOf<Platform::Engine::Component>(this));
  Platform::Engine::SceneObject& object = GetSceneObject();
  mBasicLayer = object.GetComponent<BasicLayer>();
  if (!mBasicLayer) mBasicLayer = object.AddComponent<BasicLayer>();
  if (BasicLayer* layer = mBasicLayer.Get())
    layer->BasicLayerSyncViewHandler = [this](ViewArea& area, int32_t zoomLayer) {
      OnSyncCameraView(area, zoomLayer);
    };
  co_await NextFrame{};
  if (IsDestroyed()) co_return;
  if (HandlerLoadMapSuccess) HandlerLoadMapSuccess();
}

StageMapObject::Routine StageMapObject::EnterMapAsync() {
  co_await NextFrame{};
}

StageMapObject::Routine StageMapObject::OuterMapAsync() {
  if (BasicLayer* layer = GetBasicLayer()) layer->OuterMap();
  cameraZoomLayer = 0;
  co_await NextFrame{};
}

void StageMapObject::UpdateLogic(int64_t currentTime) {
  if (HandlerUpdateSyncViewArea) HandlerUpdateSyncViewArea();
  if (HandlerStageMapFrameUpdate) HandlerStageMapFrameUpdate(currentTime);
}

void StageMapObject::UpdateAways(float intervalTime) {
  HandlerStageMapUpdateAways(intervalTime);
}

void StageMapObject::EnterMapSuccess(bool isForeGround) {
  if (HandlerEnterMapSuccess) HandlerEnterMapSuccess(isForeGround);
}

void StageMapObject::EnterLocalMapSuccess(bool toForeGround) {
  if (HandlerEnterLocalMapSuccess) HandlerEnterLocalMapSuccess(toForeGround);
}

void StageMapObject::EnterGameSuccess() {
  HandlerEnterGameSuccess();
}

void StageMapObject::OuterMap() {
  if (BasicLayer* layer = GetBasicLayer()) layer->OuterMap();
}

void StageMapObject::ToBackGround() {
  IsBackGround = true;
  if (BasicLayer* layer = GetBasicLayer()) layer->ToBackGround();
}

void StageMapObject::ToForeGround() {
  IsBackGround = false;
  if (BasicLayer* layer = GetBasicLayer()) layer->ToForeGround();
}

void StageMapObject::OnSyncCameraView(const ViewArea& area, int32_t zoomLayer) {
  cameraZoomLayer = zoomLayer;
  if (HandlerSyncViewArea) HandlerSyncViewArea(area, zoomLayer);
}
