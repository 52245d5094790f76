#pragma once

// StageMapObjectSuface: the stage view's sprites. The hole-surface layer
// gets one node per cell, made once at set-up (one a frame). The three up
// layers and the sort sprites are kept only for the visible 5 x 5-cell view
// blocks: when the camera's view area changes, the blocks that came into
// view are queued for adding and those that left for removal, and the
// sync routine works the queues over several frames in a fixed order:
// removals, up layer 1, 2, 3, sort sprites (a frame after each), then the
// zoom layer on every up layer.
//
// The frame task that starts syncs runs on the map frame's 33 ms list only
// between OnEnterMap and OnOuterMap. A sync routine may start while an
// earlier one still spreads its work; both drain the same queues, so each
// queued cell is handled once.
//
// A hole-surface cell's sprite id is its value's low 16 bits (a turned
// value still shows its sprite, unmirrored). Its depth is the second "_"
// piece of its atlas entry's name; a name without one, or one that is not
// an integer, makes SetAllSufaceNodes throw MapDataError.
//
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "map_data/view_area.h"
#include "map_view/layer_cell_nodes.h"
#include "map_view/map_suface_nodes.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class Transform;
}

class AtlasValue;
class CellNode;
class CustomFrameUpdateTask;
class MapBasicData;
class MapCellNodePool;
class MapSortObject;
class MapSortObjectPool;
class MapViewData;
class StageMapObject;

class StageMapObjectSuface : public std::enable_shared_from_this<StageMapObjectSuface> {
 public:
  using Routine = Platform::Engine::Routine;
  static constexpr const char* kSufaceLayerName = "SufaceLayer";
  static constexpr const char* kSyncRoutine = "DoSyncCellViews";

  StageMapObjectSuface();
  ~StageMapObjectSuface();
  StageMapObjectSuface(const StageMapObjectSuface&) = delete;
  StageMapObjectSuface& operator=(const StageMapObjectSuface&) = delete;

  // Binds the layer to its view: the model's data, the view's child
  // "SufaceLayer", the pools (once) with the renderer's base material, the
  // up layers and their orders, and the frame task.
  void SetStageMapObject(StageMapObject* mapObject);
  // Frame-stepped: one hole-surface node per frame, in the data's order.
  Routine SetAllSufaceNodes();
  void OnEnterMap();
  void OnOuterMap();
  // Takes the camera's view area unless a sync is being started, the view
  // is in the background or the area is invalid; every accepted call makes
  // a sync due, also for an unchanged area.
  void OnSyncViewArea(const ViewArea& area, int32_t zoomLayer);
  // The frame task: starts the due sync.
  void UpdateFrame(int32_t intervalMS);
  // DoSyncCellViews on the map driver (MapCtrl); nothing without one.
  void StartDoSyncViewCells();
  Routine DoSyncCellViews();
  void AppendUpNode(int32_t layer, int32_t point);
  void AppendSortNode(int32_t point);
  void RemoveSortNode(int32_t point);

  // Sync routines started so far.
  int32_t SyncCount() const noexcept { return syncCount; }
  bool IsTaskRunning() const noexcept { return taskAdded; }

  // The owning view, held weakly: a sync may outlive it by a frame.
  Platform::Engine::Handle<StageMapObject> MapObject;
  std::vector<Platform::Engine::Handle<CellNode>> allSufaceNodes;
  std::map<int32_t, LayerCellNodes> allUpNodes;
  MapSufaceNodes::SortNodes allSortNodes;
  std::map<int32_t, int32_t> NodesSortingOrder;
  Platform::Engine::Handle<Platform::Engine::Transform> SufaceTrans;
  std::shared_ptr<MapBasicData> BasicData;
  std::shared_ptr<MapViewData> ViewData;
  std::unique_ptr<MapCellNodePool> CellNodePool;
  std::unique_ptr<MapSortObjectPool> SortObjPool;
  std::shared_ptr<CustomFrameUpdateTask> frameUpdateTask;

  ViewArea selfArea;
  int32_t selfZoomLayer = 0;
  bool isAreaChange = false;
  bool syncBlock = false;
  std::set<int32_t> syncBlocksIndex;
  std::deque<int32_t> SyncAppendBlocks;
  std::deque<int32_t> SyncRemoveBlocks;
  std::map<int32_t, std::deque<int32_t>> syncUpAppends;
  std::map<int32_t, std::deque<int32_t>> syncUpRemoves;
  std::deque<int32_t> syncSortAppend;
  std::deque<int32_t> syncSortRemove;

  // The depth of a hole-surface entry: the second "_" piece of `name` as
  // an integer. Throws MapDataError otherwise.
  static int32_t HoleSufaceDepth(const AtlasValue& atlas);

 private:
  // Queues the cells of `blockIndex`'s layers 1 to 4 onto the add or the
  // remove queues.
  void QueueBlockCells(int32_t blockIndex, bool append);
  float UpItemScale() const;
  float SortingObjScale() const;

  int32_t syncCount = 0;
  bool taskAdded = false;
};
