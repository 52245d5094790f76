#pragma once

// HomeSceneViewCommon: what the two older home views share (MapHomeObject
// for the player's own home, OtherHomeObject for a visited one): the camera
// layer and touch component on the view's object, the tile surface and the
// light renderer, the display parameters read from the constant table, the
// blocking answers the touch handler asks for, the switches between
// foreground and background, and the camera moves the views forward.
//
// Blocking: a Block flag or the background blocks; otherwise the answer
// follows the map camera (MapMain::MapCamera): off, or missing, blocks.
//
// Every hook is optional; an unset one makes its event a no-op.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "map_view/map_finger_touch_switches.h"
#include "map_view/map_base_value_reader.h"
#include "map_view/map_object_config_param.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
struct ObjectDescription;
}

class BasicLayer;
class MapBasicData;
class MapFingerTouchComp;
class MapHomeObjectRender;
class MapHomeObjectSuface;
class MapViewData;

// The scales and camera heights of the constant table's HomeBaseValue
// (ten-thousandths) into `param`; nothing while the table has none (the
// demo data has none). Every home view reads them so.
void ReadHomeBaseValue(MapObjectConfigParam& param);

class HomeSceneViewCommon : public Platform::Engine::Behaviour, public MapFingerTouchSwitches {
 public:
  using Callback = std::function<void()>;
  using Ease = Platform::Engine::Ease;
  using Routine = Platform::Engine::Routine;
  using LoadMapSuccessHandler = std::function<void()>;
  using OuterMapHandler = std::function<void()>;
  using TouchMapHandler = std::function<void(int32_t mapPoint, float mapX, float mapY)>;
  using ClickMapHandler = std::function<void(int32_t mapPoint, float mapX, float mapY)>;
  using TouchUIHandler = std::function<void()>;

  static constexpr const char* kSufaceLayerChild = "SufaceLayer";
  static constexpr const char* kSortingLayerChild = "SortingLayer";
  // View sizes (cells) of the first four zoom ranges; further ranges get 0.
  static constexpr std::array<int32_t, 4> kViewSizes = MapBaseValueReader::kViewSizes;

  // The view's object template "Prefabs/Map/PlayerHomeMap": an object
  // "PlayerHomeMap" with the children "SufaceLayer" and "SortingLayer".
  static std::shared_ptr<const Platform::Engine::ObjectDescription> ViewTemplate();

  // ---- IMapFingerTouch ----
  bool IsBlockTouch() const override { return IsBlocked(blockTouch); }
  bool IsBlockScale() const override { return IsBlocked(blockScale); }
  bool IsBlockClick() const override { return IsBlocked(blockClick); }
  // False once the view is destroyed or in the background; else whether
  // the map camera is on.
  bool IsValid() const override;
  // The camera stops following its bound object, then HandlerTouchMap.
  void OnTouchMap(int32_t mapPoint, float mapX, float mapY) override;
  void OnClickMap(int32_t mapPoint, float mapX, float mapY) override;
  void OnTouchUI() override;

  // ---- foreground and background ----
  // The camera goes back to the layer's stored place.
  void ToForeGround();
  // The touch component forgets its fingers and stops a drag's glide; the
  // layer goes to the background.
  void ToBackGround();

  const MapObjectConfigParam& ConfigParam() const noexcept { return configParam; }

  // Hooks both views raise. The leave hook is HandlerOuterMap to scripts;
  // the name itself is the scenes' call that raises it.
  LoadMapSuccessHandler HandlerLoadMapSuccess;
  OuterMapHandler mHandlerOuterMap;
  TouchMapHandler HandlerTouchMap;
  ClickMapHandler HandlerClickMap;
  TouchUIHandler HandlerTouchUI;

  Platform::Engine::Handle<::BasicLayer> BasicLayer;
  Platform::Engine::Handle<MapHomeObjectRender> ObjRender;
  std::unique_ptr<MapHomeObjectSuface> ObjSuface;
  Platform::Engine::Handle<MapFingerTouchComp> TouchComp;
  MapObjectConfigParam configParam;
  bool IsBackGround = false;
  float SufaceScaleValue = 0;

 protected:
  HomeSceneViewCommon();
  ~HomeSceneViewCommon() override;

  // BasicLayer = the layer component of this object (added when missing);
  // ObjRender = a new light renderer on it.
  void AddLayerAndRender();
  // The display parameters from the constant table's HomeBaseValue
  // (ten-thousandths) with the fixed line and drag values, the zoom factor
  // of `basicData`, SufaceScaleValue, and one zoom range and view size per
  // InfiniteScaleLayer entry.
  void BuildConfigParam(const MapBasicData* basicData);
  // The layer gets the map, the zoom ranges and view sizes; the touch
  // component (added when missing) binds this view without long presses;
  // ObjSuface is made and bound to this object's node.
  void BindLayerTouchAndSuface(const std::shared_ptr<MapBasicData>& basicData,
                               const std::shared_ptr<MapViewData>& viewData, float minAutoMoveDis);
  // One frame, the leave hook, one frame, `finishCallback`.
  Routine OuterMapSteps(Callback finishCallback);
  void RaiseOuterMap();

  // Camera moves through the layer; nothing without one.
  void LayerZoomTo(float height, float time, Callback callback, bool limitHeight, Ease ease);
  void LayerMoveTo(float x, float y, float time, Callback callback, Ease ease);
  // To the cell's position, staggering applied.
  void LayerMoveTo(int32_t mapPoint, float time, Callback callback, Ease ease);
  void LayerMoveAndZoom(float x, float y, float height, bool limitHeight, float time,
                        Callback callback, Ease ease);
  void LayerMoveAndZoom(int32_t mapPoint, float height, bool limitHeight, float time,
                        Callback callback, Ease ease);

 private:
  bool IsBlocked(bool flag) const;

  std::vector<std::array<float, 2>> zoomRanges;
  std::vector<int32_t> viewSizes;
};
