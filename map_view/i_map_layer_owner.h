#pragma once

// IMapLayerOwner: the map object as its camera layer (MapBasicLayer) sees
// it: the display settings whose polygon bounds camera moves, and the
// handle under which the map frame passes the map object on. The map
// object implements it.
//
// Threading: main thread only.

#include "map/frame/map_main_slots.h"

class MapObjectConfigParam;

class IMapLayerOwner {
 public:
  virtual ~IMapLayerOwner() = default;

  // The map object's settings (its configParam).
  virtual const MapObjectConfigParam& ConfigParam() const = 0;
  // The map object's component; empty once it is gone.
  virtual MapViewObjectHandle ViewObject() const = 0;
};
