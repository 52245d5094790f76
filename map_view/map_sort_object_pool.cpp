/*
 * Hands out spare sort objects and takes used ones back, making a new one only when no live spare
 * is left.
 */
#include "map_view/map_sort_object_pool.h"

#include <optional>
#include <utility>

#include "map_view/map_sort_object.h"
#include "platform/engine/transform.h"

MapSortObjectPool::MapSortObjectPool(
    Platform::Engine::Handle<Platform::Engine::Transform> sufaceTrans,
    std::shared_ptr<Platform::Engine::Material> baseRenderMat)
    : SufaceTrans(std::move(sufaceTrans)), BaseRenderMat(std::move(baseRenderMat)) {}

Platform::Engine::Handle<MapSortObject> MapSortObjectPool::GetCellNode() {
  while (std::optional<Platform::Engine::Handle<MapSortObject>> spare = pool.TryTake())
    if (*spare) return *spare;  // one destroyed while spare is dropped
  return MapSortObject::Create(SufaceTrans.Get(), BaseRenderMat);
}

void MapSortObjectPool::PutMapSortObject(const Platform::Engine::Handle<MapSortObject>& cellNode) {
  MapSortObject* object = cellNode.Get();
  // Reserve comes before the reset, so an object it turns down is left untouched, and Commit
  // follows once the object is cleared.
  if (object == nullptr || !pool.Reserve(cellNode)) return;
  object->ResetObj();
  pool.Commit(cellNode);
}
