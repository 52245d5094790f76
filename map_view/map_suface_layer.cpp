/*
 * Draws the cells of the map's surface from view data, with pooled nodes and sorting objects. Task
 * functions read cells into records or pick what must go, and pass both through locked queues;
 * main-thread functions drain those queues, take objects from the pools or return them, and list
 * what is shown by cell index. Area changes, home areas, moving units and the explore state follow
 * this same two-step path, sharing the lists of shown objects. The bound map object supplies basic
 * data, view data, scales and the camera layer, so a binding must come first. The free functions
 * at the top hold the reading and placing rules.
 */
#include "map_view/map_suface_layer.h"

#include <algorithm>
#include <array>
#include <exception>
#include <future>
#include <string>
#include <utility>

#include "game_utils/loom.h"
#include "map/frame/map_main.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_data/map_view_data.h"
#include "map_data/view_area.h"
#include "map_view/cell_node.h"
#include "map_view/i_suface_map_object.h"
#include "map_view/map_object_config_param.h"
#include "map_view/map_sorting_obj.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Vector3;

// The orders of the node layers, in kNodeLayers order (Up_1 on top).
constexpr std::array<int32_t, 5> kNodeOrders{
    MapSufaceLayer::SortingOrder_Beach, MapSufaceLayer::SortingOrder_Suface, MapSufaceLayer::SortingOrder_Up_Top,
    MapSufaceLayer::SortingOrder_Up_Middle, MapSufaceLayer::SortingOrder_Up_Down};

// A plain range test works because Up_1 to Up_3 are numbered 1 to 3 without a gap, while beach
// (6), ground (0) and sort sprites (4) fall outside.
bool SufaceIsUpLayer(int32_t viewLayer) {
  return viewLayer >= MapViewData::ViewLayer_Up_1 && viewLayer <= MapViewData::ViewLayer_Up_3;
}

}  // namespace

// ---- cell reading and placing (map_suface_cells.h) ----

bool MapCellView::IsEmpty() const noexcept {
  for (const auto& entry : atlas)
    if (entry != nullptr) return false;
  return true;
}

// Has and IsEmpty look at the atlas entries alone, so clearing those is what empties a record. It
// also gives up the record's share of each entry while it waits in the pool.
void MapCellView::Reset() {
  index = -1;
  spriteIndex.fill(0);
  spriteTurn.fill(0);
  for (auto& entry : atlas) entry = nullptr;
}

std::optional<MapCellSprite> ReadMapCellSprite(const MapViewData& view, int32_t index,
                                               int32_t viewLayer) {
  // The bound also protects ReadMapCellView, which indexes the record's arrays with the same
  // viewLayer once a sprite comes back.
  if (viewLayer < 0 || viewLayer >= MapCellView::kViewLayers) return std::nullopt;
  const uint32_t value = view.GetTiledValue(viewLayer, index);
  if (value == 0) return std::nullopt;
  MapCellSprite sprite;
  // The stored value carries both the id and the mirror kind. IsOverTurn returns the id and writes
  // the kind to sprite.turn, so the atlas lookup must use the id and not the raw value.
  sprite.id = MapViewData::IsOverTurn(value, sprite.turn);
  sprite.atlas = view.allAtlasValue.GetAtlasValue(sprite.id);
  if (sprite.atlas == nullptr) return std::nullopt;
  return sprite;
}

// The result points into atlasValue and is valid only as long as that entry lives and its area
// stays set.
const OccupyArea* TurnOccupyArea(const AtlasValue& atlasValue, int32_t spriteTurn) {
  const std::optional<OccupyArea>* area = spriteTurn == 0   ? &atlasValue.occupyArea
                                          : spriteTurn == 1 ? &atlasValue.turnOccupyArea
                                                            : nullptr;
  return area != nullptr && area->has_value() ? &**area : nullptr;
}

std::shared_ptr<Platform::Assets::Sprite> MapCellLayerSprite(const AtlasValue& atlasValue,
                                                             int32_t viewLayer,
                                                             uint32_t spriteIndex) {
  MapResource& resource = MapResource::Instance();
  // Ground sprites are numbered from 1 within their atlas: with firstID 101, id 101 gives 1 and id
  // 105 gives 5. The id is widened to signed 64 bits before the subtraction, so the unsigned type
  // does not take part in it.
  if (viewLayer == MapViewData::ViewLayer_Suface)
    return resource.GetSprite(
        atlasValue.name,
        static_cast<int32_t>(static_cast<int64_t>(spriteIndex) - atlasValue.firstID + 1));
  return resource.GetSprite(atlasValue.atlasName, atlasValue.name);
}

Platform::Engine::Vector3 MapCellSpriteScale(const Platform::Engine::Vector3& base, const AtlasValue& atlasValue, int32_t spriteTurn) {
  // The entry's scale counts in ten-thousandths. With scale 15000 the factor is 1.5, so a base of
  // (2, 2, 1) becomes (3, 3, 1.5), or (-3, 3, 1.5) for mirror kind 1.
  const float f = static_cast<float>(atlasValue.scale) / 10000.0f;
  return {base.x * f * (spriteTurn == 1 ? -1.0f : 1.0f), base.y * f, base.z * f};
}

Platform::Engine::Vector3 MapCellNodePos(const MapBasicData* basic, int32_t index, const AtlasValue& atlasValue,
                       int32_t spriteTurn) {
  if (basic == nullptr) return {0, 0, 0};
  const int32_t col = basic->Col(index);
  const int32_t row = basic->Row(index);
  // This test separates an entry that has no area, which is drawn at its own cell, from one that
  // has an area but none for this mirror kind, which ends at the origin below.
  if (!atlasValue.HasOccupyArea()) return {basic->PosX(col, row, true), basic->PosY(col, row, true), 0};
  const OccupyArea* area = TurnOccupyArea(atlasValue, spriteTurn);
  if (area == nullptr) return {0, 0, 0};
  const int32_t anchorCol = area->MaxOccupyCol(col);
  const int32_t anchorRow = area->MaxOccuptRow(row);
  return {basic->PosX(anchorCol, anchorRow, true), basic->PosY(anchorCol, anchorRow, true), 0};
}

Platform::Engine::Vector3 MapSortingObjPos(const MapBasicData& basic, int32_t col, int32_t row,
                         const AtlasValue& atlasValue, int32_t spriteTurn) {
  const OccupyArea* area = TurnOccupyArea(atlasValue, spriteTurn);
  if (area == nullptr) return {0, 0, 0};
  const int32_t anchorCol = area->MaxOccupyCol(col);
  const int32_t anchorRow = area->MaxOccuptRow(row);
  // The negative divisor turns a larger order value into a smaller z: 5000 gives -0.05 and 8000
  // gives -0.08. The depth uses the object's own cell, not the anchor cell.
  return {basic.PosX(anchorCol, anchorRow, true), basic.PosY(anchorCol, anchorRow, true),
          static_cast<float>(area->GetAtlasOrderZV(basic, col, row)) / -100000.0f};
}

// ---- the layer ----

void MapSufaceLayer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapSufaceLayer, Platform::Engine::Behaviour>("MapSufaceLayer",
                                                                "Game.Map.MapSufaceLayer");
}

void MapSufaceLayer::InstallSlot() {
  MapMainSlots::MakeSufaceLayer =
      [](Platform::Engine::SceneObject& layer) -> std::shared_ptr<IMapSufaceLayer> {
    // The component is owned through its own shared pointer, while the caller sees only the
    // IMapSufaceLayer side of it. A failed AddComponent gives the frame a null layer.
    const Handle<MapSufaceLayer> made = layer.AddComponent<MapSufaceLayer>();
    MapSufaceLayer* comp = made.Get();
    if (comp == nullptr) return nullptr;
    // The frame holds the component's memory; Current() tells a destroyed
    // layer apart.
    return std::shared_ptr<IMapSufaceLayer>(comp->shared_from_this(), comp);
  };
}

MapSufaceLayer* MapSufaceLayer::Current() {
  const MapMain* frame = MapMain::Instance();
  if (frame == nullptr) return nullptr;
  // The cast gives null both for an empty slot and for a layer of another class. IsDestroy is set
  // in OnDestroy and IsDestroyed() is the engine's own answer; either one rules the layer out,
  // though its memory is still held.
  auto* layer = dynamic_cast<MapSufaceLayer*>(frame->SufaceLayer().get());
  return layer != nullptr && !layer->IsDestroy && !layer->IsDestroyed() ? layer : nullptr;
}

void MapSufaceLayer::Awake() {
  Platform::Engine::SceneObject& self = GetSceneObject();
  const Handle<Platform::Engine::SceneObject> bg =
      self.GetRuntime().CreateObject(kBgName, &self.GetTransform());
  bg->SetLayer(self.GetLayer());
  bg->GetTransform().SetLocalScale({1, 1, 1});
  bgRenderer = bg->AddComponent<SpriteRenderer>();
  bgRenderer->SetSortingLayerName(kSortingLayer);
  bgRenderer->SetSortingOrder(0);
  // The background stays hidden until SetBGSprite has given it a sprite and switches it on.
  bg->SetActive(false);
}

void MapSufaceLayer::Start() { IsStart = true; }

void MapSufaceLayer::OnDestroy() { IsDestroy = true; }

SpriteRenderer* MapSufaceLayer::BgRenderer() const { return bgRenderer.Get(); }

// ---- binding ----

void MapSufaceLayer::SetMapObject(MapViewObjectHandle handle) {
  // An empty handle, or an object that is no ISufaceMapObject, casts to null. The call then
  // unbinds, and the handle is cleared along with the pointer so that the two agree.
  auto* object = dynamic_cast<ISufaceMapObject*>(handle.Get());
  std::lock_guard<std::mutex> lock(mMapObjectLock);
  if (object == mapObject && handle == mapObjectHandle) return;
  mapObject = object;
  mapObjectHandle = object != nullptr ? handle : MapViewObjectHandle{};
}

// The object is taken as given, without a cast or a look at the handle. With an empty handle,
// MapObject() hands back the bare pointer unchecked, so the caller must keep the object alive
// while it is bound.
void MapSufaceLayer::TaskBindMapObject(ISufaceMapObject* object, MapViewObjectHandle handle) {
  std::lock_guard<std::mutex> lock(mMapObjectLock);
  mapObject = object;
  mapObjectHandle = std::move(handle);
}

// Only the binding goes. Shown nodes, queued cells and pools stay as they are; TaskOuterAllCells
// followed by OnOuterView is what takes the shown cells away.
void MapSufaceLayer::Clear() {
  std::lock_guard<std::mutex> lock(mMapObjectLock);
  mapObject = nullptr;
  mapObjectHandle = {};
}

// Unlike MapObject(), this does not resolve the engine handle and so cannot tell that the object
// has gone. The lock covers reading the pointer, not the use the caller makes of it.
ISufaceMapObject* MapSufaceLayer::TaskMapObject() const {
  std::lock_guard<std::mutex> lock(mMapObjectLock);
  return mapObject;
}

ISufaceMapObject* MapSufaceLayer::MapObject() const {
  std::lock_guard<std::mutex> lock(mMapObjectLock);
  // A handle that went away unbinds; a bare pointer (bound by a task) is
  // its binder's to keep alive.
  if (mapObjectHandle.InstanceId() != 0 && mapObjectHandle.Get() == nullptr) return nullptr;
  return mapObject;
}

ISortingMapObject* MapSufaceLayer::SortingMapObject() { return MapObject(); }

::MapBasicData* MapSufaceLayer::BasicData() const {
  ISufaceMapObject* object = MapObject();
  return object != nullptr ? object->MapBasicData() : nullptr;
}

::MapViewData* MapSufaceLayer::ViewData() const {
  ISufaceMapObject* object = MapObject();
  return object != nullptr ? object->MapViewData() : nullptr;
}

// ---- task operations ----

MapSufaceLayer::CellViewPtr MapSufaceLayer::TaskCellView(int32_t index, int32_t viewLayer,
                                                         CellViewPtr cellView) {
  ISufaceMapObject* object = TaskMapObject();
  return ReadMapCellView(object != nullptr ? object->MapViewData() : nullptr, index, viewLayer,
                         std::move(cellView), [this] { return GetCellView(); });
}

void MapSufaceLayer::TaskEnterViewCell(int32_t col, int32_t row) {
  ISufaceMapObject* object = TaskMapObject();
  const ::MapBasicData* basic = object != nullptr ? object->MapBasicData() : nullptr;
  // Cells off the map are dropped here, before counting, so the rectangle functions can be called
  // with areas that reach over the map's edge.
  if (basic == nullptr || !basic->IsInMap(col, row)) return;
  // Relaxed order is enough for a plain tally; the records themselves are handed over under the
  // queue's lock.
  cellsEntered.fetch_add(1, std::memory_order_relaxed);
  CellViewPtr record = ReadMapCellLayers(
      col, row, basic->ToIndex(col, row), SizeSuface,
      [this](int32_t index, int32_t viewLayer, CellViewPtr cellView) {
        return TaskCellView(index, viewLayer, std::move(cellView));
      });
  // A cell without sprites has been counted as entered but queues nothing.
  if (record != nullptr) allEnterViewNodes.Enqueue(std::move(record));
}

// The end column and row are excluded: columns 2 to 5 and rows 0 to 2 visit columns 2, 3, 4 in
// rows 0 and 1, six cells. An empty or reversed range visits none.
void MapSufaceLayer::TaskEnterViewCells(int32_t sCol, int32_t sRow, int32_t fCol, int32_t fRow) {
  for (int32_t row = sRow; row < fRow; ++row)
    for (int32_t col = sCol; col < fCol; ++col) TaskEnterViewCell(col, row);
}

void MapSufaceLayer::TaskOuterViewCell(int32_t col, int32_t row) {
  ISufaceMapObject* object = TaskMapObject();
  const ::MapBasicData* basic = object != nullptr ? object->MapBasicData() : nullptr;
  if (basic == nullptr || !basic->IsInMap(col, row)) return;
  const int32_t index = basic->ToIndex(col, row);
  cellsLeft.fetch_add(1, std::memory_order_relaxed);
  // The cell's nodes leave the shown lists at once, but its sorting object stays listed until
  // RemoveSortingObj runs on the main thread.
  QueueLeavingCell(index);
}

void MapSufaceLayer::TaskOuterViewCells(int32_t sCol, int32_t sRow, int32_t fCol, int32_t fRow) {
  for (int32_t row = sRow; row < fRow; ++row)
    for (int32_t col = sCol; col < fCol; ++col) TaskOuterViewCell(col, row);
}

void MapSufaceLayer::TaskOuterAllCells() {
  std::vector<int32_t> cells;
  QueueAllLeaving(&cells);
  // A cell is listed once for each node and object it shows, so duplicates must go before
  // counting, and unique only drops neighbours. Cells 7, 3, 7 sort to 3, 7, 7 and count as 2.
  // Cells that show nothing are not counted here, unlike in TaskOuterViewCell.
  std::sort(cells.begin(), cells.end());
  cellsLeft.fetch_add(std::unique(cells.begin(), cells.end()) - cells.begin(),
                      std::memory_order_relaxed);
}

int32_t MapSufaceLayer::TaskDoSizeArea(ISufaceMapObject* object, ViewArea& mArea,
                                       ViewArea& tempArea) {
  // Binding comes before the comparison of the areas because the task functions for single cells
  // fetch the map object from the binding, and do nothing without one.
  TaskBindMapObject(object, object != nullptr ? object->ViewObject() : MapViewObjectHandle{});
  TaskDiffViewAreas(mArea, tempArea);
  return 0;
}

// ---- main thread: applying ----

void MapSufaceLayer::OnSyncMapViewArea(MapViewObjectHandle handle) {
  // An empty handle keeps the present binding and just applies what is queued.
  if (handle) SetMapObject(handle);
  // Leaving cells go first. A sorting object waiting to leave is still listed, so entering first
  // would make SetSortingObj skip that cell as already shown, and the removal would then leave it
  // bare. It also fills the pools with nodes that the entering cells can reuse.
  OnOuterView();
  OnEnterView();
}

void MapSufaceLayer::OnSyncMapViewArea(ISufaceMapObject* object) {
  if (object != nullptr) TaskBindMapObject(object, object->ViewObject());
  OnOuterView();
  OnEnterView();
}

// Nodes were already unlisted on the task side and only need pooling, whereas sorting objects
// arrive as cell indices and are unlisted here. An index queued twice does no harm, as the second
// removal finds nothing.
void MapSufaceLayer::OnOuterView() {
  while (std::optional<CellNodeHandle> node = allOuterViewNodes.TryDequeue()) PutCellNode(*node);
  while (std::optional<int32_t> index = allOuterViewSortingObjs.TryDequeue()) RemoveSortingObj(*index);
}

void MapSufaceLayer::OnEnterView() {
  ISufaceMapObject* object = MapObject();
  // The queue is drained even without a map object. Records are then not drawn but still go back
  // to the pool, so they do not pile up or appear later under another binding.
  while (std::optional<CellViewPtr> record = allEnterViewNodes.TryDequeue()) {
    if (object != nullptr) SetCellView(**record, *object);
    PutCellView(std::move(*record));
  }
}

void MapSufaceLayer::SetCellView(const MapCellView& cellView, ISufaceMapObject& object) {
  // The same i picks a layer and its order, so kNodeLayers and kNodeOrders must keep the same
  // sequence and length.
  for (size_t i = 0; i < kNodeLayers.size(); ++i)
    if (cellView.Has(kNodeLayers[i])) SetNode(kNodeLayers[i], cellView, kNodeOrders[i], object);
  if (cellView.Has(MapViewData::ViewLayer_Sorting)) SetSortingObj(cellView, object);
}

void MapSufaceLayer::SetNode(int32_t viewLayer, const MapCellView& cellView, int32_t order,
                             ISufaceMapObject& object) {
  // NodesOf returns null for anything but the five node layers, so viewLayer must come from
  // kNodeLayers. A live node already on the cell is kept as it is, while a dead handle is replaced
  // by Set below.
  SufaceLockedCells<CellNodeHandle>& nodes = *NodesOf(viewLayer);
  if (std::optional<CellNodeHandle> shown = nodes.Find(cellView.index); shown && IsLiveNode(*shown))
    return;
  const CellNodeHandle node = GetCellNode();
  if (CellNode* n = node.Get()) {
    SetCellNode(viewLayer, *n, cellView.index, cellView.spriteIndex[viewLayer],
                cellView.spriteTurn[viewLayer], *cellView.atlas[viewLayer], order, object);
    nodes.Set(cellView.index, node);
  }
}

void MapSufaceLayer::SetCellNode(int32_t viewLayer, CellNode& cellNode, int32_t index,
                                 uint32_t spriteIndex, int32_t spriteTurn,
                                 const AtlasValue& atlasValue, int32_t order,
                                 ISufaceMapObject& object) {
  const MapObjectConfigParam& config = object.ConfigParam();
  const int32_t cameraLayer = object.CameraLayer();
  cellNode.SetSpIndex(spriteIndex);
  cellNode.gridIndex = index;
  cellNode.SetSprite(MapCellLayerSprite(atlasValue, viewLayer, spriteIndex), atlasValue.layer, order,
                     cameraLayer);
  const Vector3 pos = MapCellNodePos(object.MapBasicData(), index, atlasValue, spriteTurn);
  cellNode.pos = pos;
  Platform::Engine::Transform& trans = cellNode.GetTransform();
  trans.SetLocalPosition(pos);
  // Only ground takes the surface scale; beach shares the item scale with the up layers.
  trans.SetLocalScale(MapCellSpriteScale(
      viewLayer == MapViewData::ViewLayer_Suface ? config.ScaleSuface() : config.ScaleUpItem(),
      atlasValue, spriteTurn));
  // The effect gets the position computed above, so it has to be bound after placing.
  if (SufaceIsUpLayer(viewLayer)) cellNode.BindEffect(atlasValue, pos, spriteTurn);
  // Entering nodes show whatever their show layer until the zoom layer is
  // applied again.
  cellNode.CameraLayerChange(cameraLayer);
  cellNode.Enable();
}

void MapSufaceLayer::SetSortingObj(const MapCellView& cellView, ISufaceMapObject& object) {
  const int32_t index = cellView.index;
  if (std::optional<SortingObjHandle> shown = allSortingObj.Find(index); shown && IsLiveObj(*shown))
    return;
  PlaceSortingObj(index, cellView.atlas[MapViewData::ViewLayer_Sorting],
                  cellView.spriteTurn[MapViewData::ViewLayer_Sorting], object.CameraLayer());
}

// Neither caller gets here while the cell has a live object. Listing overwrites the cell's entry,
// so an earlier object would stay in the scene with nothing here left to remove it.
MapSufaceLayer::SortingObjHandle MapSufaceLayer::PlaceSortingObj(
    int32_t index, const std::shared_ptr<AtlasValue>& atlasValue, int32_t spriteTurn,
    int32_t cameraLayer) {
  const SortingObjHandle made = GetSortingObj();
  MapSortingObj* object = made.Get();
  if (object == nullptr) return {};
  object->Set(this, index, atlasValue, spriteTurn, cameraLayer);
  object->SetSortingOrder(kSortingObjOrder);
  allSortingObj.Set(index, made);
  // The value just repeats the key; this map serves as the set of cells that TaskDoDynamicPoint
  // looks through. TakeSortingObj removes a cell from both lists, which keeps them in step.
  inMapAreaSortingObjs.Set(index, index);
  return made;
}

void MapSufaceLayer::RemoveSortingObj(int32_t index) {
  if (std::optional<SortingObjHandle> object = TakeSortingObj(index)) PutSortingObj(*object);
}

// ---- pools ----

MapSufaceLayer::CellNodeHandle MapSufaceLayer::GetCellNode() {
  // A destroyed pooled node is dropped.
  while (std::optional<CellNodeHandle> node = cellNodePool.TryDequeue())
    if (IsLiveNode(*node)) {
      ++tally.nodesReused;
      return *node;
    }
  ++tally.nodesMade;
  const CellNodeHandle made = CellNode::Create(&GetTransform());
  // Only a new node needs the scene layer set; pooled ones got it when they were made. Creation
  // can fail, in which case SetNode receives an empty handle and lists nothing.
  if (CellNode* node = made.Get()) node->GetSceneObject().SetLayer(GetSceneObject().GetLayer());
  return made;
}

void MapSufaceLayer::PutCellNode(const CellNodeHandle& cellNode) {
  CellNode* node = cellNode.Get();
  if (node == nullptr || node->IsDestroy) return;
  ++tally.nodesReleased;
  // The reset comes before queueing, so every node in the pool is already cleared when GetCellNode
  // hands it out.
  node->ResetNode();
  cellNodePool.Enqueue(cellNode);
}

MapSufaceLayer::SortingObjHandle MapSufaceLayer::GetSortingObj() {
  while (std::optional<SortingObjHandle> object = sortingObjPool.TryDequeue())
    if (IsLiveObj(*object)) {
      ++tally.sortingObjsReused;
      return *object;
    }
  ++tally.sortingObjsMade;
  return MapSortingObj::Create(GetTransform());
}

void MapSufaceLayer::PutSortingObj(const SortingObjHandle& sortingObj) {
  MapSortingObj* object = sortingObj.Get();
  if (object == nullptr || object->IsDestroy) return;
  ++tally.sortingObjsReleased;
  object->ResetObj();
  sortingObjPool.Enqueue(sortingObj);
}

// ---- background and zoom ----

void MapSufaceLayer::SetBGSprite(const std::shared_ptr<Sprite>& sprite, float x, float y,
                                 float scale) {
  SpriteRenderer* renderer = bgRenderer.Get();
  // Without a sprite the background keeps what it showed before; it is not hidden.
  if (sprite == nullptr || renderer == nullptr) return;
  renderer->SetSprite(sprite->GetName());
  Platform::Engine::Transform& trans = renderer->GetTransform();
  trans.SetLocalPosition({x, y, 0});
  trans.SetLocalScale({scale, scale, scale});
  // The map's base material is optional: if the frame, its renderer or the material is missing,
  // the renderer keeps the material it has.
  if (MapMain* frame = MapMain::Instance())
    if (IMapRenderer* mapRenderer = frame->BaseMapRenderer())
      if (std::shared_ptr<Platform::Engine::Material> material = mapRenderer->mapBaseRendererMat())
        renderer->SetSharedMaterial(std::move(material));
  renderer->GetSceneObject().SetActive(true);
}

void MapSufaceLayer::OnCameraLayerChange(int32_t cameraLayer) { ApplyCameraLayer(cameraLayer); }

// ---- home areas ----

void MapSufaceLayer::OnHomeAreaChanged(const std::vector<int32_t>& grids, bool used) {
  if (MapObject() == nullptr) return;
  // The worker reads the grids and the flag from these members. The guard below clears them on
  // every way out, including an exception from the wait.
  changeAreaGrids = grids;
  areaUsed = used;
  struct ClearArea {
    MapSufaceLayer& layer;
    ~ClearArea() {
      layer.changeAreaGrids.clear();
      layer.areaUsed = false;
    }
  } clear{*this};
  // Only the worker holds the promise, so a worker that drops the job
  // unrun breaks it instead of leaving this wait hanging.
  std::future<void> finished;
  bool started = false;
  {
    auto done = std::make_shared<std::promise<void>>();
    finished = done->get_future();
    started = Loom::TryRunAsync([this, done] {
      try {
        TaskDoHomeAreaChanged();
        done->set_value();
      } catch (...) {
        // An exception in the job travels through the future and is thrown again by get(). Only
        // std::future_error is caught there, so other errors leave this function before the
        // finishing step.
        done->set_exception(std::current_exception());
      }
    });
  }
  bool ran = false;
  if (started) {
    try {
      // The main thread blocks here, so it does not touch changeAreaGrids or areaUsed while the
      // worker reads them, and the queues are complete before they are drained.
      finished.get();
      ran = true;
    } catch (const std::future_error&) {  // dropped unrun: do it here
    }
  }
  // Reached when the worker refused the job or dropped it; the same work then runs on the calling
  // thread.
  if (!ran) TaskDoHomeAreaChanged();
  TaskDoHomeAreaChangedFinished();
}

int32_t MapSufaceLayer::TaskDoHomeAreaChanged() {
  // A used area loses its scenery, a freed one gets it back from the view data. For cells 12 and
  // 13 with an object on 12 only, used queues 12 for removal, while freed queues a record for each
  // cell that has a sort sprite.
  for (const int32_t cell : changeAreaGrids) {
    if (areaUsed) {
      if (allSortingObj.Contains(cell)) cleanHomeSortingObjs.Enqueue(cell);
    } else if (CellViewPtr record = TaskCellView(cell, MapViewData::ViewLayer_Sorting, nullptr)) {
      appendHomeSortingObjs.Enqueue(std::move(record));
    }
  }
  return 1;
}

void MapSufaceLayer::TaskDoHomeAreaChangedFinished() {
  while (std::optional<int32_t> cell = cleanHomeSortingObjs.TryDequeue()) RemoveSortingObj(*cell);
  ISufaceMapObject* object = MapObject();
  while (std::optional<CellViewPtr> record = appendHomeSortingObjs.TryDequeue()) {
    if (object != nullptr && (*record)->Has(MapViewData::ViewLayer_Sorting))
      SetSortingObj(**record, *object);
    PutCellView(std::move(*record));
  }
}

MapSufaceLayer::SortingObjHandle MapSufaceLayer::AppendHomeMapSortingObj(
    int32_t index, const std::shared_ptr<AtlasValue>& atlasValue) {
  // An empty handle means either that the cell already shows a live object or that none could be
  // made. The entry is placed unmirrored, with camera layer 0 when no map object is bound.
  if (std::optional<SortingObjHandle> shown = allSortingObj.Find(index); shown && IsLiveObj(*shown))
    return {};
  ISufaceMapObject* object = MapObject();
  return PlaceSortingObj(index, atlasValue, 0, object != nullptr ? object->CameraLayer() : 0);
}

// ---- moving units ----

void MapSufaceLayer::RegistDynamicUnit(int64_t unitId) {
  if (std::find(allDynamicUnit.begin(), allDynamicUnit.end(), unitId) == allDynamicUnit.end())
    allDynamicUnit.push_back(unitId);
}

void MapSufaceLayer::RemoveDynamicUnit(int64_t unitId) {
  // The id list is changed outside mDynamicLock, which guards only the unit points that
  // TaskDoDynamicPoint copies.
  std::erase(allDynamicUnit, unitId);
  std::lock_guard<std::mutex> lock(mDynamicLock);
  allDynamicUnitPoint.erase(unitId);
}

void MapSufaceLayer::SetDynamicUnitPoint(int64_t unitId, int32_t index) {
  std::lock_guard<std::mutex> lock(mDynamicLock);
  allDynamicUnitPoint.insert_or_assign(unitId, index);
}

int32_t MapSufaceLayer::TaskDoDynamicPoint() {
  std::vector<int32_t> cells;
  {
    // The points are copied so that the lock is not held during the area checks, and both passes
    // below judge by the same positions.
    std::lock_guard<std::mutex> lock(mDynamicLock);
    cells.reserve(allDynamicUnitPoint.size());
    for (const auto& [unit, cell] : allDynamicUnitPoint) cells.push_back(cell);
  }
  // Walking from the back lets an entry be erased without shifting those still to be visited:
  // after erasing index 2 of 4, indices 1 and 0 are unchanged.
  for (size_t i = onDynamicUnitPointSortingObjs.size(); i-- > 0;) {
    const int32_t cell = onDynamicUnitPointSortingObjs[i];
    const std::optional<SortingObjHandle> object = allSortingObj.Find(cell);
    if (!object || !IsLiveObj(*object) || (*object)->IsInViewArea(cells)) continue;
    onDynamicUnitPointSortingObjs.erase(onDynamicUnitPointSortingObjs.begin() +
                                        static_cast<std::ptrdiff_t>(i));
    outerDynamicAreaObjs.Enqueue(cell);
  }
  // Cells already marked are skipped, so an object is queued when a unit comes into its view area
  // and not again on each run while one stays there. A cell released by the first pass cannot come
  // back here, since the points are the same.
  for (const auto& [cell, same] : inMapAreaSortingObjs.Snapshot()) {
    if (std::find(onDynamicUnitPointSortingObjs.begin(), onDynamicUnitPointSortingObjs.end(), cell) !=
        onDynamicUnitPointSortingObjs.end())
      continue;
    const std::optional<SortingObjHandle> object = allSortingObj.Find(cell);
    if (!object || !IsLiveObj(*object) || !(*object)->IsInViewArea(cells)) continue;
    onDynamicUnitPointSortingObjs.push_back(cell);
    enterDynamicAreaObjs.Enqueue(cell);
  }
  return 1;
}

void MapSufaceLayer::TaskDoDynamicPointFinished() {
  const auto fade = [this](SufaceLockedQueue<int32_t>& queue, float alpha) {
    // Each cell is looked up again because its object may have left or been destroyed since it was
    // queued; such cells are skipped. Left objects return to full opacity, entered ones go to
    // kDynamicFadeAlpha.
    while (std::optional<int32_t> cell = queue.TryDequeue())
      if (std::optional<SortingObjHandle> object = allSortingObj.Find(*cell); object && IsLiveObj(*object))
        (*object)->DOFade(alpha, kDynamicFadeTime);
  };
  fade(outerDynamicAreaObjs, 1.0f);
  fade(enterDynamicAreaObjs, kDynamicFadeAlpha);
}

// ---- explore state ----

void MapSufaceLayer::TaskOuterExploreAreas(const std::vector<int32_t>& unexploreList) {
  // Going through the objects rather than the list queues a cell at most once per call, even if
  // unexploreList repeats it. Objects not in the explored state are left out.
  for (const auto& [cell, object] : allSortingObj.Snapshot())
    if (IsLiveObj(object) && object->IsEnterExploreArea() &&
        std::find(unexploreList.begin(), unexploreList.end(), cell) != unexploreList.end())
      allOuterExploreSortingObjs.Enqueue(cell);
}

void MapSufaceLayer::OnOuterExploreArea() {
  while (std::optional<int32_t> cell = allOuterExploreSortingObjs.TryDequeue())
    if (std::optional<SortingObjHandle> object = allSortingObj.Find(*cell); object && IsLiveObj(*object))
      (*object)->OutExploreArea();
}

void MapSufaceLayer::OnEnterExploreArea() {
  while (std::optional<int32_t> cell = allEnterExploreSortingObjs.TryDequeue())
    if (std::optional<SortingObjHandle> object = allSortingObj.Find(*cell); object && IsLiveObj(*object))
      (*object)->EnterExploreArea();
}

// ---- inspection ----

int32_t MapSufaceLayer::PendingCount() const {
  // Each count takes its own lock, so the sum is not one snapshot while tasks are running. Only
  // the view-area queues count; home area, moving unit and explore queues are left out.
  return allOuterViewNodes.Count() + allOuterViewSortingObjs.Count() + allEnterViewNodes.Count();
}
