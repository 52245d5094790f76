#pragma once

// The demo map view: one loaded demo map drawn by a map object in the map
// frame, as the home and stage maps will draw theirs. The object is built
// as the map object template has it: named after the map, with the
// children "SortingLayer" and "EffectLayer", the camera layer, the demo
// script "Map/MapObject/MapObjectDemo" and the map object. Its controller
// ties the map's grid and view data, a logic-map stand-in and the map
// object together and settles the zoom layer the camera layer reports:
// the map object's layer, the surface layer's nodes with it.
//
// Each frame, after the objects' updates, the map object offers a view
// sync when the camera's view area moved; the frame's render thread works
// out the cells that leave and enter and the surface layer applies them
// on a later frame.
//
// The camera sizes are the base sizes times the map's zoom factor (1 at
// home, 10 on the stage).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ComponentRegistry;
class Runtime;
class SceneObject;
}  // namespace Platform::Engine

class MapBasicLayer;
class MapObject;
class MapValueRes;

namespace tolvane {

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
  // Set by the load routine, which may outlive this view.
  std::shared_ptr<bool> mLoaded = std::make_shared<bool>(false);
};

}  // namespace tolvane
