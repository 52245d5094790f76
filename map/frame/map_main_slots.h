#pragma once

// The map view's parts that the map frame (MapMain) holds or calls but
// that the map view builds: the touch core, the atlas-effect pool, the
// surface layer, the sorting layers' caches, the base map renderer, the
// cloud holder, the assist display and the drop items. Each is an
// interface here and a slot in MapMainSlots through which the map view
// makes or finds its part. An empty slot makes nothing, and the frame
// skips a part it does not have.
//
// Threading: the slots are set at start-up, before the map frame exists;
// IMapDropItemObj is queued from any thread (MapMain::AppendDropItemObj)
// and stepped on the main thread.

#include <functional>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Material;
class SceneObject;
}

class BaseMap;
class IMapBasicLayer;

// The map view objects the frame passes on (MapObject and its kinds) are
// engine components of the map view.
using MapViewObjectHandle = Platform::Engine::Handle<Platform::Engine::Component>;

// MapTouchFingerCore: the map's touch input.
class IMapTouchFingerCore {
 public:
  virtual ~IMapTouchFingerCore() = default;
  virtual bool IsEnable() const = 0;
  virtual void SetEnable(bool enable) = 0;
  // The per-frame step while enabled.
  virtual void FrameStep() = 0;
  // The camera layer touches steer; null forgets it.
  virtual void SetMapBasicLayer(IMapBasicLayer* layer) = 0;
};

// MapAtlasEffectPool: held for the map view; the frame calls nothing on it.
class IMapAtlasEffectPool {
 public:
  virtual ~IMapAtlasEffectPool() = default;
};

// MapSufaceLayer: the one surface layer.
class IMapSufaceLayer {
 public:
  virtual ~IMapSufaceLayer() = default;
  virtual void Clear() = 0;
  virtual void SetMapObject(MapViewObjectHandle mapObject) = 0;
  virtual void CreateWave() = 0;
};

// MapRenderer: the base map renderer.
class IMapRenderer {
 public:
  virtual ~IMapRenderer() = default;
  virtual void LoadMaterial() = 0;
  // The base material of the map's sprites; null while there is none.
  virtual std::shared_ptr<Platform::Engine::Material> mapBaseRendererMat() const { return nullptr; }
};

// StageMapSyncCloudComp: the render thread's cloud holder.
class IStageMapSyncCloudComp {
 public:
  virtual ~IStageMapSyncCloudComp() = default;
};

// AssistComp: the assist display of the map root.
class IMapAssistComp {
 public:
  virtual ~IMapAssistComp() = default;
  virtual void SetBaseMap(BaseMap* baseMap, MapViewObjectHandle mapObject) = 0;
  virtual void SyncPos() = 0;
};

// MapDropItemObject: a drop item being animated.
class IMapDropItemObj {
 public:
  virtual ~IMapDropItemObj() = default;
  // The item's object is gone.
  virtual bool IsDestroyed() const = 0;
  // One frame of the animation; true once it has finished.
  virtual bool UpdateSelf() = 0;
};

struct MapMainSlots {
  // On the map root.
  static inline std::function<std::shared_ptr<IMapTouchFingerCore>(
      Platform::Engine::SceneObject& root)>
      MakeTouchFingerCore;
  // On the cache root.
  static inline std::function<std::shared_ptr<IMapAtlasEffectPool>(
      Platform::Engine::SceneObject& cacheRoot)>
      MakeAtlasEffectPool;
  // On the new "SufaceLayer" object.
  static inline std::function<std::shared_ptr<IMapSufaceLayer>(
      Platform::Engine::SceneObject& layer)>
      MakeSufaceLayer;
  // On the map root.
  static inline std::function<std::shared_ptr<IMapRenderer>(Platform::Engine::SceneObject& root)>
      MakeMapRenderer;
  static inline std::function<std::shared_ptr<IStageMapSyncCloudComp>()> MakeSyncCloudComp;
  // The assist component of the map root; null when it has none.
  static inline std::function<IMapAssistComp*(Platform::Engine::SceneObject& root)> FindAssistComp;
  // Whether a map object is a home map object (the surface layer then
  // makes waves).
  static inline std::function<bool(const MapViewObjectHandle& mapObject)> IsHomeMapObject;
  // SortingLayer::ResetAllCaches.
  static inline std::function<void()> ResetSortingLayerCaches;
  // MapDropItemObject::LoadModule.
  static inline std::function<void()> DropItemLoadModule;

  // Empties every slot.
  static void Reset();
};
