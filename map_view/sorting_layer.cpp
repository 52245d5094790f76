/*
 * Creates, places and reuses the map's sprite items, and changes their order and alpha as fog and
 * unit views change. An item comes from GetSortItem, is filed by AppendSortingItem under its block
 * and cell, and leaves through RecoverSortItemObj, which hands it to the caller, or
 * ClearAllSortItems, which caches it. Placing needs a controller whose map has its basic data.
 * UpdateUnitViewArea compares the units' current cells with allUnitViewGrids and passes on only
 * the differences, so that list must match the fades already started.
 */
#include "map_view/sorting_layer.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "map/base_map.h"
#include "map/frame/game_base_map.h"
#include "map/frame/map_main.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_view/i_sort_item.h"
#include "map_view/map_sorting_layer.h"
#include "map_view/map_sorting_obj.h"
#include "map_view/sort_item_obj.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

bool SortingLayerContains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

SortingLayer::SortingLayer(MapViewObjectHandle object, Platform::Engine::Transform& parent)
    : SortingLayer(std::move(object), nullptr, parent) {}

SortingLayer::SortingLayer(MapViewObjectHandle object, GameBaseMap* controller,
                           Platform::Engine::Transform& parent)
    : transform(Platform::Engine::HandleOf(&parent)), mapObject(std::move(object)) {
  Platform::Engine::SceneObject& owner = parent.GetSceneObject();
  // An existing component on the parent is reused, so building a second layer on the same parent
  // does not add another one.
  mapSortingLayer = owner.GetComponent<::MapSortingLayer>();
  if (!mapSortingLayer) mapSortingLayer = owner.AddComponent<::MapSortingLayer>();
  mapSortingLayer->SetMapObject(mapObject);
  // The "Items" child is likewise looked up first and created only when missing; a new one takes
  // its owner's engine layer.
  itemTransform = parent.Find("Items");
  if (!itemTransform) {
    const Platform::Engine::Handle<Platform::Engine::SceneObject> items =
        owner.GetRuntime().CreateObject("Items", &parent);
    items->SetLayer(owner.GetLayer());
    itemTransform = Platform::Engine::HandleOf(&items->GetTransform());
  }
  if (controller != nullptr) SetGameBaseMap(controller);
}

::BaseMap* SortingLayer::baseMap() const {
  return gameBaseMap != nullptr ? gameBaseMap->BaseMap() : nullptr;
}

void SortingLayer::SetGameBaseMap(GameBaseMap* controller) {
  gameBaseMap = controller;
  // The map may not have its data yet; maxBlockCols then keeps its value until PlaceItem reads it
  // again.
  if (::MapBasicData* basic = BasicData()) maxBlockCols = basic->MapBlock33.MapBlockCols;
}

::MapBasicData* SortingLayer::BasicData() const {
  ::BaseMap* map = baseMap();
  return map != nullptr ? map->GetMapBasicData().get() : nullptr;
}

ISortingMapObject* SortingLayer::SortingMapObject() const {
  // Null both when the object is gone and when it does not implement the interface; the callers
  // here fall back to their own map data and a scale of 1.
  return dynamic_cast<ISortingMapObject*>(mapObject.Get());
}

// ---- forwarding ----

void SortingLayer::AppendSortItem(const std::shared_ptr<ISortItem>& sortItem) {
  if (::MapSortingLayer* layer = mapSortingLayer.Get()) layer->AppendSortItem(sortItem);
}

std::shared_ptr<ISortItem> SortingLayer::GetSortItem(int64_t sortItemId) const {
  ::MapSortingLayer* layer = mapSortingLayer.Get();
  return layer != nullptr ? layer->GetSortItem(sortItemId) : nullptr;
}

void SortingLayer::RemoveSortItem(ISortItem* sortItem) {
  if (::MapSortingLayer* layer = mapSortingLayer.Get()) layer->RemoveSortItem(sortItem);
}

void SortingLayer::OnAreaChanged(const std::vector<int32_t>& grids, bool used) {
  MapMain* frame = MapMain::Instance();
  if (frame == nullptr) return;
  // The notice reaches the surface layer only if that layer implements the interface; otherwise it
  // is dropped.
  if (auto* layer = dynamic_cast<ISortingSufaceLayer*>(frame->SufaceLayer().get()))
    layer->OnHomeAreaChanged(grids, used);
}

bool SortingLayer::CheckSortItemObjExplored(const std::vector<int32_t>& areaGrids) const {
  ::BaseMap* map = baseMap();
  ExploreComp* explore = map != nullptr && map->HasExploreComp() ? map->GetExploreComp() : nullptr;
  // A map without an explore component counts as fully explored.
  return explore != nullptr ? explore->IsExplore(std::span<const int32_t>(areaGrids)) : true;
}

// ---- the SortItemObj store ----

bool SortingLayer::PlaceItem(SortItemObj& itemObj, int32_t col, int32_t row, int32_t basicIndex,
                             const std::shared_ptr<AtlasValue>& atlasValue, int32_t layer, int32_t turn) {
  // Nothing on the item is touched before this test, so a false result leaves it as it was.
  if (BasicData() == nullptr || !transform) return false;
  // Refreshed at each placement because GetBlockGridOutsideGrids steps between block rows by this
  // width.
  maxBlockCols = BasicData()->MapBlock33.MapBlockCols;
  itemObj.GetTransform().SetParent(transform.Get());
  // Without an entry the item keeps the sprite it has.
  if (atlasValue != nullptr)
    itemObj.SetSprite(MapResource::Instance().GetSprite(atlasValue->atlasName, atlasValue->name));
  itemObj.GetSceneObject().SetLayer(layer);
  ISortingMapObject* object = SortingMapObject();
  itemObj.SetGrid(object != nullptr ? object->MapViewData() : nullptr,
                  object != nullptr ? object->MapBasicData() : BasicData(),
                  [this](const std::vector<int32_t>& grids) { return CheckSortItemObjExplored(grids); },
                  col, row, basicIndex, atlasValue, turn);
  return true;
}

void SortingLayer::AppendSortingItem(SortItemObj* itemObj, int32_t col, int32_t row, int32_t basicIndex,
                                     const std::shared_ptr<AtlasValue>& atlasValue, int32_t layer,
                                     int32_t turn) {
  if (itemObj == nullptr || !PlaceItem(*itemObj, col, row, basicIndex, atlasValue, layer, turn)) return;
  ::MapBasicData& basic = *BasicData();
  // ZOrder is valid only after PlaceItem, whose SetGrid call works it out for this cell.
  tempPos = {basic.PosX(basicIndex, true), basic.PosY(basicIndex, true), SortItemZ(itemObj->ZOrder())};
  itemObj->SetPosition(tempPos);

  ISortingMapObject* object = SortingMapObject();
  const Vector3 v = object != nullptr ? object->ScaleSortingObj() : Vector3{1, 1, 1};
  // The entry's scale is in ten-thousandths. With an object scale of (1, 1, 1), scale 5000 and
  // turn 1 the result is (-0.5, 0.5, 0.5): turn 1 mirrors along x, turn 2 along y.
  const float b = atlasValue != nullptr ? static_cast<float>(atlasValue->scale) / 10000.0f : 1.0f;
  itemObj->GetTransform().SetLocalScale(
      {v.x * b * (turn == 1 ? -1.0f : 1.0f), v.y * b * (turn == 2 ? -1.0f : 1.0f), v.z * b});

  // Filed by the block of the item's own cell, however far its area reaches. Lookups must derive
  // the block the same way or they miss the item.
  std::map<int32_t, SortItemHandle>& block = allSortItems[basic.MapBlock33.MapPointToBlock(basicIndex)];
  const SortItemHandle handle = Platform::Engine::HandleOf(itemObj);
  block.try_emplace(basicIndex, handle);
  itemObj->GetSceneObject().SetName("SortItemObj_" + std::to_string(basicIndex));
  // Later view updates pass on only newly seen cells, so an item placed where units already look
  // has to be faded here.
  if (itemObj->IsInBlockArea(std::span<const int32_t>(allUnitViewGrids)))
    itemObj->OnFade(kUnitViewAlpha, kUnitViewFadeTime);
  // The pointer shares ownership with the component itself and merely points at its ISortItem
  // part; no second owner is created.
  AppendSortItem(std::shared_ptr<ISortItem>(itemObj->shared_from_this(), itemObj));
}

// Dresses an item without filing it: it enters neither allSortItems nor the sorting component, so
// RecoverSortItemObj and ContainSortItemObj do not find it.
void SortingLayer::SetSortingItem(SortItemObj* itemObj, int32_t col, int32_t row, int32_t basicIndex,
                                  const std::shared_ptr<AtlasValue>& atlasValue, int32_t layer, int32_t turn) {
  if (itemObj == nullptr || !PlaceItem(*itemObj, col, row, basicIndex, atlasValue, layer, turn)) return;
  itemObj->SetPosition(tempPos);
  ISortingMapObject* object = SortingMapObject();
  const Vector3 v = object != nullptr ? object->ScaleSortingObj() : Vector3{1, 1, 1};
  const float b = atlasValue != nullptr ? static_cast<float>(atlasValue->scale) / 10000.0f : 1.0f;
  itemObj->GetTransform().SetLocalScale({v.x * b, v.y * b, v.z * b});
  itemObj->GetSceneObject().SetName("SortItemObj_" + std::to_string(basicIndex));
}

SortingLayer::SortItemHandle SortingLayer::RecoverSortItemObj(int32_t gridIndex) {
  ::MapBasicData* basic = BasicData();
  if (basic == nullptr) return {};
  auto block = allSortItems.find(basic->MapBlock33.MapPointToBlock(gridIndex));
  if (block == allSortItems.end()) return {};
  auto cell = block->second.find(gridIndex);
  if (cell == block->second.end()) return {};
  // Copied before the erase, which destroys the stored handle. The caller receives it, and it is
  // not put into caches here.
  const SortItemHandle item = cell->second;
  block->second.erase(cell);
  if (SortItemObj* obj = item.Get()) {
    obj->reset();
    // The item may serve another cell next, so a fade-back meant for this one must not reach it.
    ForgetFadeItem(*obj);
  }
  return item;
}

bool SortingLayer::ContainSortItemObj(int32_t gridIndex) const {
  ::MapBasicData* basic = BasicData();
  if (basic == nullptr) return false;
  auto block = allSortItems.find(basic->MapBlock33.MapPointToBlock(gridIndex));
  return block != allSortItems.end() && block->second.contains(gridIndex);
}

SortingLayer::SortItemHandle SortingLayer::GetSortItem() {
  while (!caches.empty()) {
    SortItemHandle item = std::move(caches.front());
    caches.pop_front();
    // Cached items can die while they wait, so dead or destroyed ones are dropped until a usable
    // one turns up.
    if (SortItemObj* obj = item.Get(); obj != nullptr && !obj->IsDestroy) {
      obj->OnFog(false);
      return item;
    }
  }
  Platform::Engine::Transform* parent = transform.Get();
  if (parent == nullptr) return {};
  const Platform::Engine::Handle<Platform::Engine::SceneObject> object =
      parent->GetSceneObject().GetRuntime().CreateObject("SortItemObj", parent);
  // The renderer goes on first because SortItemObj::Awake looks it up.
  object->AddComponent<Platform::Engine::SpriteRenderer>();
  return object->AddComponent<SortItemObj>();
}

// Moves the handles over in order. GetSortItem takes from the front, so the item cached longest is
// reused first.
void SortingLayer::ToCache(std::deque<SortItemHandle>& queue) {
  while (!queue.empty()) {
    caches.push_back(std::move(queue.front()));
    queue.pop_front();
  }
}

void SortingLayer::ClearAllSortItems() {
  for (auto& [block, cells] : allSortItems) {
    for (auto& [cell, item] : cells) {
      if (SortItemObj* obj = item.Get()) {
        obj->reset();
        RemoveSortItem(obj);
      }
      // Handles to dead objects are cached too; GetSortItem filters them out.
      caches.push_back(item);
    }
  }
  allSortItems.clear();
  // With the view cells forgotten, the next UpdateUnitViewArea treats each cell in view as new and
  // fades the items placed since.
  allUnitViewGrids.clear();
  fadeItems.clear();
}

void SortingLayer::ForgetFadeItem(const SortItemObj& itemObj) {
  std::erase_if(fadeItems, [&](const SortItemHandle& faded) { return faded.Get() == &itemObj; });
}

// ---- explore ----

void SortingLayer::RaiseOnFog(SortItemObj& itemObj) {
  itemObj.OnFog(true);
  itemObj.SetSortingOrder(kFogOrder);
  // The key list holds each cell once, so a single erase by value is enough to take it out.
  if (!SortingLayerContains(allOnFogSortItemsKey, itemObj.GridIndex()))
    allOnFogSortItemsKey.push_back(itemObj.GridIndex());
}

void SortingLayer::ExploreItem(int32_t index, std::vector<int32_t>& /*listAreaGrids*/) {
  ::MapBasicData* basic = BasicData();
  // The index must name a cell of the map; -1 or TotalCells() is ignored.
  if (basic == nullptr || index < 0 || index >= basic->TotalCells()) return;
  for (const std::weak_ptr<ISortItem>& weak : allItems) {
    // Locking keeps the item alive through the callbacks below; expired entries are skipped.
    const std::shared_ptr<ISortItem> item = weak.lock();
    if (item == nullptr || !item->fogCheck() || item->OnFog() || !item->IsInViewArea(index)) continue;
    item->OnFog(true);
    item->OnExplore(true);
    // Has to come after OnFog, since SortItemObj::OnFog writes an order of its own that this one
    // replaces.
    item->SetSortingOrder(item->UpFog() ? kUpFogOrder : kFogOrder);
    if (auto* obj = dynamic_cast<SortItemObj*>(item.get());
        obj != nullptr && !SortingLayerContains(allOnFogSortItemsKey, obj->GridIndex()))
      allOnFogSortItemsKey.push_back(obj->GridIndex());
  }
}

void SortingLayer::UnExploreItem(int32_t index) {
  ::MapBasicData* basic = BasicData();
  if (basic == nullptr || index < 0 || index >= basic->TotalCells()) return;
  for (const std::weak_ptr<ISortItem>& weak : allItems) {
    const std::shared_ptr<ISortItem> item = weak.lock();
    // The mirror of ExploreItem: only items now on the fog react, and one cell within their view
    // area is enough.
    if (item == nullptr || !item->fogCheck() || !item->OnFog() || !item->IsInViewArea(index)) continue;
    item->OnFog(false);
    item->SetSortingOrder(kRestOrder);
    item->OnExplore(false);
    if (auto* obj = dynamic_cast<SortItemObj*>(item.get())) std::erase(allOnFogSortItemsKey, obj->GridIndex());
  }
}

void SortingLayer::ExploreItem(int32_t tempCol, int32_t tempRow, std::vector<int32_t>& /*listAreaGrids*/) {
  ::BaseMap* map = baseMap();
  ::MapBasicData* basic = BasicData();
  if (map == nullptr || basic == nullptr) return;
  if (tempCol < 0 || tempCol >= map->MaxCol() || tempRow < 0 || tempRow >= map->MaxRow()) return;
  const int32_t index = basic->ToIndex(tempCol, tempRow);
  // Looks only at stored items in the block of this cell, while the overload by index walks the
  // whole of allItems.
  auto block = allSortItems.find(basic->MapBlock33.MapPointToBlock(index));
  if (block == allSortItems.end()) return;
  for (auto& [cell, item] : block->second) {
    SortItemObj* obj = item.Get();
    if (obj != nullptr && !obj->OnFog() && obj->IsInViewArea(index)) RaiseOnFog(*obj);
  }
}

void SortingLayer::OnExplore(MapTypeEnum mapType, const std::vector<int32_t>& grids,
                             ExploreStateEnum stateEnum) {
  ::BaseMap* map = baseMap();
  // Notices for another map type are ignored, as are states other than the two handled below.
  if (map == nullptr || mapType != map->GetMapType()) return;
  if (stateEnum == ExploreStateEnum::UnExplore) {
    for (const int32_t grid : grids) UnExploreItem(grid);
  } else if (stateEnum == ExploreStateEnum::Explore) {
    std::vector<int32_t> listAreaGrids;
    for (const int32_t grid : grids) ExploreItem(grid, listAreaGrids);
  }
}

void SortingLayer::OnExplore(int32_t basicCol, int32_t basicRow) {
  ::BaseMap* map = baseMap();
  if (map == nullptr) return;
  std::vector<int32_t> listAreaGrids;
  ExploreItem(basicCol, basicRow, listAreaGrids);
  const MapBasicData::GridList* ring =
      MapBasicData::GetGridsOutside(Size, map->UseStaggered(), basicCol % 2 == 0);
  if (ring == nullptr) return;
  // Offsets near the border can leave the map; ExploreItem drops those cells.
  for (const Platform::Engine::Vector2Int& d : *ring) ExploreItem(basicCol + d.x, basicRow + d.y, listAreaGrids);
}

// ---- unit view areas ----

void SortingLayer::AppendUnitViewArea(std::shared_ptr<IUnitViewArea> unitViewArea) {
  if (unitViewArea == nullptr) return;
  const int64_t unitId = unitViewArea->UnitID();
  for (const std::shared_ptr<IUnitViewArea>& area : allUnitViewArea)
    if (area->UnitID() == unitId) return;
  allUnitViewArea.push_back(std::move(unitViewArea));
}

void SortingLayer::RemoveUnitViewArea(const std::shared_ptr<IUnitViewArea>& unitViewArea) {
  // Matches by pointer and not by unit id, so the caller must pass the very object it appended.
  auto found = std::find(allUnitViewArea.begin(), allUnitViewArea.end(), unitViewArea);
  if (found != allUnitViewArea.end()) allUnitViewArea.erase(found);
}

// Works out which cells came into view and which left it. With old cells {1, 2, 3} and current
// cells {2, 3, 4} it removes {1}, appends {4} and ends with {2, 3, 4}.
void SortingLayer::UpdateUnitViewArea() {
  if (allUnitViewArea.empty()) return;
  mViewGrids.clear();
  mSeen.clear();
  for (const std::shared_ptr<IUnitViewArea>& area : allUnitViewArea)
    for (const int32_t grid : area->ViewAreaGrids())
      if (mSeen.insert(grid).second) mViewGrids.push_back(grid);
  mRemoveGrids.clear();
  for (const int32_t grid : allUnitViewGrids)
    if (!mSeen.contains(grid)) mRemoveGrids.push_back(grid);
  // The set is reused: it held the current cells, and from here it holds the previous ones.
  mSeen.clear();
  mSeen.insert(allUnitViewGrids.begin(), allUnitViewGrids.end());
  mAppendGrids.clear();
  for (const int32_t grid : mViewGrids)
    if (!mSeen.contains(grid)) mAppendGrids.push_back(grid);
  // While the units' view stays the same, no item is visited and no fade restarts.
  if (mAppendGrids.empty() && mRemoveGrids.empty()) return;

  SyncSortItemObjUnitViewAreaGrid(mAppendGrids, mRemoveGrids);
  mSeen.clear();
  mSeen.insert(mRemoveGrids.begin(), mRemoveGrids.end());
  std::erase_if(allUnitViewGrids, [this](int32_t grid) { return mSeen.contains(grid); });
  allUnitViewGrids.insert(allUnitViewGrids.end(), mAppendGrids.begin(), mAppendGrids.end());
}

void SortingLayer::SyncSortItemObjUnitViewAreaGrid(const std::vector<int32_t>& appendGrids,
                                                   const std::vector<int32_t>& removeGrids) {
  // Removal runs before appending, so an item touched by both lists is faded back and then faded
  // out again; the later OnFade stops the earlier one.
  if (!removeGrids.empty()) {
    // Walks backwards because erasing moves the later entries down; those have been visited
    // already.
    for (size_t i = fadeItems.size(); i-- > 0;) {
      SortItemObj* obj = fadeItems[i].Get();
      if (obj == nullptr) {
        fadeItems.erase(fadeItems.begin() + static_cast<std::ptrdiff_t>(i));  // gone: nothing to fade back
      } else if (obj->IsInBlockArea(std::span<const int32_t>(removeGrids))) {
        obj->OnFade(1.0f, kUnitViewFadeTime);
        fadeItems.erase(fadeItems.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  ::MapBasicData* basic = BasicData();
  if (basic == nullptr || appendGrids.empty()) return;
  mAround.clear();
  // Items are filed under one cell but can cover several, so the neighbouring blocks are searched
  // as well.
  for (const int32_t grid : appendGrids) GetBlockGridOutsideGrids(basic->MapBlock33.MapPointToBlock(grid), mAround);
  mBlocks.clear();
  mSeenBlocks.clear();
  // Neighbouring cells yield largely the same blocks, and without this step their items would be
  // tested and their fades restarted repeatedly.
  for (const int32_t block : mAround)
    if (mSeenBlocks.insert(block).second) mBlocks.push_back(block);
  for (const int32_t block : mBlocks) {
    auto found = allSortItems.find(block);
    if (found == allSortItems.end()) continue;
    for (auto& [cell, item] : found->second) {
      SortItemObj* obj = item.Get();
      // Only items on the fog fade for units, and only if their occupied rectangle holds a newly
      // seen cell.
      if (obj == nullptr || !obj->OnFog() || !obj->IsInBlockArea(std::span<const int32_t>(appendGrids))) continue;
      // An item joins once, however many of its cells the units reach.
      if (std::find(fadeItems.begin(), fadeItems.end(), item) == fadeItems.end()) fadeItems.push_back(item);
      obj->OnFade(kUnitViewAlpha, kUnitViewFadeTime);
    }
  }
}

void SortingLayer::GetBlockGridOutsideGrids(int32_t blockIndex, std::vector<int32_t>& outsideList) const {
  const int32_t b = blockIndex, w = maxBlockCols;
  // The block and its eight neighbours: b = 10 and w = 4 give 10, 6, 14, 9, 11, 5, 7, 13, 15. At
  // the map's edge an index may be negative or wrap into another row. The caller tolerates both,
  // as unknown blocks are not found and each item is tested against the cells.
  outsideList.insert(outsideList.end(), {b, b - w, b + w, b - 1, b + 1, b - w - 1, b - w + 1, b + w - 1, b + w + 1});
}

// The slot takes a plain function pointer, so no layer object has to exist when this runs.
void InstallSortingLayerSlots() { MapMainSlots::ResetSortingLayerCaches = &SortingLayer::ResetAllCaches; }

// Each name is looked up first, so calling this again does not register a type twice.
void RegisterSortingLayerComponents(Platform::Engine::ComponentRegistry& registry) {
  if (registry.Find("MapSortingLayer") == nullptr) MapSortingLayer::RegisterType(registry);
  if (registry.Find("MapSortingObj") == nullptr) MapSortingObj::RegisterType(registry);
  if (registry.Find("SortItemObj") == nullptr) SortItemObj::RegisterType(registry);
}
