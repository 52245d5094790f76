#pragma once

// MapSortingLayer: the registry of one map's sort items (ISortItem). It
// files each item's id in the 25 x 25 view blocks its rectangle covers
// and, once per view sync of its map object, tells every registered item
// whether its cell lies inside the camera's view area: the render thread
// splits the ids into an entering and a leaving queue (TaskSyncMapArea),
// the main thread then applies both (OnSyncMapViewArea). Every registered
// item gets exactly one of the two calls per pass, also when nothing
// changed for it.
//
// ISortingMapObject and ISortingSufaceLayer are the map object and the
// map frame's surface layer as the sorting classes reach them; the map
// view's MapObject and MapSufaceLayer implement them.
//
// Ownership: the registry does not own its items; one that is freed
// without RemoveSortItem drops out (it reads as not registered).
//
// Threading: main thread, except TaskSyncMapArea (the render thread).
// The render thread never calls an item: it reads the cell the registry
// copied from the item when it was appended and each time a pass was
// applied to it, so a cell that moved meanwhile is answered by the
// following pass. The block sets are main-thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "base/containers/sync_message_queue.h"
#include "game_utils/idle_queue.h"
#include "map/frame/map_main_slots.h"
#include "platform/engine/component.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class ISortItem;
class MapBasicData;
class MapBlockLogic;
class MapViewData;
class ViewArea;

// The map object (MapObject) as the sorting classes read it.
class ISortingMapObject {
 public:
  virtual ~ISortingMapObject() = default;
  // The map controller's grid model; null before there is one.
  virtual ::MapBasicData* MapBasicData() = 0;
  // The camera layer's view data; null without one.
  virtual ::MapViewData* MapViewData() = 0;
  // The camera layer's current view area; null without a camera layer.
  virtual ::ViewArea* ViewArea() = 0;
  // The settings' scale of sort sprites (MapObjectConfigParam).
  virtual Platform::Engine::Vector3 ScaleSortingObj() = 0;
};

// The map frame's surface layer (MapSufaceLayer) as the sorting classes
// reach it.
class ISortingSufaceLayer {
 public:
  virtual ~ISortingSufaceLayer() = default;
  // The map object the layer shows; null without one.
  virtual ISortingMapObject* SortingMapObject() = 0;
  // Removes (used) or restores the sort sprites of a home area's cells.
  virtual void OnHomeAreaChanged(const std::vector<int32_t>& grids, bool used) = 0;
};

class MapSortingLayer : public Platform::Engine::Behaviour {
 public:
  using GridItems = std::vector<int64_t>;

  // The order an item takes when it is registered (MapObject LAYER_FOG).
  static constexpr int32_t kRegisteredOrder = 320;

  // Registers the component as "MapSortingLayer".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Binds the map object; it must implement ISortingMapObject.
  void SetMapObject(MapViewObjectHandle mapObject);
  // The bound map object; null without one or once it is gone.
  ISortingMapObject* MapObject() const;
  ::MapBasicData* BasicData() const;
  // The map object's current view area; null without a map object.
  ::ViewArea* MapArea() const;

  // Registers `sortItem` under its id (order kRegisteredOrder), files the
  // id in the blocks from its left-top to its right-bottom view block and,
  // when the map object's view area is valid, calls EnterViewArea or
  // OuterViewArea by its cell. Null, or an id registered already, changes
  // nothing. A rectangle of more than one block needs the view data's
  // 25 x 25 partition; without it the id is filed nowhere (logged).
  void AppendSortItem(const std::shared_ptr<ISortItem>& sortItem);
  // Takes the id out of the blocks of the item's rectangle and out of the
  // registry; the item gets no view-area call. Null changes nothing.
  void RemoveSortItem(ISortItem* sortItem);
  // The registered item; null when none is (or it is gone).
  std::shared_ptr<ISortItem> GetSortItem(int64_t sortItemId) const;

  // Render thread: queues every registered id as entering when `area` is
  // valid and holds the item's cell, else as leaving.
  void TaskSyncMapArea(::ViewArea& area);
  // Main thread: empties the entering (leaving) queue, calling
  // EnterViewArea (OuterViewArea) on each item still registered.
  void DoEnterMapAreaSortItems();
  void DoOutMapAreaSortItems();
  // DoEnterMapAreaSortItems, then DoOutMapAreaSortItems.
  void OnSyncMapViewArea();

  // A pooled or new id list; PutGridItems empties one and keeps it (null
  // and a list already kept are ignored). Any thread.
  std::shared_ptr<GridItems> GetGridItems();
  void PutGridItems(std::shared_ptr<GridItems> items);

  void OnCameraLayerChange(int32_t /*cameraLayer*/) {}

  bool IsDestroy = false;

  // ---- inspection ----
  int32_t SortItemCount() const;
  // The ids filed in the view block; null when the block has no set.
  const std::set<int64_t>* BlockSortItems(int32_t blockIndex) const;

 protected:
  void OnDestroy() override;

 private:
  struct RegisteredItem {
    std::weak_ptr<ISortItem> item;
    int32_t gridIndex = -1;  // the cell the render thread reads
  };

  // Calls `fileBlock` for every view block of the item's rectangle.
  template <class F>
  void ForEachItemBlock(const ISortItem& sortItem, F&& fileBlock) const;
  const MapBlockLogic* ViewBlocks() const;
  void ApplyViewArea(int64_t sortItemId, bool enter);

  MapViewObjectHandle mapObject;
  CommonLang::SyncMessageQueue<int64_t> outerAreaItems;
  CommonLang::SyncMessageQueue<int64_t> enterAreaItems;
  GameUtils::IdleQueue<std::shared_ptr<GridItems>> gridItemsPool;
  mutable std::mutex mItemsLock;  // guards allSortItems
  std::map<int64_t, RegisteredItem> allSortItems;
  std::map<int32_t, std::set<int64_t>> allSortItemInBlocks;
};
