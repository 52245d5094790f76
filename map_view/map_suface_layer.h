#pragma once

// MapSufaceLayer: the one surface layer of the map scene. It draws the
// fixed scenery in front of the camera: beach cells, ground tiles (one a
// 3 x 3 square, on its middle cell), the three up layers as cell nodes,
// and the sort sprites as sorting objects (MapSortingObj). The map frame
// makes it on the object "SufaceLayer" (InstallSlot); every map object
// that syncs its view binds it to itself.
//
// The work is split so that the main thread never scans the map: the
// task operations (Task...) run on the render thread (or a pool worker),
// read the view data and decide which cells enter and leave; they touch
// no engine object and only move records, node handles and cell indexes
// into hand-over queues. The main thread applies the queues
// (OnSyncMapViewArea and the other appliers), in full each time.
//
// Orders in "MapSorting": beach 0, ground 1, Up_3 2, Up_2 3, Up_1 4,
// sorting objects 320 (5 once they leave the explored state).
//
// Threading: the shown-node maps, the sorting-object maps, the pools and
// the queues are locked, since one side writes what the other reads. The
// bound map object is kept under a lock as well. changeAreaGrids,
// areaUsed, allDynamicUnit and onDynamicUnitPointSortingObjs are plain:
// one home-area change and one moving-unit pass at a time.

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "map/frame/map_main_slots.h"
#include "map_view/i_map_suface_layer_tasks.h"
#include "map_view/map_suface_cells.h"
#include "map_view/map_sorting_layer.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Assets {
class Sprite;
}
namespace Platform::Engine {
class ComponentRegistry;
class SpriteRenderer;
}  // namespace Platform::Engine

class AtlasValue;
class CellNode;
class ISufaceMapObject;
class MapSortingObj;
class ViewArea;

class MapSufaceLayer final : public Platform::Engine::Behaviour,
                             public IMapSufaceLayer,
                             public IMapSufaceLayerTasks,
                             public ISortingSufaceLayer,
                             public SufaceCellStore<CellNode, MapSortingObj> {
 public:
  using Sprite = Platform::Assets::Sprite;

  static constexpr int32_t SortingOrder_Beach = 0;
  static constexpr int32_t SortingOrder_Suface = 1;
  static constexpr int32_t SortingOrder_Up_Down = 2;
  static constexpr int32_t SortingOrder_Up_Middle = 3;
  static constexpr int32_t SortingOrder_Up_Top = 4;
  static constexpr int32_t SizeSuface = 3;
  static constexpr int32_t kSortingObjOrder = 320;
  static constexpr int32_t kOuterExploreOrder = 5;
  static constexpr float kDynamicFadeTime = 0.4f;
  static constexpr float kDynamicFadeAlpha = 0.7f;
  static constexpr const char* kSortingLayer = "MapSorting";
  static constexpr const char* kBgName = "bg";

  // Registers the component as "MapSufaceLayer" ("Game.Map.MapSufaceLayer").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // Lets the map frame make the layer on its "SufaceLayer" object.
  static void InstallSlot();
  // The frame's layer; null without one or once it is gone.
  static MapSufaceLayer* Current();

  // ---- main thread ----
  // Binds the map object (it must implement ISufaceMapObject; anything
  // else unbinds); the same one changes nothing.
  void SetMapObject(MapViewObjectHandle mapObject) override;
  void Clear() override;
  void CreateWave() override {}
  ISufaceMapObject* MapObject() const;
  ::MapBasicData* BasicData() const;
  ::MapViewData* ViewData() const;
  ISortingMapObject* SortingMapObject() override;

  // Binds `mapObject`, then OnOuterView and OnEnterView.
  void OnSyncMapViewArea(ISufaceMapObject* mapObject);
  // Binds the map object behind `mapObject` (an empty one keeps the bound
  // one), then OnOuterView and OnEnterView.
  void OnSyncMapViewArea(MapViewObjectHandle mapObject) override;
  // Give the leaving nodes and sorting objects back to the pools.
  void OnOuterView();
  // Turns every entering record into nodes and a sorting object.
  void OnEnterView();
  // Shows `sprite` as the background at (x, y, 0), scale (scale, scale,
  // scale), with the map renderer's base material; null changes nothing.
  void SetBGSprite(const std::shared_ptr<Sprite>& sprite, float x, float y, float scale);
  // Re-applies the zoom layer to the up nodes and sorting objects (beach
  // and ground nodes are left alone).
  void OnCameraLayerChange(int32_t cameraLayer);
  // Removes (used) or restores the sort sprites of the cells; the worker
  // half runs on the thread pool while this waits. Nothing unbound.
  void OnHomeAreaChanged(const std::vector<int32_t>& grids, bool used) override;
  // One more sorting object on a home cell (turn 0, order 320); null when
  // the cell shows one.
  SortingObjHandle AppendHomeMapSortingObj(int32_t index, const std::shared_ptr<AtlasValue>& atlasValue);
  void TaskDoHomeAreaChangedFinished();
  void TaskDoDynamicPointFinished();
  void OnEnterExploreArea();
  void OnOuterExploreArea();
  // Registers a moving unit once; RemoveDynamicUnit forgets it and where
  // it stood.
  void RegistDynamicUnit(int64_t unitId);
  void RemoveDynamicUnit(int64_t unitId);
  // Any thread: where a registered unit stands now.
  void SetDynamicUnitPoint(int64_t unitId, int32_t index);

  // ---- pools (main thread) ----
  // A pooled node not destroyed, else a new one from the cell-node
  // template under this layer.
  CellNodeHandle GetCellNode();
  void PutCellNode(const CellNodeHandle& cellNode);
  SortingObjHandle GetSortingObj();
  void PutSortingObj(const SortingObjHandle& sortingObj);

  // ---- task operations (render thread or a pool worker; no engine object) ----
  // Binds the map object for the task operations; `handle` (its
  // component, empty when unknown) lets the main thread see it go.
  void TaskBindMapObject(ISufaceMapObject* mapObject, MapViewObjectHandle handle);
  void TaskEnterViewCell(int32_t col, int32_t row) override;
  // Columns sCol .. fCol - 1, rows sRow .. fRow - 1.
  void TaskEnterViewCells(int32_t sCol, int32_t sRow, int32_t fCol, int32_t fRow) override;
  void TaskOuterViewCell(int32_t col, int32_t row) override;
  void TaskOuterViewCells(int32_t sCol, int32_t sRow, int32_t fCol, int32_t fRow) override;
  void TaskOuterAllCells() override;
  // Adds the cell's sprite of one view layer to `cellView` (a pooled
  // record when null and there is a sprite); returns the record.
  CellViewPtr TaskCellView(int32_t index, int32_t viewLayer, CellViewPtr cellView);
  // Binds the map object and reads the change from `mArea` to `tempArea`;
  // returns 0.
  int32_t TaskDoSizeArea(ISufaceMapObject* mapObject, ViewArea& mArea, ViewArea& tempArea);
  int32_t TaskDoHomeAreaChanged();
  // Reads the sorting objects' view rectangles: run it while the main
  // thread leaves them alone (it waits, or it is the caller).
  int32_t TaskDoDynamicPoint();
  void TaskOuterExploreAreas(const std::vector<int32_t>& unexploreList);

  // ---- state ----
  bool IsStart = false;
  bool IsDestroy = false;

  // ---- inspection (nodes and sorting objects: SufaceCellStore) ----
  int32_t InMapAreaSortingObjCount() const { return inMapAreaSortingObjs.Count(); }
  int32_t CellNodePoolCount() const { return cellNodePool.Count(); }
  int32_t SortingObjPoolCount() const { return sortingObjPool.Count(); }
  int32_t CellViewPoolCount() const { return cellViewPool.Count(); }
  // Records and nodes waiting for the main thread.
  int32_t PendingCount() const;
  // What the layer has done since it was made. Main thread: nodes and
  // sorting objects made new, taken from the pools, and given back.
  struct Tally {
    int64_t nodesMade = 0, nodesReused = 0, nodesReleased = 0;
    int64_t sortingObjsMade = 0, sortingObjsReused = 0, sortingObjsReleased = 0;
  };
  const Tally& Counts() const noexcept { return tally; }
  // Any thread: map cells the task operations read entering, and cells
  // they found leaving (a cell once however many layers it showed).
  int64_t CellsEntered() const noexcept { return cellsEntered.load(std::memory_order_relaxed); }
  int64_t CellsLeft() const noexcept { return cellsLeft.load(std::memory_order_relaxed); }
  Platform::Engine::SpriteRenderer* BgRenderer() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetCellView(const MapCellView& cellView, ISufaceMapObject& mapObject);
  void SetNode(int32_t viewLayer, const MapCellView& cellView, int32_t order, ISufaceMapObject& mapObject);
  void SetCellNode(int32_t viewLayer, CellNode& cellNode, int32_t index, uint32_t spriteIndex,
                   int32_t spriteTurn, const AtlasValue& atlasValue, int32_t order,
                   ISufaceMapObject& mapObject);
  void SetSortingObj(const MapCellView& cellView, ISufaceMapObject& mapObject);
  SortingObjHandle PlaceSortingObj(int32_t index, const std::shared_ptr<AtlasValue>& atlasValue,
                                   int32_t spriteTurn, int32_t cameraLayer);
  void RemoveSortingObj(int32_t index);
  ISufaceMapObject* TaskMapObject() const;

  mutable std::mutex mMapObjectLock;  // guards mapObject and mapObjectHandle
  ISufaceMapObject* mapObject = nullptr;
  MapViewObjectHandle mapObjectHandle;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> bgRenderer;

  SufaceLockedQueue<int32_t> cleanHomeSortingObjs;
  SufaceLockedQueue<CellViewPtr> appendHomeSortingObjs;
  std::vector<int32_t> changeAreaGrids;
  bool areaUsed = false;
  std::vector<int64_t> allDynamicUnit;
  mutable std::mutex mDynamicLock;  // guards allDynamicUnitPoint
  std::map<int64_t, int32_t> allDynamicUnitPoint;
  std::vector<int32_t> onDynamicUnitPointSortingObjs;
  Tally tally;
  std::atomic<int64_t> cellsEntered{0}, cellsLeft{0};
  SufaceLockedQueue<int32_t> outerDynamicAreaObjs, enterDynamicAreaObjs;
  SufaceLockedQueue<int32_t> allEnterExploreSortingObjs, allOuterExploreSortingObjs;
};
