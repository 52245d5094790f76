/*
 * Sets up the stage map's view over several frames, then relays the model's calls, camera syncs
 * and touches to the camera layer, the surface layer and the script hooks. SetSceneStageMap comes
 * first: it creates the parts in stages, so any of them may still be absent if the set-up is
 * running or has stopped early, and the other methods check for that. Camera syncs come back from
 * BasicLayer through a handler to OnSyncCameraView. IsBackGround is shared by the foreground
 * switches and the touch checks.
 */
#include "stage/stage_map_object.h"

#include <exception>
#include <string>
#include <utility>

#include "config/config_main.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "game_utils/fun.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_view/basic_layer.h"
#include "map_view/cell_node.h"
#include "map_view/map_base_value_reader.h"
#include "map_view/map_finger_touch_comp.h"
#include "map_view/map_sort_object.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "resources/resource_manager.h"
#include "stage/scene_stage_map.h"
#include "stage/stage_map_obj_renderer.h"
#include "stage/stage_map_object_suface.h"

using Platform::Engine::NextFrame;

namespace {

Platform::Engine::ObjectDescription SmoChild(const char* name) {
  Platform::Engine::ObjectDescription child;
  child.name = name;
  return child;
}

}  // namespace

void StageMapObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  // New component registrations belong above the Find check, since a repeated call returns there.
  registry.RegisterOnce<StageMapObjRenderer>();
  registry.RegisterOnce<MapFingerTouchComp>();
  registry.RegisterOnce<CellNode>();
  registry.RegisterOnce<MapSortObject>();
  if (registry.Find("StageMapObject") != nullptr) return;
  registry.Register<StageMapObject, Platform::Engine::Behaviour>("StageMapObject",
                                                                 "Game.GameMap.StageMapObject");
}

// The child names are looked up at run time: StageMapObjRenderer finds its parent for the outside
// band by the name "FogLayer", so a rename here must be made there as well.
std::shared_ptr<const Platform::Engine::ObjectDescription> StageMapObject::Template() {
  Platform::Engine::ObjectDescription root;
  root.name = "PlayerStageMap";
  root.children.push_back(SmoChild(kSufaceLayerChild));
  root.children.push_back(SmoChild(kFogLayerChild));
  return std::make_shared<const Platform::Engine::ObjectDescription>(std::move(root));
}

void StageMapObject::RegisterTemplate() {
  ResourceManager::SetCodeTemplate(std::string(SceneStageMap::PrefabPath), Template());
}

StageMapObject::StageMapObject() = default;

StageMapObject::~StageMapObject() {
  // Covers a view destroyed without OuterMapAsync. The surface layer was given a plain pointer to
  // this object, so its work has to stop before the object goes.
  if (objSuface != nullptr) objSuface->OnOuterMap();
}

BasicLayer* StageMapObject::GetBasicLayer() const noexcept {
  return mBasicLayer.Get();
}

MapFingerTouchComp* StageMapObject::TouchComp() const noexcept {
  return touchComp.Get();
}

std::shared_ptr<MapBasicData> StageMapObject::BasicData() const {
  const std::shared_ptr<SceneStageMap> model = StageMap();
  return model != nullptr ? model->SharedBasicData() : nullptr;
}

std::shared_ptr<MapViewData> StageMapObject::ViewData() const {
  const std::shared_ptr<SceneStageMap> model = StageMap();
  return model != nullptr ? model->SharedViewData() : nullptr;
}

StageMapObject::Routine StageMapObject::SetSceneStageMap(std::shared_ptr<SceneStageMap> stageMap) {
  // A coroutine does not keep its object alive, so this reference does, until the routine ends. It
  // does not stop the engine from destroying the component meanwhile, which is why IsDestroyed is
  // checked after each wait.
  const std::shared_ptr<Platform::Engine::EngineObject> keep = shared_from_this();
  // Bound before the created hook is raised, so the hook can already reach the model through
  // StageMap().
  mStageMap = stageMap;
  GameModuleMap::StageMapObjectCreatedHandler(
      Platform::Engine::HandleOf<Platform::Engine::Component>(this));
  Platform::Engine::SceneObject& object = GetSceneObject();
  // Looked up after the hook, so a camera layer that is already on the object by then is reused.
  mBasicLayer = object.GetComponent<BasicLayer>();
  if (!mBasicLayer) mBasicLayer = object.AddComponent<BasicLayer>();
  ObjRender = object.AddComponent<StageMapObjRenderer>();
  if (StageMapObjRenderer* render = ObjRender.Get()) {
    render->SetMapObject(this, stageMap != nullptr ? stageMap->BasicData() : nullptr);
    // Loaded in the same step as the component is added, before the frame wait, because
    // CreateOutside assigns the outside material only when it builds the band.
    render->LoadMat();
  }
  co_await NextFrame{};
  // A null model gets this far, with the components added, but no further.
  if (IsDestroyed() || stageMap == nullptr) co_return;

  // On failure the touch component and the surface layer are not created, so objSuface stays null
  // and the methods that use it do nothing with it.
  if (!BuildConfigAndCamera(*stageMap)) co_return;

  // Comes after BuildConfigAndCamera because Set is handed configParam, which that call fills in.
  touchComp = object.GetComponent<MapFingerTouchComp>();
  if (!touchComp) touchComp = object.AddComponent<MapFingerTouchComp>();
  if (MapFingerTouchComp* touch = touchComp.Get())
    touch->Set(this, GetBasicLayer(), configParam, false);
  objSuface = std::make_shared<StageMapObjectSuface>();
  objSuface->SetStageMapObject(this);
  co_await NextFrame{};
  if (IsDestroyed()) co_return;

  // An exception cannot be logged from inside the handler across an
  // await, so it is carried out of the try first.
  std::string failure;
  try {
    co_await objSuface->SetAllSufaceNodes();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    Fun::LogErr("StageMapObject set-up failed: " + failure);
    co_return;
  }
  // Building the nodes takes further frames, so the view may have been destroyed since the last
  // check. The success hook must not run for a destroyed view.
  if (IsDestroyed()) co_return;
  if (HandlerLoadMapSuccess) HandlerLoadMapSuccess();
}

// Order matters: the scales are read first, the fixed values then override them, the zoom factor
// is applied from the map data, and only then are the zoom layers worked out from
// configParam.zoomFactor. The camera layer gets the finished values last.
bool StageMapObject::BuildConfigAndCamera(SceneStageMap& stageMap) {
  const ConstantConfig* constant = ConfigMain::constant.get();
  MapBaseValueReader::ReadScales(constant != nullptr ? constant->StageBaseValue.get() : nullptr,
                                 configParam);
  // Fixed for the stage map; the table's own line values are not read.
  configParam.scaleMoveLine = 0.03f;
  configParam.widthBorderLine = 0.1f;
  configParam.limitDragMinDis = 0.01f;
  configParam.limitDragMaxSpeed = 0.07f;
  // May be null, in which case SetZoomFactor is skipped and the zoom layers use the factor
  // configParam already has.
  const std::shared_ptr<MapBasicData>& basicData = stageMap.SharedBasicData();
  if (basicData != nullptr)
    configParam.SetZoomFactor(basicData->zoomFactor, kBoundOffset, *basicData);

  MapBaseValueReader::ZoomLayers(constant, configParam.zoomFactor, zoomRanges, viewSizes);
  // Three ranges log an error and end the set-up, four or more pass. The check stands before
  // SetData, so the camera layer never receives a list that is too short.
  if (zoomRanges.size() < static_cast<size_t>(kMinZoomLayers)) {
    Fun::LogErr("StageMapObject set-up failed: Constant.InfiniteScaleLayer has " +
                std::to_string(zoomRanges.size()) + " zoom layers, the stage map needs " +
                std::to_string(kMinZoomLayers));
    return false;
  }
  if (BasicLayer* layer = GetBasicLayer()) {
    layer->SetData(basicData, stageMap.SharedViewData(), zoomRanges, viewSizes, configParam.vixPos,
                   kMinAutoMoveDis, configParam.CameraScaleMin(), configParam.CameraScaleMax(),
                   configParam.CameraScaleNormal());
    // The handler captures this as a plain pointer, so it must not be called after the view is
    // gone. The layer sits on the same scene object as the view.
    layer->BasicLayerSyncViewHandler = [this](ViewArea& area, int32_t zoomLayer) {
      OnSyncCameraView(area, zoomLayer);
    };
  }
  return true;
}

StageMapObject::Routine StageMapObject::EnterMapAsync() {
  // Null until the set-up has got past its configuration step; entering earlier just waits a
  // frame.
  if (objSuface != nullptr) objSuface->OnEnterMap();
  co_await NextFrame{};
}

StageMapObject::Routine StageMapObject::OuterMapAsync() {
  if (objSuface != nullptr) objSuface->OnOuterMap();
  if (BasicLayer* layer = GetBasicLayer()) layer->OuterMap();
  // Reset after the layer has left, so a view sync raised by that call cannot leave an old zoom
  // layer behind.
  cameraZoomLayer = 0;
  co_await NextFrame{};
}

void StageMapObject::UpdateLogic(int64_t currentTime) {
  // The view-area hook runs first, so the frame hook after it works with whatever that hook has
  // updated.
  if (HandlerUpdateSyncViewArea) HandlerUpdateSyncViewArea();
  if (HandlerStageMapFrameUpdate) HandlerStageMapFrameUpdate(currentTime);
}

void StageMapObject::UpdateAways(float intervalTime) {
  // No check, as the hook is required: calling an empty std::function throws
  // std::bad_function_call. The same holds for EnterGameSuccess.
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

// Leaves the camera layer only. Unlike OuterMapAsync, it does not stop the surface layer or reset
// cameraZoomLayer.
void StageMapObject::OuterMap() {
  if (BasicLayer* layer = GetBasicLayer()) layer->OuterMap();
}

void StageMapObject::ToBackGround() {
  // Set before the layer is told, so touches and clicks already count as blocked while it reacts.
  IsBackGround = true;
  if (BasicLayer* layer = GetBasicLayer()) layer->ToBackGround();
}

void StageMapObject::ToForeGround() {
  IsBackGround = false;
  if (MapFingerTouchComp* touch = touchComp.Get()) touch->ToBackGround();
  if (BasicLayer* layer = GetBasicLayer()) layer->ToForeGround();
}

void StageMapObject::OnSyncCameraView(const ViewArea& area, int32_t zoomLayer) {
  // Stored first, so the surface layer and the hook see the new value if they ask for
  // CameraZoomLayer().
  cameraZoomLayer = zoomLayer;
  if (objSuface != nullptr) objSuface->OnSyncViewArea(area, zoomLayer);
  if (HandlerSyncViewArea) HandlerSyncViewArea(area, zoomLayer);
}

// ---- touch ----

bool StageMapObject::IsBlockTouch() const {
  // Any one reason is enough: in the background, touches stay blocked even with blockTouch off and
  // the camera on. Clicks have a switch of their own, so they can be blocked while touches still
  // work.
  return blockTouch || IsBackGround || !MapCameraOn();
}

bool StageMapObject::IsBlockClick() const {
  return blockClick || IsBackGround || !MapCameraOn();
}

bool StageMapObject::IsValid() const {
  // Leaves out blockTouch and blockClick: a view with both switched on is still valid.
  return !IsDestroyed() && !IsBackGround && MapCameraOn();
}

void StageMapObject::OnTouchMap(int32_t /*mapPoint*/, float /*mapX*/, float /*mapY*/) {
  if (BasicLayer* layer = GetBasicLayer()) layer->ClearBind();
}

void StageMapObject::OnClickMap(int32_t mapPoint, float mapX, float mapY) {
  if (HandlerClickMap) HandlerClickMap(mapPoint, mapX, mapY);
}

void StageMapObject::OnTouchUI() {
  if (HandlerTouchUI) HandlerTouchUI();
}

// ---- camera ----

void StageMapObject::CameraZoomToNormal(float time, Action callback, Ease ease) {
  CameraZoomTo(configParam.CameraScaleNormal(), time, std::move(callback), ease);
}

void StageMapObject::CameraZoomTo(float height, float time, Action callback, Ease ease) {
  // Without a camera layer the callback is dropped along with the zoom, so callers cannot count on
  // it being run. The moves below behave the same way.
  if (BasicLayer* layer = GetBasicLayer())
    layer->ZoomCameraByTweener(height, time, std::move(callback), ease, true);
}

void StageMapObject::CameraMoveTo(const Vector3& pos, float time, Action callback, Ease ease) {
  CameraMoveTo(pos.x, pos.y, time, std::move(callback), ease);
}

void StageMapObject::CameraMoveTo(float x, float y, float time, Action callback, Ease ease) {
  if (BasicLayer* layer = GetBasicLayer())
    layer->MoveCameraByTween(x, y, time, std::move(callback), ease);
}

void StageMapObject::CameraMoveTo(int32_t mapPoint, float time, Action callback, Ease ease) {
  const std::shared_ptr<MapBasicData> data = BasicData();
  // The cell's position comes from the model's data, so once the model is gone there is no move
  // and no callback.
  if (data == nullptr) return;
  CameraMoveTo(data->PosX(mapPoint, false), data->PosY(mapPoint, false), time, std::move(callback),
               ease);
}

void StageMapObject::SetCameraBindObject(ObjectHandle obj, Action callback) {
  BasicLayer* layer = GetBasicLayer();
  if (layer == nullptr) return;
  // The handle is resolved at the time of the call. When it yields nothing, the current binding is
  // released and the callback is discarded without being run.
  if (obj.Get() != nullptr)
    layer->SetBindObject(std::move(obj), std::move(callback));
  else
    layer->ClearBind();
}
