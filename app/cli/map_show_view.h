#pragma once

// The map show's viewer: one loaded map asset (any key, with basic and
// view data) drawn by the map view's map object in the map frame. The
// object is built as the map object template has it: named after the map,
// with the children "SortingLayer" and "EffectLayer", the camera layer,
// the script "Map/MapObject/MapObjectDemo" and the map object. A map
// object is drawn for its owner, a map controller with a logic map; an
// arbitrary asset has none in the game (the home's is PlayerHomeMap, which
// `tolvane home show` draws), so the viewer is its own controller over a
// bare logic map without units or exploration, and settles the zoom layer
// the camera layer reports: the map object's layer, the surface layer's
// nodes with it.
//
// Each frame, after the objects' updates, the map object offers a view
// sync when the camera's view area moved; the frame's render thread works
// out the cells that leave and enter and the surface layer applies them
// on a later frame.
//
// The camera sizes are the base sizes times the map's zoom factor (1 at
// home, 10 on the stage).
//
// The controller writes what the touch core reports (touches, clicks,
// pinches, zoom changes) to the notice, and hands each click on. A demo
// unit view can stand on the map and walk a route of open cells; its
// body is a sprite that plays idle and run.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ComponentRegistry;
class Runtime;
class SceneObject;
}  // namespace Platform::Engine

class BaseUnitObj;
class MapBasicData;
class MapBasicLayer;
class MapObject;
class MapValueRes;

namespace tolvane {

// The shortest chain of neighbouring cells from `from` to `to` whose
// "BlockLayer" is clear, both ends included, neighbours taken in the grid
// model's ring order; empty when either end is blocked or off the map or
// no chain exists.
std::vector<int32_t> DemoMapWalk(const MapBasicData& data, int32_t from, int32_t to);
// Whether the cell is on the map and its "BlockLayer" is clear.
bool DemoMapOpen(const MapBasicData& data, int32_t cell);

// The base camera sizes: most zoomed in, normal, most zoomed out.
inline constexpr float kDemoMapViewScaleMax = 1.5f;
inline constexpr float kDemoMapViewScaleNormal = 12;
inline constexpr float kDemoMapViewScaleMin = 20;
inline constexpr const char* kDemoMapViewScript = "Map/MapObject/MapObjectDemo";

class DemoMapViewCtrl;

class DemoMapView {
 public:
  // Registers the demo map object's component.
  static void RegisterTypes(Platform::Engine::ComponentRegistry& registry);

  // Makes the map object over `res` under the map frame's root, loads it
  // (a routine on the map driver) and gives it its map; Ready() tells
  // when it is loaded, then it is parked hidden.
  // REQUIRES: the map frame (MapMain, MapCtrl) exists; `res` holds basic
  // and view data.
  DemoMapView(Platform::Engine::Runtime& runtime, std::string key,
              std::shared_ptr<MapValueRes> res);
  ~DemoMapView();
  DemoMapView(const DemoMapView&) = delete;
  DemoMapView& operator=(const DemoMapView&) = delete;

  // Loaded and parked: Show may run.
  bool Ready() const;
  // Shows the map with the camera on the cell at the base size `size`.
  void Show(int32_t col, int32_t row, float size);
  // Puts the camera on the cell at once (the view area follows).
  void MoveTo(int32_t col, int32_t row);

  // What the controller hears, a line each; a click also goes to
  // `onClick` with its cell.
  using Notice = std::function<void(const std::string& text)>;
  using Click = std::function<void(int32_t col, int32_t row)>;
  void SetNotice(Notice notice, Click onClick);

  // A unit view `unitId` on `cell`, walking `msPerCell` a cell.
  // REQUIRES: shown; one unit at most.
  void AddUnit(int64_t unitId, int32_t cell, int32_t msPerCell);
  // Sends the unit along the shortest chain of open cells to `cell`;
  // the route, empty (and no walk) when there is none.
  std::vector<int32_t> WalkUnitTo(int32_t cell);
  // The unit's cell, and whether it walks; -1 and false without a unit.
  int32_t UnitCell() const;
  bool UnitWalking() const;
  BaseUnitObj* Unit() const;

  const std::string& Key() const noexcept { return mKey; }
  const MapValueRes& Res() const noexcept { return *mRes; }
  float ZoomFactor() const;
  MapObject& Object() const;
  MapBasicLayer& Layer() const;
  // The camera's zoom layer as the controller last settled it.
  int32_t CameraLayer() const;

 private:
  std::string mKey;
  std::shared_ptr<MapValueRes> mRes;
  std::unique_ptr<DemoMapViewCtrl> mCtrl;
  Platform::Engine::Handle<Platform::Engine::SceneObject> mObject;
  Platform::Engine::Handle<Platform::Engine::SceneObject> mUnit;
  // Set by the load routine, which may outlive this view.
  std::shared_ptr<bool> mLoaded = std::make_shared<bool>(false);
};

}  // namespace tolvane
