#pragma once

// MapViewWorld: a headless client with the map frame made (MapMain with
// its map root, camera and cache root, the map driver MapCtrl) over the
// demo resources (testdata/app/res), the map view's components
// registered, the atlas-effect pool in its frame slot, the shared client
// effect pool, and the cell-node template served from code. Atlas effects
// are served from code too (AddAtlasEffect). Step drives the engine with
// binary-exact frames. The world puts every class-wide value it touches
// back when it goes.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

#include "map/testing/map_frame_world.h"

class ClientEffectResPool;
class MapAtlasEffectPool;
class MapCtrl;
class MapMain;

namespace Platform::Engine {
class Transform;
}

namespace MapViewTesting {

class MapViewWorld {
 public:
  static constexpr float kFrame = MapFrameTesting::MapFrameWorld::kFrame;
  static constexpr int32_t kMapLayer = 9;

  MapViewWorld();
  ~MapViewWorld();
  MapViewWorld(const MapViewWorld&) = delete;
  MapViewWorld& operator=(const MapViewWorld&) = delete;

  void Step(int32_t frames = 1);

  Platform::Engine::Runtime& Runtime() { return frameWorld.runtime; }
  MapMain& Frame() const;
  MapCtrl& Ctrl() const;
  MapAtlasEffectPool& AtlasEffectPool() const;
  ClientEffectResPool& EffectResPool() const { return *effectResPool; }
  Platform::Engine::Transform& CacheRoot() const;
  // A new object `name` under the map root (engine layer 9), for nodes.
  Platform::Engine::Transform& MakeParent(const std::string& name);

  // Serves an animator effect named `name` (a sprite renderer and an
  // animator playing one state) where the atlas-effect pool loads it.
  // REQUIRES: a world exists (making one resets the resources).
  static void AddAtlasEffect(const std::string& name);

  MapFrameTesting::MapFrameWorld frameWorld;

 private:
  ClientEffectResPool* effectResPool = nullptr;
};

}  // namespace MapViewTesting
