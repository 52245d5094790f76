#pragma once

// ISufaceMapObject: the map object (MapObject) as the thread-synced
// surface layer reads it: what the sorting classes read, plus the display
// settings and the map controller's zoom layer.
//
// Threading: the render thread reads MapBasicData and MapViewData (both
// read-only while a map is shown); everything else is read on the main
// thread.

#include <cstdint>

#include "map_view/map_sorting_layer.h"

class MapObjectConfigParam;

class ISufaceMapObject : public ISortingMapObject {
 public:
  // The map object's settings (its configParam).
  virtual const MapObjectConfigParam& ConfigParam() const = 0;
  // The map controller's current camera zoom layer (GameBaseMap
  // CameraLayer); 0 without a controller.
  virtual int32_t CameraLayer() = 0;
  // The map object's component; empty once it is gone.
  virtual MapViewObjectHandle ViewObject() const = 0;
};
