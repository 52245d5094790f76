#pragma once

// MapSortObjectPool: spare sort objects of one surface, made under its
// parent ("SufaceTrans") when none is spare. A destroyed object is never
// pooled nor handed out again.
//
// Threading: main thread (the objects are engine objects); the spare queue
// itself is safe from any thread.

#include <memory>

#include "game_utils/idle_queue.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Material;
class Transform;
}  // namespace Platform::Engine

class MapSortObject;

class MapSortObjectPool {
 public:
  MapSortObjectPool(Platform::Engine::Handle<Platform::Engine::Transform> sufaceTrans,
                    std::shared_ptr<Platform::Engine::Material> baseRenderMat);
  MapSortObjectPool(const MapSortObjectPool&) = delete;
  MapSortObjectPool& operator=(const MapSortObjectPool&) = delete;

  // A spare sort object, else MapSortObject::Create(SufaceTrans, BaseRenderMat).
  Platform::Engine::Handle<MapSortObject> GetCellNode();
  // Resets a live sort object and keeps it; anything else is ignored.
  void PutMapSortObject(const Platform::Engine::Handle<MapSortObject>& cellNode);
  int32_t Count() const { return pool.Count(); }

  Platform::Engine::Handle<Platform::Engine::Transform> SufaceTrans;
  // Kept for the owner; objects keep the template's material.
  std::shared_ptr<Platform::Engine::Material> BaseRenderMat;

 private:
  GameUtils::IdleQueue<Platform::Engine::Handle<MapSortObject>> pool;
};
