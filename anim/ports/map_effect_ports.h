#pragma once

// What the map effects need of the maps, declared here because the map
// subsystems sit above anim/: the map's basic data (cell placement and tile
// sizes), the map view object that owns it, the map items an effect binds
// to, and the map frame's layers and follow rate.
//
// The map subsystems' own classes (the basic data, the map object, map
// items and units) implement these faces; they carry names of their own so
// that those classes keep theirs. With no map connected: a map view object
// has no basic data (a scene effect is not moved), the map and cache layers
// are 0 and the follow rate is 0.9.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class SceneObject;
}

// The map's cell geometry.
class MapEffectBasicData {
 public:
  virtual ~MapEffectBasicData() = default;
  virtual float PosX(int32_t location, bool center) const = 0;
  virtual float PosY(int32_t location, bool center) const = 0;
  virtual float PosZ1_1(int32_t location) const = 0;
  virtual float viewTiledHW() const = 0;
  virtual float viewTiledHH() const = 0;
  virtual float zoomFactor() const = 0;
};

// A map view object: the effects read its basic data.
class MapEffectMapObject {
 public:
  virtual ~MapEffectMapObject() = default;
  // Null while the map has none.
  virtual const MapEffectBasicData* BasicData() const { return nullptr; }
};

// A map item an effect can follow (building, worker, unit, reward box).
class IMapEffectItem {
 public:
  virtual ~IMapEffectItem() = default;
  virtual bool Moveable() const = 0;
  virtual int32_t ItemSortingOrder() const = 0;
  // The item's engine object; empty once it is gone.
  virtual Platform::Engine::Handle<Platform::Engine::SceneObject> ItemObject() const = 0;
};

// The map frame's statics the effects read.
class MapMainPort {
 public:
  virtual ~MapMainPort() = default;
  // The layer of the map root.
  virtual int32_t Layer() const { return 0; }
  // The layer of the map's cache root.
  virtual int32_t CacheRootLayer() const { return 0; }
  // Share of the remaining distance a follower closes each frame.
  virtual float MoveTweenTime() const { return 0.9f; }

  // The installed port, or the default one.
  static const MapMainPort& Current();
  // Installs `port` (null: the default); the caller keeps it alive.
  static void Install(const MapMainPort* port) noexcept;
};

// A unit on the map as the named effect player sees it.
class MapEffectUnit {
 public:
  virtual ~MapEffectUnit() = default;
  virtual int64_t ID() const = 0;
  // x and y of its location on the map.
  virtual float MapPosX() const = 0;
  virtual float MapPosY() const = 0;
};

// A unit's view object (effects on its bones are not played here).
class MapEffectUnitView {
 public:
  virtual ~MapEffectUnitView() = default;
};
