#pragma once

// SortingLayer: the sorting layer of one map object, a plain object over
// the map object's child "SortingLayer". It forwards the depth-sorted
// map items (ISortItem) to that child's MapSortingLayer, keeps the child
// "Items" as the parent of item objects, and keeps a store of SortItemObj
// sprite items placed from the map's view data, filed by 3 x 3-cell block
// (MapBlock33) and cell: raised above the fog when their view rectangle
// is explored, faded to 0.7 while they cover a unit's view area.
//
// Spare SortItemObj items wait in one first-in-first-out cache shared by
// every sorting layer; destroyed ones are dropped when they come up.
//
// The map object must implement ISortingMapObject (its view and basic
// data, its settings' sort-sprite scale).
//
// Threading: main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "frame/ports/map_type_enum.h"
#include "map/explore_comp.h"
#include "map/frame/map_main_slots.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
class Transform;
}  // namespace Platform::Engine

class AtlasValue;
class BaseMap;
class GameBaseMap;
class ISortItem;
class ISortingMapObject;
class MapBasicData;
class MapSortingLayer;
class SortItemObj;

// The cells a unit's view covers.
class IUnitViewArea {
 public:
  virtual ~IUnitViewArea() = default;
  virtual int64_t UnitID() const = 0;
  virtual const std::vector<int32_t>& ViewAreaGrids() const = 0;
};

class SortingLayer {
 public:
  using SortItemHandle = Platform::Engine::Handle<SortItemObj>;
  using Vector3 = Platform::Engine::Vector3;

  // The ring around an explored cell.
  static constexpr int32_t Size = 1;
  static constexpr int32_t kRestOrder = 5;     // MapObject LAYER_SORT
  static constexpr int32_t kFogOrder = 320;    // MapObject LAYER_FOG
  static constexpr int32_t kUpFogOrder = 330;  // MapObject LAYER_UP_FOG
  static constexpr float kUnitViewAlpha = 0.7f;
  static constexpr float kUnitViewFadeTime = 0.2f;

  // Takes the MapSortingLayer of `transform`'s object (adding one) and
  // binds it to `mapObject`; takes the child "Items" (making it, on that
  // object's engine layer, when missing).
  // REQUIRES: RegisterSortingLayerComponents ran for the engine.
  SortingLayer(MapViewObjectHandle mapObject, Platform::Engine::Transform& transform);
  SortingLayer(MapViewObjectHandle mapObject, GameBaseMap* gameBaseMap,
               Platform::Engine::Transform& transform);
  SortingLayer(const SortingLayer&) = delete;
  SortingLayer& operator=(const SortingLayer&) = delete;

  // The controller's logic map; null without a controller.
  ::BaseMap* baseMap() const;
  Platform::Engine::Transform* Transform() const { return transform.Get(); }
  Platform::Engine::Transform* MapItemTransform() const { return itemTransform.Get(); }
  ::MapSortingLayer* MapSortingLayer() const { return mapSortingLayer.Get(); }
  // REQUIRES: `gameBaseMap` outlives this layer or is replaced first.
  void SetGameBaseMap(GameBaseMap* gameBaseMap);

  // ---- forwarded to MapSortingLayer ----
  void AppendSortItem(const std::shared_ptr<ISortItem>& sortItem);
  std::shared_ptr<ISortItem> GetSortItem(int64_t sortItemId) const;
  void RemoveSortItem(ISortItem* sortItem);

  void ChangeCameraLayer(int32_t /*cameraLayer*/) {}
  void Hide() {}
  static void ResetAllCaches() {}

  // Hands a home area change to the map frame's surface layer (when the
  // frame has one that implements ISortingSufaceLayer).
  void OnAreaChanged(const std::vector<int32_t>& grids, bool used);
  // With an explore component on the base map: whether any cell is
  // explored; otherwise true.
  bool CheckSortItemObjExplored(const std::vector<int32_t>& areaGrids) const;
  bool CheckSortItemInIgnoreArray(int32_t /*col*/, int32_t /*row*/, int32_t /*index*/,
                                  const AtlasValue& /*atlasValue*/) const {
    return false;
  }

  // ---- the SortItemObj store ----
  // The z of an item of depth value `zOrder`: only its thousands move it
  // back (the remainder is taken toward zero).
  static float SortItemZ(int32_t zOrder) noexcept {
    return static_cast<float>(zOrder % 1000 - zOrder) / 100000.0f;
  }
  // Places `itemObj` under this layer on cell `basicIndex`: sprite, engine
  // layer `layer`, cell, position (z from the thousands of the depth
  // value only), scale (mirrored in x for turn 1, in y for turn 2), name
  // "SortItemObj_<cell>"; stores it unless the cell has an item; fades it
  // when it covers a unit's view; registers it with MapSortingLayer.
  // Nothing before the controller's base map has basic data.
  void AppendSortingItem(SortItemObj* itemObj, int32_t col, int32_t row, int32_t basicIndex,
                         const std::shared_ptr<AtlasValue>& atlasValue, int32_t layer, int32_t turn);
  // The same without storing, mirroring, fading or registering, placed at
  // the position computed last.
  void SetSortingItem(SortItemObj* itemObj, int32_t col, int32_t row, int32_t basicIndex,
                      const std::shared_ptr<AtlasValue>& atlasValue, int32_t layer, int32_t turn);
  // Takes the cell's item out of the store, reset; empty when none.
  SortItemHandle RecoverSortItemObj(int32_t gridIndex);
  bool ContainSortItemObj(int32_t gridIndex) const;
  // A cached item (off the fog) or a new one under this layer.
  SortItemHandle GetSortItem();
  // Moves the queue's items into the shared cache.
  void ToCache(std::deque<SortItemHandle>& queue);
  // Resets and unregisters every stored item and caches it; forgets the
  // unit view cells and the faded items.
  void ClearAllSortItems();

  // ---- explore ----
  void ExploreItem(int32_t index, std::vector<int32_t>& listAreaGrids);
  void UnExploreItem(int32_t index);
  // Raises the stored items of the cell's block whose view rectangle
  // holds the cell (order kFogOrder).
  void ExploreItem(int32_t tempCol, int32_t tempRow, std::vector<int32_t>& listAreaGrids);
  // For the base map's map type: UnExplore unexplores, Explore explores
  // every cell.
  void OnExplore(MapTypeEnum mapType, const std::vector<int32_t>& grids, ExploreStateEnum stateEnum);
  // Explores the cell and the ring of Size around it.
  void OnExplore(int32_t basicCol, int32_t basicRow);

  // ---- unit view areas ----
  // Adds the area unless one of its unit is in.
  void AppendUnitViewArea(std::shared_ptr<IUnitViewArea> unitViewArea);
  void RemoveUnitViewArea(const std::shared_ptr<IUnitViewArea>& unitViewArea);
  // Works out which cells the unit views came to cover and which they
  // left; nothing without unit view areas.
  void UpdateUnitViewArea();
  // Fades back to 1.0 the faded items covering a removed cell; fades to
  // kUnitViewAlpha the stored items on the fog covering an appended cell
  // (in the cells' blocks and their neighbours).
  void SyncSortItemObjUnitViewAreaGrid(const std::vector<int32_t>& appendGrids,
                                       const std::vector<int32_t>& removeGrids);
  // Appends the block and its eight neighbours (not filtered to the map).
  void GetBlockGridOutsideGrids(int32_t blockIndex, std::vector<int32_t>& outsideList) const;

  // ---- inspection ----
  const std::vector<int32_t>& AllUnitViewGrids() const noexcept { return allUnitViewGrids; }
  const std::vector<int32_t>& AllOnFogSortItemsKey() const noexcept { return allOnFogSortItemsKey; }
  size_t FadeItemCount() const noexcept { return fadeItems.size(); }
  int32_t MaxBlockCols() const noexcept { return maxBlockCols; }
  static size_t CacheCount() noexcept { return caches.size(); }
  static void TEST_ClearCaches() { caches.clear(); }

 private:
  // The base map's grid model; null without one.
  ::MapBasicData* BasicData() const;
  ISortingMapObject* SortingMapObject() const;
  // Steps 1 to 3 of placing; false when there is no basic data.
  bool PlaceItem(SortItemObj& itemObj, int32_t col, int32_t row, int32_t basicIndex,
                 const std::shared_ptr<AtlasValue>& atlasValue, int32_t layer, int32_t turn);
  void ForgetFadeItem(const SortItemObj& itemObj);
  void RaiseOnFog(SortItemObj& itemObj);

  static inline std::deque<SortItemHandle> caches;

  Platform::Engine::Handle<Platform::Engine::Transform> transform;
  GameBaseMap* gameBaseMap = nullptr;
  MapViewObjectHandle mapObject;
  int32_t maxBlockCols = 0;
  Platform::Engine::Handle<Platform::Engine::Transform> itemTransform;
  Platform::Engine::Handle<::MapSortingLayer> mapSortingLayer;
  // MapBlock33 block -> cell -> item.
  std::map<int32_t, std::map<int32_t, SortItemHandle>> allSortItems;
  // Items ExploreItem(index, ...) and UnExploreItem look at.
  std::vector<std::weak_ptr<ISortItem>> allItems;
  Vector3 tempPos{0, 0, 0};
  std::vector<int32_t> allOnFogSortItemsKey;
  std::vector<std::shared_ptr<IUnitViewArea>> allUnitViewArea;
  std::vector<int32_t> allUnitViewGrids;
  std::vector<SortItemHandle> fadeItems;
  // Scratch of the unit view update, kept so a warm update allocates
  // nothing.
  std::vector<int32_t> mViewGrids, mAppendGrids, mRemoveGrids, mAround, mBlocks;
  std::unordered_set<int32_t> mSeen, mSeenBlocks;
};

// Fills the map frame's sorting-layer cache slot (MapMainSlots).
void InstallSortingLayerSlots();
// Registers MapSortingLayer, MapSortingObj and SortItemObj (those not
// registered yet).
void RegisterSortingLayerComponents(Platform::Engine::ComponentRegistry& registry);
