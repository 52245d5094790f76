/*
 * Turns camera moves into added and removed sprites through a change flag, a set of known blocks
 * and per-layer queues. OnSyncViewArea stores the area and raises isAreaChange; the frame task
 * calls UpdateFrame, which lowers the flag and starts DoSyncCellViews on MapCtrl. That routine
 * compares the visible blocks with syncBlocksIndex, queues the cells of the difference and drains
 * them into allUpNodes and allSortNodes. SetStageMapObject has to come first, since it supplies
 * the data, pools, up layers and frame task that the other methods use.
 */
#include "stage/stage_map_object_suface.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "game_utils/hash_set_int_pool.h"
#include "map/frame/frame_update_task.h"
#include "map/frame/map_ctrl.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_byte_reader.h"
#include "map_data/map_resource.h"
#include "map_data/map_view_data.h"
#include "map_view/cell_node.h"
#include "map_view/map_cell_node_pool.h"
#include "map_view/map_sort_object.h"
#include "map_view/map_sort_object_pool.h"
#include "map_view/map_suface_layer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "stage/scene_stage_map.h"
#include "stage/stage_map_obj_renderer.h"
#include "stage/stage_map_object.h"

using Platform::Engine::Handle;
using Platform::Engine::NextFrame;
using Platform::Engine::Transform;

StageMapObjectSuface::StageMapObjectSuface() = default;

// Takes the frame task off the list if it is still registered. The task's callback holds only a
// weak reference, so a late call finds no object to update.
StageMapObjectSuface::~StageMapObjectSuface() {
  OnOuterMap();
}

void StageMapObjectSuface::SetStageMapObject(StageMapObject* mapObject) {
  MapObject = Platform::Engine::HandleOf(mapObject);
  if (mapObject == nullptr) return;
  // Without a model both data pointers keep their former values, which are null on a first
  // binding; the methods that use them test for that.
  if (const std::shared_ptr<SceneStageMap> model = mapObject->StageMap()) {
    BasicData = model->SharedBasicData();
    ViewData = model->SharedViewData();
  }
  SufaceTrans = mapObject->GetTransform().Find(kSufaceLayerName);
  const StageMapObjRenderer* render = mapObject->ObjRender.Get();
  // The pools come before AddUpLayers because that call is handed the raw pool pointer.
  MapSufaceNodes::CreatePools(CellNodePool, SortObjPool, SufaceTrans,
                              render != nullptr ? render->MapBaseRendererMat : nullptr);
  allSufaceNodes.clear();
  allUpNodes.clear();
  MapSufaceNodes::AddUpLayers(allUpNodes, NodesSortingOrder, CellNodePool.get());
  // Indexing creates the queue of each up layer or empties an existing one, so cells queued for an
  // earlier view are dropped.
  for (const MapSufaceNodes::UpLayer& up : MapSufaceNodes::kUpLayers) {
    syncUpAppends[up.layer].clear();
    syncUpRemoves[up.layer].clear();
  }
  // The object must already be owned by a shared_ptr here, or the weak reference is empty and the
  // task does nothing. A strong capture would form a cycle, since this object owns the task that
  // owns the callback.
  const std::weak_ptr<StageMapObjectSuface> weak = weak_from_this();
  frameUpdateTask = CustomFrameUpdateTask::Create([weak](int32_t intervalMS) {
    if (const auto self = weak.lock()) self->UpdateFrame(intervalMS);
  });
}

// Reads the text between the first and second "_", or up to the end if there is no second.
// "hole_12_a" gives the piece "12" and depth 12, and so does "hole_12". An empty piece, as in
// "a__3", and a number too large for int32_t both end in the throw.
int32_t StageMapObjectSuface::HoleSufaceDepth(const AtlasValue& atlas) {
  const std::string_view name = atlas.name;
  const size_t first = name.find('_');
  if (first != std::string_view::npos) {
    const size_t end = name.find('_', first + 1);
    const std::string_view piece = name.substr(
        first + 1, end == std::string_view::npos ? std::string_view::npos : end - first - 1);
    int32_t depth = 0;
    const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), depth);
    // from_chars stops at the first character it can't use and still reports success, so the end
    // pointer is compared too; "12x" is refused by that.
    if (!piece.empty() && ec == std::errc{} && ptr == piece.data() + piece.size()) return depth;
  }
  throw MapDataError("StageMapObjectSuface: the hole-surface atlas entry \"" + atlas.name +
                     "\" has no integer depth after its first \"_\"");
}

// Without a view the factor is 0, which shrinks a node scaled by it to nothing. Only the x
// component of the setting is used, for all three axes.
float StageMapObjectSuface::UpItemScale() const {
  const StageMapObject* view = MapObject.Get();
  return view != nullptr ? view->ConfigParam().ScaleUpItem().x : 0.0f;
}

float StageMapObjectSuface::SortingObjScale() const {
  const StageMapObject* view = MapObject.Get();
  return view != nullptr ? view->ConfigParam().ScaleSortingObj().x : 0.0f;
}

StageMapObjectSuface::Routine StageMapObjectSuface::SetAllSufaceNodes() {
  if (ViewData == nullptr || BasicData == nullptr) co_return;
  // Lives in the coroutine's frame, so the object outlasts the suspended frames even if its other
  // owners let go.
  const std::shared_ptr<StageMapObjectSuface> keep = shared_from_this();
  // A copy: the frames between nodes must not see the table change.
  std::vector<std::pair<int32_t, uint32_t>> cells;
  for (const auto& [point, value] : ViewData->AllHoleSufaceCells) cells.emplace_back(point, value);
  for (const auto& [point, value] : cells) {
    int32_t turn = 0;
    const std::shared_ptr<AtlasValue> atlas =
        ViewData->allAtlasValue.GetAtlasValue(MapViewData::IsOverTurn(value, turn));
    // A cell without an atlas entry is skipped at once and costs no frame.
    if (atlas == nullptr) continue;
    const int32_t depth = HoleSufaceDepth(*atlas);
    // Looked up again for each cell, because the layer's transform can disappear during the frames
    // in between.
    Transform* parent = SufaceTrans.Get();
    const Handle<CellNode> handle = CellNode::Get(parent);
    if (CellNode* node = handle.Get()) {
      if (parent != nullptr) node->GetSceneObject().SetLayer(parent->GetSceneObject().GetLayer());
      node->gridIndex = point;
      node->SetSprite(MapResource::Instance().GetHoleSufaceSprite(*atlas), 0,
                      MapSufaceLayer::SortingOrder_Suface, 0);
      const int32_t col = BasicData->Col(point);
      const int32_t row = BasicData->Row(point);
      const Platform::Engine::Vector3 pos{BasicData->PosX(col, row, true),
                                          BasicData->PosY(col, row, true),
                                          static_cast<float>(depth)};
      node->pos = pos;
      // The atlas scale counts in ten-thousandths: a value of 8000 with an item scale of 1.5 gives
      // 1.2.
      const float scale = UpItemScale() * static_cast<float>(atlas->scale) / 10000.0f;
      node->GetTransform().SetPosition(pos);
      node->GetTransform().SetLocalScale({scale, scale, scale});
      allSufaceNodes.push_back(handle);
      node->Enable();
    }
    co_await NextFrame{};
  }
}

// Registers the task at most once, guarded by taskAdded. Without a MapCtrl or a task the flag
// stays false, so a later call can still register it.
void StageMapObjectSuface::OnEnterMap() {
  MapCtrl* ctrl = MapCtrl::Instance();
  if (ctrl == nullptr || frameUpdateTask == nullptr || taskAdded) return;
  ctrl->UpdateTask33().AppendTask(frameUpdateTask);
  taskAdded = true;
}

void StageMapObjectSuface::OnOuterMap() {
  if (!taskAdded) return;
  // Cleared even if MapCtrl is already gone, so that the next OnEnterMap registers the task again.
  taskAdded = false;
  if (MapCtrl* ctrl = MapCtrl::Instance()) ctrl->UpdateTask33().RemoveTask(frameUpdateTask);
}

void StageMapObjectSuface::OnSyncViewArea(const ViewArea& area, int32_t zoomLayer) {
  const StageMapObject* view = MapObject.Get();
  if (syncBlock || (view != nullptr && view->IsBackGround)) return;
  ViewArea copy = area;
  if (!copy.IsValid()) return;
  // Only the latest accepted area and zoom are kept; several calls between two frame ticks lead to
  // a single sync for the last one.
  selfZoomLayer = zoomLayer;
  selfArea.Copy(area);
  isAreaChange = true;
}

void StageMapObjectSuface::UpdateFrame(int32_t /*intervalMS*/) {
  // While this is set, OnSyncViewArea turns calls away, which keeps selfArea unchanged while the
  // routine is being started.
  syncBlock = true;
  if (selfArea.IsValid() && isAreaChange) {
    StartDoSyncViewCells();
    isAreaChange = false;
  }
  syncBlock = false;
}

void StageMapObjectSuface::StartDoSyncViewCells() {
  MapCtrl* ctrl = MapCtrl::Instance();
  if (ctrl == nullptr) return;
  ++syncCount;
  ctrl->StartRoutine(DoSyncCellViews(), kSyncRoutine);
}

// Needs a non-null ViewData, which DoSyncCellViews has checked through its block query. A block
// without data or a layer without cells adds nothing; within one block the cells are queued in
// ascending order, as the sets are sorted.
void StageMapObjectSuface::QueueBlockCells(int32_t blockIndex, bool append) {
  const std::shared_ptr<ViewBlockData> block = ViewData->GetViewBlockDataByBlockIndex(blockIndex);
  if (block == nullptr) return;
  if (const std::set<int32_t>* sorts = block->GetLayerViewPoints(MapViewData::ViewLayer_Sorting)) {
    std::deque<int32_t>& queue = append ? syncSortAppend : syncSortRemove;
    queue.insert(queue.end(), sorts->begin(), sorts->end());
  }
  for (const MapSufaceNodes::UpLayer& up : MapSufaceNodes::kUpLayers)
    if (const std::set<int32_t>* cells = block->GetLayerViewPoints(up.layer)) {
      std::deque<int32_t>& queue = append ? syncUpAppends[up.layer] : syncUpRemoves[up.layer];
      queue.insert(queue.end(), cells->begin(), cells->end());
    }
}

// Works out the block difference, updates syncBlocksIndex and finishes the removals before the
// first wait. With blocks 2, 3, 4 known and 3, 4, 5 visible, block 5 is queued for adding and
// block 2 for removal. An overlapping run therefore compares with an up-to-date set and treats no
// block as new twice.
StageMapObjectSuface::Routine StageMapObjectSuface::DoSyncCellViews() {
  const std::shared_ptr<StageMapObjectSuface> keep = shared_from_this();
  HashSetInt blocks =
      ViewData != nullptr
          ? ViewData->BlockRanges(selfArea.Col, selfArea.Row, selfArea.EndCol(), selfArea.EndRow())
          : nullptr;
  if (blocks == nullptr) {
    syncBlock = false;
    co_return;
  }
  // The set's own order is the hash's; work in index order instead.
  std::vector<int32_t> visible(blocks->begin(), blocks->end());
  // The binary_search below also depends on this order.
  std::sort(visible.begin(), visible.end());
  // The set goes back to its pool only after its members were copied; blocks must not be read
  // after this.
  HashSetIntPool::Instance().Put(std::move(blocks));

  SyncAppendBlocks.clear();
  SyncRemoveBlocks.clear();
  for (const int32_t block : visible)
    if (!syncBlocksIndex.contains(block)) SyncAppendBlocks.push_back(block);
  // Leaving blocks are collected first and erased in a later loop, because erasing here would
  // invalidate the iterator of the set being walked.
  for (const int32_t block : syncBlocksIndex)
    if (!std::binary_search(visible.begin(), visible.end(), block))
      SyncRemoveBlocks.push_back(block);

  while (!SyncAppendBlocks.empty()) {
    const int32_t block = SyncAppendBlocks.front();
    SyncAppendBlocks.pop_front();
    syncBlocksIndex.insert(block);
    QueueBlockCells(block, true);
  }
  while (!SyncRemoveBlocks.empty()) {
    const int32_t block = SyncRemoveBlocks.front();
    SyncRemoveBlocks.pop_front();
    syncBlocksIndex.erase(block);
    QueueBlockCells(block, false);
  }

  for (const MapSufaceNodes::UpLayer& up : MapSufaceNodes::kUpLayers) {
    std::deque<int32_t>& queue = syncUpRemoves[up.layer];
    // at() throws for a layer missing from allUpNodes, so the up layers must be set up before the
    // first sync.
    LayerCellNodes& nodes = allUpNodes.at(up.layer);
    while (!queue.empty()) {
      nodes.Remove(queue.front());
      queue.pop_front();
    }
  }
  while (!syncSortRemove.empty()) {
    RemoveSortNode(syncSortRemove.front());
    syncSortRemove.pop_front();
  }
  co_await NextFrame{};
  // A view gone meanwhile took the nodes' parent with it.
  if (!MapObject) co_return;

  for (const MapSufaceNodes::UpLayer& up : MapSufaceNodes::kUpLayers) {
    std::deque<int32_t>& queue = syncUpAppends[up.layer];
    while (!queue.empty()) {
      const int32_t point = queue.front();
      queue.pop_front();
      AppendUpNode(up.layer, point);
    }
    co_await NextFrame{};
    // The view can vanish during any wait, so the handle is tested again after each frame before
    // nodes are added.
    if (!MapObject) co_return;
  }

  while (!syncSortAppend.empty()) {
    const int32_t point = syncSortAppend.front();
    syncSortAppend.pop_front();
    AppendSortNode(point);
  }
  co_await NextFrame{};
  if (!MapObject) co_return;

  // Reads selfZoomLayer at this late point, so a zoom accepted while the queues were being drained
  // is the one applied.
  for (const MapSufaceNodes::UpLayer& up : MapSufaceNodes::kUpLayers)
    co_await allUpNodes.at(up.layer).OnCameraZoomLayer(selfZoomLayer);
  syncBlock = false;
}

void StageMapObjectSuface::AppendUpNode(int32_t layer, int32_t point) {
  const auto nodes = allUpNodes.find(layer);
  // An unknown layer returns before NodesSortingOrder[layer] is evaluated, which would otherwise
  // insert an order of 0 for it.
  if (nodes == allUpNodes.end() || ViewData == nullptr || BasicData == nullptr) return;
  MapSufaceNodes::AppendUpNode(nodes->second, CellNodePool.get(), SufaceTrans.Get(), *BasicData,
                               *ViewData, layer, point, NodesSortingOrder[layer], UpItemScale(),
                               selfZoomLayer);
}

void StageMapObjectSuface::AppendSortNode(int32_t point) {
  if (ViewData == nullptr || SortObjPool == nullptr) return;
  MapSufaceNodes::AppendSortNode(allSortNodes, *SortObjPool, BasicData, *ViewData, point,
                                 SortingObjScale(), selfZoomLayer);
}

void StageMapObjectSuface::RemoveSortNode(int32_t point) {
  if (SortObjPool != nullptr) MapSufaceNodes::RemoveSortNode(allSortNodes, *SortObjPool, point);
}
