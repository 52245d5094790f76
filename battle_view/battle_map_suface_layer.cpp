/*
 * Draws a battle map through two stages joined by locked queues. TaskEnterViewCell reads a cell
 * into one record on allEnterViewNodes; OnEnterView drains that queue, and SetCellView turns each
 * record into pooled nodes and a sorting object, stored by cell index. Cells that leave are queued
 * by the TaskOuter operations and go back to the pools in OnOuterView. A scene has to be bound
 * with SetMapObject before any read, because without one BasicData is null and the reads queue
 * nothing.
 */
#include "battle_view/battle_map_suface_layer.h"

#include <array>
#include <exception>
#include <future>
#include <optional>
#include <string>
#include <utility>

#include "battle_view/battle_map_cell_node.h"
#include "battle_view/battle_map_scene_object.h"
#include "battle_view/battle_map_sorting_obj.h"
#include "game_utils/loom.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_data/map_view_data.h"
#include "map_view/cell_node.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Vector3;

// The orders of the node layers, in kNodeLayers order (Up_1 on top).
constexpr std::array<int32_t, 5> kNodeOrders{
    BattleMapSufaceLayer::SortingOrder_Beach, BattleMapSufaceLayer::SortingOrder_Suface,
    BattleMapSufaceLayer::SortingOrder_Up_Top, BattleMapSufaceLayer::SortingOrder_Up_Middle,
    BattleMapSufaceLayer::SortingOrder_Up_Down};

}  // namespace

BattleMapSufaceLayer::BattleMapSufaceLayer() = default;
BattleMapSufaceLayer::~BattleMapSufaceLayer() = default;

void BattleMapSufaceLayer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BattleMapSufaceLayer, Platform::Engine::Behaviour>(
      "BattleMapSufaceLayer", "Game.Battle.BattleMapSufaceLayer");
  registry.RegisterOnce<BattleMapCellNode>();
  registry.RegisterOnce<BattleMapSortingObj>();
  CellNode::RegisterTemplate();
}

// ---- lifecycle ----

Handle<SpriteRenderer> BattleMapSufaceLayer::MakeBackdrop(const char* name, int32_t order,
                                                          float scale, const char* sprite) {
  Platform::Engine::SceneObject& self = GetSceneObject();
  const Handle<Platform::Engine::SceneObject> child =
      self.GetRuntime().CreateObject(name, &self.GetTransform());
  child->SetLayer(self.GetLayer());
  child->GetTransform().SetLocalScale({scale, scale, scale});
  const Handle<SpriteRenderer> renderer = child->AddComponent<SpriteRenderer>();
  renderer->SetSortingOrder(order);
  // The renderer takes the sprite by name. When the atlas has no such sprite the name is left
  // empty, and the backdrop object still exists, so SetMapObject can centre it as usual.
  const std::shared_ptr<Sprite> shown = MapResource::Instance().GetSprite(kBackAtlas, sprite);
  renderer->SetSprite(shown != nullptr ? shown->GetName() : std::string());
  return renderer;
}

void BattleMapSufaceLayer::Awake() {
  // The loader has to exist before the first node: BattleMapCellNode::Create below and the two
  // pool getters dereference it unchecked.
  assetLoader = std::make_unique<AssetLoader>();
  cellViewPool.Enqueue(std::make_unique<MapCellView>());
  // Primes the node pool with one reset node. If creation fails the pool just starts empty, and
  // GetCellNode tries again when a cell needs a node.
  if (const CellNodeHandle node = BattleMapCellNode::Create(*assetLoader, &GetTransform())) {
    node->GetSceneObject().SetLayer(GetSceneObject().GetLayer());
    node->ResetNode();
    cellNodePool.Enqueue(node);
  }
  beachRender = MakeBackdrop(kBeachName, SortingOrder_Beach, kBeachScale, kBeachSprite);
  seaRenderer = MakeBackdrop(kSeaName, SortingOrder_Sea, kSeaScale, kSeaSprite);
}

void BattleMapSufaceLayer::Start() {
  // From here on TaskCreateAllMap may hand its reads to a worker.
  IsStart = true;
}

void BattleMapSufaceLayer::OnDestroy() {
  IsDestroy = true;
  if (assetLoader != nullptr) assetLoader->Destroy();
}

SpriteRenderer* BattleMapSufaceLayer::BeachRenderer() const {
  return beachRender.Get();
}
SpriteRenderer* BattleMapSufaceLayer::SeaRenderer() const {
  return seaRenderer.Get();
}

// ---- scene ----

void BattleMapSufaceLayer::SetMapObject(BattleMapSceneObject* scene) {
  // Assigned before the null check, so passing null unbinds the scene just as Clear does; the
  // backdrops then stay where they were last centred.
  sceneObject = Platform::Engine::HandleOf(scene);
  if (scene == nullptr) return;
  for (const Handle<SpriteRenderer>& backdrop : {beachRender, seaRenderer})
    if (SpriteRenderer* renderer = backdrop.Get())
      renderer->GetTransform().SetLocalPosition({scene->CenterX, scene->CenterY, 0});
}

void BattleMapSufaceLayer::Clear() {
  // Nodes already drawn stay in place. Later reads find no map data and queue nothing, and the
  // scale getters fall back to (1, 1, 1).
  sceneObject = {};
}

// The task operations read the scene from a worker while the main thread
// waits for them (TaskCreateAllMap), so the handle is not changing then.
BattleMapSceneObject* BattleMapSufaceLayer::SceneObject() const {
  return sceneObject.Get();
}

// The pointer is borrowed from the scene, so the methods here fetch it anew for each operation and
// keep it in no field. Null covers both an unbound scene and a scene without map data.
const ::MapBasicData* BattleMapSufaceLayer::BasicData() const {
  const BattleMapSceneObject* scene = SceneObject();
  return scene != nullptr ? scene->BasicData().get() : nullptr;
}

const ::MapViewData* BattleMapSufaceLayer::ViewData() const {
  const BattleMapSceneObject* scene = SceneObject();
  return scene != nullptr ? scene->ViewData().get() : nullptr;
}

Vector3 BattleMapSufaceLayer::ScaleSuface() const {
  const BattleMapSceneObject* scene = SceneObject();
  return scene != nullptr ? scene->configParam.ScaleSuface() : Vector3{1, 1, 1};
}

Vector3 BattleMapSufaceLayer::ScaleUpItem() const {
  const BattleMapSceneObject* scene = SceneObject();
  return scene != nullptr ? scene->configParam.ScaleUpItem() : Vector3{1, 1, 1};
}

Vector3 BattleMapSufaceLayer::ScaleSortingObj() const {
  const BattleMapSceneObject* scene = SceneObject();
  return scene != nullptr ? scene->configParam.ScaleSortingObj() : Vector3{1, 1, 1};
}

// ---- whole map ----

void BattleMapSufaceLayer::TaskCreateAllMap(const std::function<void()>& callback) {
  // The reads go to a pool slot when one is free; with every slot taken
  // (verification runs) this thread reads rather than wait behind them.
  // Only the worker holds the promise, so a pool that drops the job unrun
  // breaks it and the reads run here.
  bool ran = false;
  if (IsStart) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // The job captures this as a plain pointer, which holds because the method blocks on the
    // future until the job has finished.
    const bool started = Loom::TryRunAsync([this, done] {
      try {
        TaskDoCreateAllMap();
        done->set_value();
      } catch (...) {
        // An exception in the reads travels through the future, and get() rethrows it on the
        // waiting thread. Unless it is a std::future_error, it leaves this method before
        // OnEnterView and the callback run.
        done->set_exception(std::current_exception());
      }
    });
    if (started) {
      try {
        finished.get();
        ran = true;
      } catch (const std::future_error&) {
      }
    }
  }
  if (!ran) TaskDoCreateAllMap();
  // Drawing waits until the reads are complete, and the callback comes last so that it finds the
  // tiles already made.
  OnEnterView();
  if (callback) callback();
}

void BattleMapSufaceLayer::TaskDoCreateAllMap() {
  const ::MapBasicData* basic = BasicData();
  if (basic == nullptr) return;
  // Goes row by row, although TaskEnterViewCell takes the column first. A map of 3 columns and 2
  // rows queues (0, 0), (1, 0), (2, 0), then (0, 1), (1, 1), (2, 1).
  for (int32_t row = 0; row < basic->MaxRows(); ++row)
    for (int32_t col = 0; col < basic->MaxCols(); ++col) TaskEnterViewCell(col, row);
}

void BattleMapSufaceLayer::EnterMap() {
  RenderAll(true);
}

void BattleMapSufaceLayer::OuterMap() {
  RenderAll(false);
}

void BattleMapSufaceLayer::RenderAll(bool enable) {
  // Works on snapshots of the node maps and switches only renderers, so nodes keep their map
  // entries, sprites and positions. The backdrops and pooled nodes are not touched. The flag is
  // not remembered: it reaches just the cells drawn at the time of the call.
  for (const int32_t viewLayer : kNodeLayers)
    for (const auto& [index, node] : NodesOf(viewLayer)->Snapshot())
      if (IsLiveNode(node))
        if (SpriteRenderer* renderer = node->spriteRenderer.Get()) renderer->SetEnabled(enable);
  for (const auto& [index, object] : allSortingObj.Snapshot())
    if (IsLiveObj(object)) object->RenderEnable(enable);
}

// ---- task operations ----

BattleMapSufaceLayer::CellViewPtr BattleMapSufaceLayer::TaskCellView(int32_t index,
                                                                     int32_t viewLayer,
                                                                     CellViewPtr cellView) {
  return ReadMapCellView(ViewData(), index, viewLayer, std::move(cellView),
                         [this] { return GetCellView(); });
}

void BattleMapSufaceLayer::TaskEnterViewCell(int32_t col, int32_t row) {
  const ::MapBasicData* basic = BasicData();
  if (basic == nullptr || !basic->IsInMap(col, row)) return;
  // One record is passed through the layers and collects a sprite from each that has one.
  // SizeSuface limits the ground layer to the middle cell of a 3 x 3 block: cell (4, 1) gets
  // ground because 4 % 3 and 1 % 3 are both 1, while (3, 1) does not.
  CellViewPtr record =
      ReadMapCellLayers(col, row, basic->ToIndex(col, row), SizeSuface,
                        [this](int32_t index, int32_t viewLayer, CellViewPtr cellView) {
                          return TaskCellView(index, viewLayer, std::move(cellView));
                        });
  // A null record means that no layer shows anything here. It must stay out of the queue, since
  // OnEnterView dereferences what it takes.
  if (record != nullptr) allEnterViewNodes.Enqueue(std::move(record));
}

void BattleMapSufaceLayer::TaskEnterViewCells(int32_t sCol, int32_t sRow, int32_t fCol,
                                              int32_t fRow) {
  const ::MapBasicData* basic = BasicData();
  if (basic == nullptr) return;
  // The rectangle may hang over the map's edge: with sCol = -1 and fCol = 2, column -1 is skipped
  // and columns 0 and 1 are read. A start at or beyond its end reads nothing.
  for (int32_t row = sRow; row < fRow; ++row)
    for (int32_t col = sCol; col < fCol; ++col)
      if (basic->IsInMap(col, row)) TaskEnterViewCell(col, row);
}

void BattleMapSufaceLayer::TaskOuterViewCell(int32_t col, int32_t row) {
  const ::MapBasicData* basic = BasicData();
  if (basic == nullptr || !basic->IsInMap(col, row)) return;
  // Only queues the cell; its objects are given back on the main thread in OnOuterView. The bounds
  // check comes first so that coordinates off the map are never turned into an index.
  QueueLeavingCell(basic->ToIndex(col, row));
}

void BattleMapSufaceLayer::TaskOuterViewCells(int32_t sCol, int32_t sRow, int32_t fCol,
                                              int32_t fRow) {
  for (int32_t row = sRow; row < fRow; ++row)
    for (int32_t col = sCol; col < fCol; ++col) TaskOuterViewCell(col, row);
}

void BattleMapSufaceLayer::TaskOuterAllCells() {
  QueueAllLeaving(nullptr);
}

int32_t BattleMapSufaceLayer::TaskDoSizeArea(ViewArea& mArea, ViewArea& tempArea) {
  TaskDiffViewAreas(mArea, tempArea);
  return 0;
}

// ---- main thread: drawing ----

void BattleMapSufaceLayer::OnSyncMapViewArea(MapViewObjectHandle /*mapObject*/) {
  // Leaving cells go first so that their nodes can serve the entering ones. It also matters for a
  // cell that left and came back: its sorting object stays listed until OnOuterView takes it, so
  // drawing first would skip the cell as occupied and then remove its object.
  OnOuterView();
  OnEnterView();
}

void BattleMapSufaceLayer::OnEnterView() {
  while (std::optional<CellViewPtr> record = allEnterViewNodes.TryDequeue()) {
    // The record is drawn before it is moved to the pool, because after the move it may be handed
    // out and refilled for another cell.
    SetCellView(**record);
    PutCellView(std::move(*record));
  }
}

// The two queues differ: the node queue carries handles ready for the pool, whereas the sorting
// queue carries cell indices that are looked up here. An index with no object listed any more is
// passed over.
void BattleMapSufaceLayer::OnOuterView() {
  while (std::optional<CellNodeHandle> node = allOuterViewNodes.TryDequeue()) PutCellNode(*node);
  while (std::optional<int32_t> index = allOuterViewSortingObjs.TryDequeue())
    if (std::optional<SortingObjHandle> object = TakeSortingObj(*index)) PutSortingObj(*object);
}

void BattleMapSufaceLayer::SetCellView(const MapCellView& cellView) {
  // kNodeLayers and kNodeOrders are parallel arrays, so an entry added or moved in one needs the
  // same change in the other. Position 0 pairs the beach with order 1, position 2 pairs Up_1 with
  // order 5. A cell with both gets two nodes under the same index, in separate maps.
  for (size_t i = 0; i < kNodeLayers.size(); ++i)
    if (cellView.Has(kNodeLayers[i]))
      SetNode(*NodesOf(kNodeLayers[i]), cellView.index, kNodeLayers[i], kNodeOrders[i], cellView);
  if (cellView.Has(MapViewData::ViewLayer_Sorting)) SetSortingObj(cellView);
}

void BattleMapSufaceLayer::SetNode(SufaceLockedCells<CellNodeHandle>& nodes, int32_t index,
                                   int32_t viewLayer, int32_t sortingOrder,
                                   const MapCellView& backData) {
  // A cell keeps the node it has, so a record queued twice is drawn once. New data for a drawn
  // cell therefore shows only after the cell has left the view.
  if (nodes.Contains(index)) return;
  const CellNodeHandle handle = GetCellNode();
  BattleMapCellNode* node = handle.Get();
  // Nothing is stored when no node could be made, which leaves the index free for a later record.
  if (node == nullptr) return;
  // Set on every use: OnCameraLayerChange moves nodes of the raised layers to another layer, and a
  // pooled node may serve any of the five layers next.
  node->GetSceneObject().SetLayer(GetSceneObject().GetLayer());
  // Relies on the caller having checked Has(viewLayer), as SetCellView does; the atlas pointer is
  // not tested here.
  const AtlasValue& entry = *backData.atlas[viewLayer];
  SetCellNode(viewLayer, *node, index, backData.spriteIndex[viewLayer],
              backData.spriteTurn[viewLayer], entry, entry.layer, sortingOrder);
  nodes.Set(index, handle);
}

void BattleMapSufaceLayer::SetCellNode(int32_t viewLayer, BattleMapCellNode& cellNode,
                                       int32_t index, uint32_t spriteIndex, int32_t spriteTurn,
                                       const AtlasValue& atlasValue, int32_t showLayer,
                                       int32_t order) {
  cellNode.spriteIndex = spriteIndex;
  cellNode.gridIndex = index;
  cellNode.SetSprite(MapCellLayerSprite(atlasValue, viewLayer, spriteIndex), showLayer, order, 0);
  Platform::Engine::Transform& trans = cellNode.GetTransform();
  // Only the ground uses ScaleSuface; the beach shares ScaleUpItem with the raised layers. The
  // same spriteTurn goes into the scale here and the position below, so the two have to change
  // together.
  trans.SetLocalScale(
      MapCellSpriteScale(viewLayer == MapViewData::ViewLayer_Suface ? ScaleSuface() : ScaleUpItem(),
                         atlasValue, spriteTurn));
  cellNode.pos = MapCellNodePos(BasicData(), index, atlasValue, spriteTurn);
  trans.SetLocalPosition(cellNode.pos);
  // Enabled last, once sprite, scale and position belong to the new cell and nothing of the node's
  // previous use is left.
  cellNode.Enable();
}

void BattleMapSufaceLayer::SetSortingObj(const MapCellView& cellView) {
  const int32_t index = cellView.index;
  // As with nodes, an occupied index is left alone, so a cell has at most one sorting object.
  if (allSortingObj.Contains(index)) return;
  const SortingObjHandle handle = GetSortingObj();
  BattleMapSortingObj* object = handle.Get();
  if (object == nullptr) return;
  object->GetSceneObject().SetLayer(GetSceneObject().GetLayer());
  object->Set(this, index, cellView.atlas[MapViewData::ViewLayer_Sorting],
              cellView.spriteTurn[MapViewData::ViewLayer_Sorting], 0);
  // This order equals that of Up_1, both 5, so the sorting order alone does not separate the two.
  object->SetSortingOrder(kSortingObjOrder);
  allSortingObj.Set(index, handle);
  // Used as a set, with the index as both key and value. It is written together with allSortingObj
  // so that the two list the same cell.
  inMapAreaSortingObjs.Set(index, index);
}

void BattleMapSufaceLayer::OnCameraLayerChange(int32_t cameraLayer) {
  ApplyCameraLayer(cameraLayer);
}

// ---- pools ----

BattleMapSufaceLayer::CellNodeHandle BattleMapSufaceLayer::GetCellNode() {
  // A pooled node may have been destroyed while it waited, so dead handles are dropped until a
  // live one turns up. Only an exhausted pool leads to a new node, and callers must still expect
  // an empty handle.
  while (std::optional<CellNodeHandle> node = cellNodePool.TryDequeue())
    if (IsLiveNode(*node)) return *node;
  return BattleMapCellNode::Create(*assetLoader, &GetTransform());
}

// Hand a node back once, after its map entry is gone: a handle queued twice would be given to two
// cells. Null or destroyed nodes are dropped, and the rest are reset before they become available.
void BattleMapSufaceLayer::PutCellNode(const CellNodeHandle& cellNode) {
  BattleMapCellNode* node = cellNode.Get();
  if (node == nullptr || node->IsDestroy) return;
  node->ResetNode();
  cellNodePool.Enqueue(cellNode);
}

BattleMapSufaceLayer::SortingObjHandle BattleMapSufaceLayer::GetSortingObj() {
  while (std::optional<SortingObjHandle> object = sortingObjPool.TryDequeue())
    if (IsLiveObj(*object)) return *object;
  return BattleMapSortingObj::Create(*assetLoader, &GetTransform());
}

// The same rule as for nodes holds: the object must already be out of allSortingObj, as
// TakeSortingObj leaves it in OnOuterView.
void BattleMapSufaceLayer::PutSortingObj(const SortingObjHandle& sortingObj) {
  BattleMapSortingObj* object = sortingObj.Get();
  if (object == nullptr || object->IsDestroy) return;
  object->ResetObj();
  sortingObjPool.Enqueue(sortingObj);
}
