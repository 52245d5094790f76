/*
 * Keeps a map's sort items by id and tells them whether they are in view. AppendSortItem files an
 * item in allSortItems and in the block sets, and RemoveSortItem undoes both. On a view sync
 * TaskSyncMapArea splits the ids into two queues using copied cells, and OnSyncMapViewArea later
 * drains them through ApplyViewArea, which refreshes those copies and calls the items. mItemsLock
 * guards allSortItems and is not held while an item's view-area methods run.
 */
#include "map_view/map_sorting_layer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game_utils/fun.h"
#include "map_data/map_block_logic.h"
#include "map_data/map_view_data.h"
#include "map_data/view_area.h"
#include "map_view/i_sort_item.h"
#include "platform/engine/component_registry.h"

void MapSortingLayer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapSortingLayer, Platform::Engine::Behaviour>("MapSortingLayer",
                                                                  "Game.Map.MapSortingLayer");
}

void MapSortingLayer::SetMapObject(MapViewObjectHandle object) { mapObject = std::move(object); }

// The cast runs on every call, so an unbound, destroyed or unsuitable object reads as null here
// and in the getters built on it.
ISortingMapObject* MapSortingLayer::MapObject() const {
  return dynamic_cast<ISortingMapObject*>(mapObject.Get());
}

::MapBasicData* MapSortingLayer::BasicData() const {
  ISortingMapObject* object = MapObject();
  return object != nullptr ? object->MapBasicData() : nullptr;
}

::ViewArea* MapSortingLayer::MapArea() const {
  ISortingMapObject* object = MapObject();
  return object != nullptr ? object->ViewArea() : nullptr;
}

const MapBlockLogic* MapSortingLayer::ViewBlocks() const {
  ISortingMapObject* object = MapObject();
  ::MapViewData* viewData = object != nullptr ? object->MapViewData() : nullptr;
  if (viewData == nullptr || viewData->MapViewBlock2525 == nullptr) return nullptr;
  return &viewData->MapViewBlock2525->MapBlock2525;
}

// An item within one block needs no partition. Otherwise the corners may lie in any order: with lt
// at column 3, row 5 and rb at column 2, row 6, the loops visit rows 5 to 6 and columns 2 to 3,
// four blocks.
template <class F>
void MapSortingLayer::ForEachItemBlock(const ISortItem& sortItem, F&& fileBlock) const {
  const int32_t lt = sortItem.LTBlockIndex();
  const int32_t rb = sortItem.RBBlockIndex();
  if (lt == rb) {
    fileBlock(lt);
    return;
  }
  const MapBlockLogic* blocks = ViewBlocks();
  if (blocks == nullptr) {
    Fun::LogErr("MapSortingLayer: no 25 x 25 view blocks to file sort item " +
                std::to_string(sortItem.SortItemID()));
    return;
  }
  const int32_t ltCol = blocks->BlockCol(lt), rbCol = blocks->BlockCol(rb);
  const int32_t ltRow = blocks->BlockRow(lt), rbRow = blocks->BlockRow(rb);
  for (int32_t row = std::min(ltRow, rbRow); row <= std::max(ltRow, rbRow); ++row)
    for (int32_t col = std::min(ltCol, rbCol); col <= std::max(ltCol, rbCol); ++col)
      fileBlock(blocks->ToBlock(col, row));
}

void MapSortingLayer::AppendSortItem(const std::shared_ptr<ISortItem>& sortItem) {
  if (sortItem == nullptr) return;
  // Both values are read before locking, so no item method runs under mItemsLock.
  const int64_t id = sortItem->SortItemID();
  const int32_t cell = sortItem->GridIndex();
  {
    const std::lock_guard<std::mutex> lock(mItemsLock);
    auto found = allSortItems.find(id);
    // An item freed without being removed no longer holds its id.
    if (found != allSortItems.end() && !found->second.item.expired()) return;
    allSortItems[id] = RegisteredItem{sortItem, cell};
  }
  // The lock is released by now: std::mutex is not recursive, so an item that called GetSortItem
  // from the calls below would otherwise lock it twice.
  sortItem->SetSortingOrder(kRegisteredOrder);
  ForEachItemBlock(*sortItem, [&](int32_t block) { allSortItemInBlocks[block].insert(id); });

  ::ViewArea* area = MapArea();
  if (area == nullptr || !area->IsValid()) return;  // the next pass tells it
  if (area->IsInside(sortItem->GridCol(), sortItem->GridRow()))
    sortItem->EnterViewArea();
  else
    sortItem->OuterViewArea();
}

// The blocks are worked out anew, so the item's corner blocks must still be those it was filed
// under for its id to leave every one. Emptied sets stay in the map.
void MapSortingLayer::RemoveSortItem(ISortItem* sortItem) {
  if (sortItem == nullptr) return;
  const int64_t id = sortItem->SortItemID();
  ForEachItemBlock(*sortItem, [&](int32_t block) {
    auto found = allSortItemInBlocks.find(block);
    if (found != allSortItemInBlocks.end()) found->second.erase(id);
  });
  const std::lock_guard<std::mutex> lock(mItemsLock);
  allSortItems.erase(id);
}

// The weak pointer is turned into a shared one, so the item stays alive while the caller holds the
// result.
std::shared_ptr<ISortItem> MapSortingLayer::GetSortItem(int64_t sortItemId) const {
  const std::lock_guard<std::mutex> lock(mItemsLock);
  auto found = allSortItems.find(sortItemId);
  return found != allSortItems.end() ? found->second.item.lock() : nullptr;
}

void MapSortingLayer::TaskSyncMapArea(::ViewArea& area) {
  // An invalid area counts every item as outside, and IsInside is then not called.
  const bool valid = area.IsValid();
  std::vector<std::pair<int64_t, bool>> split;
  {
    const std::lock_guard<std::mutex> lock(mItemsLock);
    split.reserve(allSortItems.size());
    for (const auto& [id, registered] : allSortItems)
      split.emplace_back(id, valid && area.IsInside(registered.gridIndex));
  }
  // Queued after the lock is let go: main-thread registry calls never wait
  // behind the queueing.
  for (const auto& [id, inside] : split) (inside ? enterAreaItems : outerAreaItems).Enqueue(id);
}

void MapSortingLayer::ApplyViewArea(int64_t sortItemId, bool enter) {
  std::shared_ptr<ISortItem> item = GetSortItem(sortItemId);
  if (item == nullptr) return;
  const int32_t cell = item->GridIndex();
  {
    // The lock was let go after the lookup, so the entry is checked again and takes the cell only
    // if it still belongs to this item; the next TaskSyncMapArea reads it.
    const std::lock_guard<std::mutex> lock(mItemsLock);
    auto found = allSortItems.find(sortItemId);
    if (found != allSortItems.end() && found->second.item.lock() == item) found->second.gridIndex = cell;
  }
  if (enter)
    item->EnterViewArea();
  else
    item->OuterViewArea();
}

void MapSortingLayer::DoEnterMapAreaSortItems() {
  enterAreaItems.ProcessMessages([this](int64_t id) { ApplyViewArea(id, true); });
}

void MapSortingLayer::DoOutMapAreaSortItems() {
  outerAreaItems.ProcessMessages([this](int64_t id) { ApplyViewArea(id, false); });
}

void MapSortingLayer::OnSyncMapViewArea() {
  DoEnterMapAreaSortItems();
  DoOutMapAreaSortItems();
}

std::shared_ptr<MapSortingLayer::GridItems> MapSortingLayer::GetGridItems() {
  if (std::optional<std::shared_ptr<GridItems>> items = gridItemsPool.TryTake()) return std::move(*items);
  return std::make_shared<GridItems>();
}

void MapSortingLayer::PutGridItems(std::shared_ptr<GridItems> items) {
  if (items == nullptr || !gridItemsPool.Reserve(items)) return;
  // Clearing a vector keeps its capacity, so a reused list can be refilled to its former size
  // without allocating.
  items->clear();
  gridItemsPool.Commit(std::move(items));
}

// Entries whose item was freed without RemoveSortItem are still counted.
int32_t MapSortingLayer::SortItemCount() const {
  const std::lock_guard<std::mutex> lock(mItemsLock);
  return static_cast<int32_t>(allSortItems.size());
}

// The set belongs to the layer and changes with later appends and removals. Block sets are never
// taken out of the map, so the pointer holds as long as the layer does.
const std::set<int64_t>* MapSortingLayer::BlockSortItems(int32_t blockIndex) const {
  auto found = allSortItemInBlocks.find(blockIndex);
  return found != allSortItemInBlocks.end() ? &found->second : nullptr;
}

void MapSortingLayer::OnDestroy() { IsDestroy = true; }
