#pragma once

// GameBaseMap: the abstract base of a map controller, the object that ties
// one map's logic (BaseMap), its static model and view data and its view
// (the map object) together and moves the map camera for game flows. The
// home map's controller (PlayerHomeMap) is its subclass.
//
// The camera helpers work on the camera layer of the controller's map
// object (MapBasicLayer()); they do nothing while there is none. A cell is
// given by (col, row) or by its index, and placed with the basic data's
// PosX and PosY (the staggered offset applied).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "map/frame/map_main_slots.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class SceneObject;
}

class BaseMap;
class BaseMapEvent;
class IMapBasicLayer;
class MapBasicData;
class MapViewData;

class GameBaseMap {
 public:
  using Callback = std::function<void()>;

  // Frames of a frame-stepped camera move, and of a zoom.
  static constexpr int32_t CameraMoveFrame = 15;
  static constexpr int32_t CameraScaleFrame = 10;

  GameBaseMap() = default;
  virtual ~GameBaseMap() = default;
  GameBaseMap(const GameBaseMap&) = delete;
  GameBaseMap& operator=(const GameBaseMap&) = delete;

  bool IsActive = false;
  float DeltaTime = 0;
  // The camera's zoom layer, set by the subclass; -1 until then.
  int32_t CameraLayer = -1;

  virtual MapBasicData* BasicData() = 0;
  virtual MapViewData* ViewData() = 0;
  virtual ::BaseMap* BaseMap() = 0;
  virtual MapViewObjectHandle MapObject() = 0;
  // The camera layer of MapObject(); null while it has none.
  virtual IMapBasicLayer* MapBasicLayer() = 0;
  virtual void OnInit() {}
  virtual void Hide() = 0;
  virtual void Show(Callback callback) = 0;
  virtual void Dispose() = 0;
  virtual void PerUpdate(int64_t /*currentTime*/) {}
  virtual void Update(int64_t currentTime) = 0;
  virtual void LateUpdate(int64_t /*currentTime*/) {}
  virtual void DoMapEvent(const std::shared_ptr<BaseMapEvent>& mapEvent) = 0;
  virtual void RegistGameMessages() {}
  virtual void UnRegistGameMessages() {}
  virtual void ClearAllEventListeners() = 0;
  virtual void ToBackGround() {}

  // ---- camera helpers ----
  // A move spread over CameraMoveFrame frames, then `callback`.
  void BaseCameraMoveTo(float posX, float posY, Callback callback);
  void BaseCameraMoveTo(int32_t col, int32_t row, Callback callback);
  void BaseCameraMoveTo(int32_t mapLocation, Callback callback);
  // A linear tween over `moveTime` seconds, then `callback`.
  void BaseCameraMoveToByTime(float posX, float posY, float moveTime, Callback callback);
  void BaseCameraMoveToByTime(int32_t col, int32_t row, float moveTime, Callback callback);
  void BaseCameraMoveToByTime(int32_t mapLocation, float moveTime, Callback callback);
  void BaseCameraScaleTo(float toScale, float scaleSpeed, Callback callback);
  void BaseCameraScaleToNormal(bool isAct, float startScale);
  // The camera follows `object`; an empty handle unbinds.
  void BaseCameraBindObject(Platform::Engine::Handle<Platform::Engine::SceneObject> object);
  // The frame-stepped move to the cell, then a zoom to `toScale` at speed
  // 1 that calls `callback`.
  void BaseCameraMoveAndScaleTo(int32_t mapLocation, float toScale, Callback callback);

  // ---- map queries ----
  bool HasExploreComp();
  bool IsLock(int32_t point);
  // True for every cell of a map without an exploration component.
  bool IsExplore(int32_t point);
};
