/*
 * Holds what home scene views share: the object template, the camera and zoom settings, the
 * binding steps, and the forwarding of touches and camera moves. AddLayerAndRender and
 * BuildConfigParam must run before BindLayerTouchAndSuface, which uses the components and values
 * they leave behind. Camera calls look up the layer at each call; when it is gone they do nothing
 * and their callbacks are not run.
 */
#include "home/view/home_scene_view_common.h"

#include <algorithm>
#include <utility>

#include "config/config_main.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "config/constant_readers.h"
#include "home/view/map_home_object_render.h"
#include "home/view/map_home_object_suface.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_view_data.h"
#include "map_view/basic_layer.h"
#include "map_view/map_base_value_reader.h"
#include "map_view/map_finger_touch_comp.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

// Sets just the name; everything else keeps the description's defaults.
Platform::Engine::ObjectDescription HsvChild(const char* name) {
  Platform::Engine::ObjectDescription child;
  child.name = name;
  return child;
}

}  // namespace

HomeSceneViewCommon::HomeSceneViewCommon() = default;
HomeSceneViewCommon::~HomeSceneViewCommon() = default;

std::shared_ptr<const Platform::Engine::ObjectDescription> HomeSceneViewCommon::ViewTemplate() {
  Platform::Engine::ObjectDescription view;
  view.name = "PlayerHomeMap";
  view.children.push_back(HsvChild(kSufaceLayerChild));
  view.children.push_back(HsvChild(kSortingLayerChild));
  return std::make_shared<const Platform::Engine::ObjectDescription>(std::move(view));
}

// ---- touch ----

bool HomeSceneViewCommon::IsBlocked(bool flag) const {
  // The caller's flag, the background state or a map camera that is off is each enough to block
  // input.
  if (flag || IsBackGround) return true;
  return !MapCameraOn();
}

bool HomeSceneViewCommon::IsValid() const {
  // Unlike IsBlocked, this also tests for a destroyed view, and does so before the camera is asked
  // about.
  if (IsDestroyed() || IsBackGround) return false;
  return MapCameraOn();
}

void HomeSceneViewCommon::OnTouchMap(int32_t mapPoint, float mapX, float mapY) {
  // Cleared before the handler runs, so a binding the handler makes is not wiped straight after.
  if (::BasicLayer* layer = BasicLayer.Get()) layer->ClearBind();
  if (HandlerTouchMap) HandlerTouchMap(mapPoint, mapX, mapY);
}

void HomeSceneViewCommon::OnClickMap(int32_t mapPoint, float mapX, float mapY) {
  if (HandlerClickMap) HandlerClickMap(mapPoint, mapX, mapY);
}

void HomeSceneViewCommon::OnTouchUI() {
  if (HandlerTouchUI) HandlerTouchUI();
}

// ---- foreground and background ----

void HomeSceneViewCommon::ToForeGround() {
  // Clearing the flag lets IsBlocked and IsValid depend on the camera again. The touch component
  // is told about going to the background, but gets no call on the way back.
  IsBackGround = false;
  if (::BasicLayer* layer = BasicLayer.Get()) layer->ToForeGround();
}

void HomeSceneViewCommon::ToBackGround() {
  // Set first, so anything that asks IsBlocked during the calls below already sees the background
  // state.
  IsBackGround = true;
  if (MapFingerTouchComp* touch = TouchComp.Get()) touch->ToBackGround();
  if (::BasicLayer* layer = BasicLayer.Get()) layer->ToBackGround();
}

void ReadHomeBaseValue(MapObjectConfigParam& param) {
  const ConstantConfig* constant = ConfigMain::constant.get();
  // A missing constant table is passed on as null; the reader is called either way.
  MapBaseValueReader::ReadScales(constant != nullptr ? constant->HomeBaseValue.get() : nullptr,
                                 param);
}

// ---- binding steps ----

void HomeSceneViewCommon::AddLayerAndRender() {
  Platform::Engine::SceneObject& object = GetSceneObject();
  BasicLayer = object.GetComponent<::BasicLayer>();
  // Reuses a layer already on the object. The renderer below is added without such a lookup, so
  // this step is meant to run once for each view.
  if (!BasicLayer) BasicLayer = object.AddComponent<::BasicLayer>();
  ObjRender = object.AddComponent<MapHomeObjectRender>();
}

void HomeSceneViewCommon::BuildConfigParam(const MapBasicData* basicData) {
  const ConstantConfig* constant = ConfigMain::constant.get();
  ReadHomeBaseValue(configParam);
  // Fixed for the older home; the table's own line values are not read.
  configParam.scaleMoveLine = 0.03f;
  configParam.widthBorderLine = 0.25f;
  configParam.limitDragMinDis = 0.01f;
  configParam.limitDragMaxSpeed = 0.07f;
  // The zoom factor must be final before the item scale and the zoom layers below are derived from
  // it. Without map data it keeps the value it already had.
  if (basicData != nullptr) configParam.SetZoomFactor(basicData->zoomFactor, 0, *basicData);
  // With scaleUpItem 1.5 and a zoom factor of 2 this is 3.
  SufaceScaleValue = configParam.scaleUpItem * configParam.zoomFactor;

  // With fewer than four ranges only those get a size.
  MapBaseValueReader::ZoomLayers(constant, configParam.zoomFactor, zoomRanges, viewSizes);
}

void HomeSceneViewCommon::BindLayerTouchAndSuface(const std::shared_ptr<MapBasicData>& basicData,
                                                  const std::shared_ptr<MapViewData>& viewData,
                                                  float minAutoMoveDis) {
  // The ranges, sizes and camera scales come from BuildConfigParam; run earlier, this would hand
  // the layer unfilled values.
  if (::BasicLayer* layer = BasicLayer.Get())
    layer->SetData(basicData, viewData, zoomRanges, viewSizes, configParam.vixPos, minAutoMoveDis,
                   configParam.cameraScaleMin, configParam.cameraScaleMax, configParam.cameraScaleNormal);
  Platform::Engine::SceneObject& object = GetSceneObject();
  TouchComp = object.GetComponent<MapFingerTouchComp>();
  if (!TouchComp) TouchComp = object.AddComponent<MapFingerTouchComp>();
  // Long presses stay off, whatever the long-touch time.
  if (MapFingerTouchComp* touch = TouchComp.Get()) touch->Set(this, BasicLayer.Get(), configParam, false);
  const MapHomeObjectRender* render = ObjRender.Get();
  // Binding again replaces the surface and frees the earlier one. Its material is null when there
  // is no renderer.
  ObjSuface = std::make_unique<MapHomeObjectSuface>();
  ObjSuface->Set(&GetTransform(), basicData, viewData, configParam,
                 render != nullptr ? render->MapBaseRendererMat : nullptr);
}

// Waits a frame, raises the outer map handler, waits another frame, then calls finishCallback. The
// callback is taken by value so that it lives in the coroutine across the waits. If the view is
// destroyed at either check, the remaining steps are skipped and finishCallback is never called.
HomeSceneViewCommon::Routine HomeSceneViewCommon::OuterMapSteps(Callback finishCallback) {
  // The engine frees a destroyed view at the end of its frame; the routine
  // keeps it until it has run out.
  const std::shared_ptr<Platform::Engine::EngineObject> keep = shared_from_this();
  co_await Platform::Engine::NextFrame{};
  if (IsDestroyed()) co_return;
  RaiseOuterMap();
  co_await Platform::Engine::NextFrame{};
  // Checked again, since the handler just raised or anything else in that frame may have destroyed
  // the view.
  if (IsDestroyed()) co_return;
  if (finishCallback) finishCallback();
}

void HomeSceneViewCommon::RaiseOuterMap() {
  if (mHandlerOuterMap) mHandlerOuterMap();
}

// ---- camera ----

void HomeSceneViewCommon::LayerZoomTo(float height, float time, Callback callback, bool limitHeight,
                                      Ease ease) {
  // The callback is handed to the layer, so a caller waiting on it must allow for a layer that is
  // gone.
  if (::BasicLayer* layer = BasicLayer.Get())
    layer->ZoomCameraByTweener(height, time, std::move(callback), ease, limitHeight);
}

void HomeSceneViewCommon::LayerMoveTo(float x, float y, float time, Callback callback, Ease ease) {
  if (::BasicLayer* layer = BasicLayer.Get()) layer->MoveCameraByTween(x, y, time, std::move(callback), ease);
}

void HomeSceneViewCommon::LayerMoveTo(int32_t mapPoint, float time, Callback callback, Ease ease) {
  ::BasicLayer* layer = BasicLayer.Get();
  // A cell has no position without the layer's grid, so there is no move and the callback is
  // dropped.
  if (layer == nullptr || layer->BasicData == nullptr) return;
  const MapBasicData& data = *layer->BasicData;
  // The grid turns the cell index into map coordinates, so the move ends where the coordinate
  // overload would with the same position.
  layer->MoveCameraByTween(data.PosX(mapPoint), data.PosY(mapPoint), time, std::move(callback), ease);
}

void HomeSceneViewCommon::LayerMoveAndZoom(float x, float y, float height, bool limitHeight, float time,
                                           Callback callback, Ease ease) {
  // Position and height go to the layer in a single call with one time, ease and callback, so the
  // callback belongs to the combined move.
  if (::BasicLayer* layer = BasicLayer.Get())
    layer->MoveAndZoomCameraByTween(x, y, height, limitHeight, time, std::move(callback), ease);
}

void HomeSceneViewCommon::LayerMoveAndZoom(int32_t mapPoint, float height, bool limitHeight, float time,
                                           Callback callback, Ease ease) {
  ::BasicLayer* layer = BasicLayer.Get();
  // Same precondition as the move to a cell: layer and grid must both be there, or neither move
  // nor zoom starts.
  if (layer == nullptr || layer->BasicData == nullptr) return;
  const MapBasicData& data = *layer->BasicData;
  layer->MoveAndZoomCameraByTween(data.PosX(mapPoint), data.PosY(mapPoint), height, limitHeight, time,
                                  std::move(callback), ease);
}
