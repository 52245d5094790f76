/*
 * Shows the tiles around the view as CellNode sprites and places the sorted sprites of the same
 * cells through the map object's SortingLayer. Each view sync compares the current area with the
 * last one synced, and SyncArea turns the difference into strips of cells to release and to make.
 * Released nodes and items wait in recover queues, so the strips made in the same pass can take
 * them; the sync then moves what is left to the caches. SetMapObject has to come before the syncs,
 * which do nothing without a map object.
 */
#include "map_view/suface_layer.h"

#include <string>

#include "map/frame/map_main.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_data/map_view_data.h"
#include "map_view/cell_node.h"
#include "map_view/map_object_config_param.h"
#include "map_view/map_suface_layer.h"
#include "map_view/sort_item_obj.h"
#include "map_view/sorting_layer.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

}  // namespace

void SufaceLayer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<SufaceLayer, Platform::Engine::Behaviour>("SufaceLayer", "Game.Map.SufaceLayer");
}

// A root that is missing leaves its handle as it was. GetCellNode falls back to this object's own
// transform while sufaceTrans is empty.
void SufaceLayer::Load() {
  if (Platform::Engine::SceneObject* cache = MapMain::CacheRoot.Get())
    cacheTrans = Platform::Engine::HandleOf(&cache->GetTransform());
  if (MapSufaceLayer* layer = MapSufaceLayer::Current())
    sufaceTrans = Platform::Engine::HandleOf(&layer->GetTransform());
}

void SufaceLayer::TEST_Reset() {
  caches.clear();
  cacheTrans = {};
  sufaceTrans = {};
  isStart = false;
}

// Makes the child whose renderer SetBGSprite and ResetMapObject write to; both skip the background
// while bgRenderer is empty.
void SufaceLayer::Awake() {
  Platform::Engine::SceneObject& self = GetSceneObject();
  const Handle<Platform::Engine::SceneObject> bg =
      self.GetRuntime().CreateObject("bg", &self.GetTransform());
  bg->SetLayer(kBgLayer);
  bg->GetTransform().SetLocalScale({1, 1, 1});
  bgRenderer = bg->AddComponent<SpriteRenderer>();
  bgRenderer->SetSortingLayerName("Default");
  bgRenderer->SetSortingOrder(0);
}

void SufaceLayer::OnDestroy() { IsDestroy = true; }

SpriteRenderer* SufaceLayer::BgRenderer() const { return bgRenderer.Get(); }

// Both last areas are reset so that the next syncs do not work out strips against the area shown
// for the previous object.
void SufaceLayer::SetMapObject(ISufaceLayerMapObject* object) {
  mapObject = object;
  isStart = true;
  lastBackArea.Reset();
  lastSortingArea.Reset();
}

// A second call returns at once. Clearing mapObject first is fine here because ResetAllGridNode
// works on the node maps alone.
void SufaceLayer::ResetMapObject() {
  if (mapObject == nullptr) return;
  mapObject = nullptr;
  ResetAllGridNode();
  if (SpriteRenderer* bg = bgRenderer.Get()) bg->SetSprite(std::string());
}

// With no renderer or no sprite the current background stays as it is, position and scale
// included.
void SufaceLayer::SetBGSprite(const std::shared_ptr<Sprite>& sprite, float x, float y, float scale) {
  SpriteRenderer* bg = bgRenderer.Get();
  if (bg == nullptr || sprite == nullptr) return;
  bg->SetSprite(sprite->GetName());
  bg->GetTransform().SetLocalPosition({x, y, 0});
  bg->GetTransform().SetLocalScale({scale, scale, scale});
}

// Only nodes of the three up layers are told; ground and beach nodes do not follow the camera
// layer. Nodes destroyed from outside can still be in the maps, hence the check on each one.
void SufaceLayer::OnCameraLayerChange(int32_t cameraLayer) {
  for (NodeMap* nodes : {&up1Nodes, &up2Nodes, &up3Nodes})
    for (auto& [index, node] : *nodes)
      if (MapSufaceLayer::IsLiveNode(node)) node->CameraLayerChange(cameraLayer);
}

// ---- nodes ----

SufaceLayer::NodeMap* SufaceLayer::NodesOf(int32_t viewLayer) {
  // Null for any other layer, ViewLayer_Sorting among them, whose items are stored by
  // SortingLayer. NodeAt and NodeCount turn that null into an empty handle and 0.
  switch (viewLayer) {
    case MapViewData::ViewLayer_Suface: return &sufaceNodes;
    case MapViewData::ViewLayer_Up_1: return &up1Nodes;
    case MapViewData::ViewLayer_Up_2: return &up2Nodes;
    case MapViewData::ViewLayer_Up_3: return &up3Nodes;
    case MapViewData::ViewLayer_Beach: return &beachNodes;
    default: return nullptr;
  }
}

// Has to cover the same layers as NodesOf: RecoverBackGrid dereferences both results without a
// null check.
std::deque<SufaceLayer::CellNodeHandle>* SufaceLayer::RecoverOf(int32_t viewLayer) {
  switch (viewLayer) {
    case MapViewData::ViewLayer_Suface: return &recoverSufaceGrids;
    case MapViewData::ViewLayer_Up_1: return &recoverUp1Grids;
    case MapViewData::ViewLayer_Up_2: return &recoverUp2Grids;
    case MapViewData::ViewLayer_Up_3: return &recoverUp3Grids;
    case MapViewData::ViewLayer_Beach: return &recoverBeachGrids;
    default: return nullptr;
  }
}

// The const_cast only lets NodesOf be reused; nothing is changed. The handle may belong to a node
// destroyed since it was stored, so test it before use.
SufaceLayer::CellNodeHandle SufaceLayer::NodeAt(int32_t viewLayer, int32_t index) const {
  const NodeMap* nodes = const_cast<SufaceLayer*>(this)->NodesOf(viewLayer);
  if (nodes == nullptr) return {};
  auto it = nodes->find(index);
  return it != nodes->end() ? it->second : CellNodeHandle{};
}

int32_t SufaceLayer::NodeCount(int32_t viewLayer) const {
  const NodeMap* nodes = const_cast<SufaceLayer*>(this)->NodesOf(viewLayer);
  return nodes != nullptr ? static_cast<int32_t>(nodes->size()) : 0;
}

// Takes the oldest cached node that is still live and drops dead ones on the way, creating a node
// only when the cache runs out.
SufaceLayer::CellNodeHandle SufaceLayer::GetCellNode() {
  while (!caches.empty()) {
    CellNodeHandle node = caches.front();
    caches.pop_front();
    if (MapSufaceLayer::IsLiveNode(node)) return node;
  }
  Transform* parent = sufaceTrans.Get() != nullptr ? sufaceTrans.Get() : &GetTransform();
  return CellNode::Create(parent);
}

// The caller must also take the node out of its node map; otherwise GetCellNode could hand it to a
// second cell while the first still refers to it.
void SufaceLayer::RecoverCellNode(const CellNodeHandle& node) {
  CellNode* n = node.Get();
  if (n == nullptr || n->IsDestroy) return;
  n->ResetNode();
  n->GetSceneObject().SetName("cellNode");
  caches.push_back(node);
}

// Nodes go straight to the cache here, not through the recover queues, since no strip is about to
// be made from them.
void SufaceLayer::ResetAllGridNode() {
  for (NodeMap* nodes : {&sufaceNodes, &up1Nodes, &up2Nodes, &up3Nodes}) {
    for (auto& [index, node] : *nodes) RecoverCellNode(node);
    nodes->clear();
  }
}

void SufaceLayer::Clear() { ResetAllGridNode(); }

// Also refreshes a cell that already has nodes, so calling it twice for one cell is harmless.
// Cells outside the map are skipped, which lets a view area reach past the map's edge.
void SufaceLayer::CreateGridBack(int32_t col, int32_t row) {
  const ::MapBasicData* basic = mapObject != nullptr ? mapObject->MapBasicData() : nullptr;
  if (basic == nullptr || mapObject->MapViewData() == nullptr || !basic->IsInMap(col, row)) return;
  const int32_t index = basic->ToIndex(col, row);
  SyncGridNode(MapViewData::ViewLayer_Beach, index, beachNodes, recoverBeachGrids, SortingOrder_Beach,
               "beach_");
  // One ground sprite serves a whole block of SizeSuface by SizeSuface cells and sits on the cell
  // whose column and row both leave remainder 1. RecoverBackGrid uses the same test, and the two
  // must stay in step.
  if (col % SizeSuface == 1 && row % SizeSuface == 1)
    SyncGridNode(MapViewData::ViewLayer_Suface, index, sufaceNodes, recoverSufaceGrids,
                 SortingOrder_Suface, "suface_");
  // The three up layers share the prefix "up_", so nodes of one cell can have equal names; the
  // node map tells them apart, not the name.
  SyncGridNode(MapViewData::ViewLayer_Up_1, index, up1Nodes, recoverUp1Grids, SortingOrder_Up_Top, "up_");
  SyncGridNode(MapViewData::ViewLayer_Up_2, index, up2Nodes, recoverUp2Grids, SortingOrder_Up_Middle,
               "up_");
  SyncGridNode(MapViewData::ViewLayer_Up_3, index, up3Nodes, recoverUp3Grids, SortingOrder_Up_Down, "up_");
}

// Brings one layer's node on one cell in line with its tile value, where 0 means no tile: makes a
// missing node, releases one no longer wanted, or updates the sprite. The caller must have checked
// mapObject and its view data, which are used here unchecked.
void SufaceLayer::SyncGridNode(int32_t viewLayer, int32_t index, NodeMap& nodes,
                               std::deque<CellNodeHandle>& recover, int32_t order, const char* prefix) {
  const uint32_t value = mapObject->MapViewData()->GetTiledValue(viewLayer, index);
  auto it = nodes.find(index);
  if (it != nodes.end() && !MapSufaceLayer::IsLiveNode(it->second)) {
    nodes.erase(it);  // went with its parent
    it = nodes.end();
  }
  if (it == nodes.end()) {
    if (value == 0) return;
    CellNodeHandle node;
    // Nodes released earlier in this pass are used up before the cache is asked, and dead ones are
    // discarded.
    while (!recover.empty() && !node) {
      if (MapSufaceLayer::IsLiveNode(recover.front())) node = recover.front();
      recover.pop_front();
    }
    if (!node) node = GetCellNode();
    CellNode* n = node.Get();
    if (n == nullptr) return;
    // Stored before the sprite is set, so a tile value without an atlas entry still keeps its
    // node, left blank by SetNodeSprite.
    nodes[index] = node;
    n->GetSceneObject().SetName(prefix + std::to_string(index));
    SetNodeSprite(viewLayer, *n, index, value, order, true);
    return;
  }
  CellNode& node = *it->second.Get();
  if (value == 0) {
    node.ResetNode();
    // The handle is queued before the erase, which invalidates the iterator it is read through.
    recover.push_back(it->second);
    nodes.erase(it);
    return;
  }
  // An unmirrored ground sprite that did not change.
  if (viewLayer == MapViewData::ViewLayer_Suface && node.spriteIndex == value) return;
  // The false matters to beach nodes only: it selects their scale, and the other layers ignore it.
  SetNodeSprite(viewLayer, node, index, value, order, false);
}

// Splits the tile value into an atlas id and a turn, then sets position, sprite and scale.
// Everything is set anew because the node may come from another cell or layer.
void SufaceLayer::SetNodeSprite(int32_t viewLayer, CellNode& node, int32_t index, uint32_t value,
                                int32_t order, bool fresh) {
  int32_t turn = 0;
  const uint32_t id = MapViewData::IsOverTurn(value, turn);
  const std::shared_ptr<AtlasValue> entry = mapObject->MapViewData()->allAtlasValue.GetAtlasValue(id);
  if (entry == nullptr) {
    // Drops the remembered id, so the unchanged-sprite shortcut in SyncGridNode is not taken on
    // the strength of an earlier sprite.
    if (viewLayer == MapViewData::ViewLayer_Suface) node.SetSpIndex(0);
    node.ClearSprite();
    return;
  }
  const ::MapBasicData& basic = *mapObject->MapBasicData();
  Transform& trans = node.GetTransform();
  // Only x and y follow the cell; z keeps the value the node already has.
  trans.SetLocalPosition({basic.PosX(index, true), basic.PosY(index, true), trans.GetLocalPosition().z});
  node.GetSceneObject().SetLayer(MapMain::Layer());
  node.gridIndex = index;
  node.SetSpIndex(id);
  const MapObjectConfigParam& config = mapObject->ConfigParam();
  MapResource& resource = MapResource::Instance();
  // Position of the sprite within its atlas, counted from 1: id 105 with firstID 101 gives 105 -
  // 101 + 1 = 5. Widening to 64 bits first keeps the unsigned id from affecting the subtraction.
  const int32_t number = static_cast<int32_t>(static_cast<int64_t>(id) - entry->firstID + 1);
  // The entry's scale is in ten-thousandths, so 7500 gives 0.75. Ground sprites do not use it and
  // take the configured scale as it is.
  const float f = static_cast<float>(entry->scale) / 10000.0f;
  Vector3 scale;
  if (viewLayer == MapViewData::ViewLayer_Beach) {
    node.SetSprite(resource.GetSprite(entry->atlasName, number), 0, SortingOrder_Beach);
    // Kept: a beach node takes the ground scale when made, the up-item
    // scale when set again.
    const Vector3 base = fresh ? config.ScaleSuface() : config.ScaleUpItem();
    scale = {base.x * f, base.y * f, base.z * f};
  } else if (viewLayer == MapViewData::ViewLayer_Suface) {
    node.SetSprite(resource.GetSprite(id, entry), 0, SortingOrder_Suface);
    scale = config.ScaleSuface();
  } else {
    node.SetSprite(resource.GetSprite(entry->atlasName, entry->name), entry->layer, order);
    const Vector3 base = config.ScaleUpItem();
    scale = {base.x * f, base.y * f, base.z * f};
  }
  // Mirroring is a negative scale: turn 1 makes x 0.75 into -0.75, and turn 2 does the same to y.
  // As the scale was just computed from the configuration, setting a node again does not flip it
  // back.
  if (turn == 1) scale.x = -scale.x;
  if (turn == 2) scale.y = -scale.y;
  trans.SetLocalScale(scale);
}

// Parks the cell's ground and up nodes in their layers' recover queues, from which CreateGridBack
// can take them in the same pass. Beach nodes are not in the list and stay where they are.
void SufaceLayer::RecoverBackGrid(int32_t col, int32_t row) {
  const ::MapBasicData* basic = mapObject != nullptr ? mapObject->MapBasicData() : nullptr;
  if (basic == nullptr || !basic->IsInMap(col, row)) return;
  const int32_t index = basic->ToIndex(col, row);
  const bool middle = col % SizeSuface == 1 && row % SizeSuface == 1;
  for (const int32_t viewLayer : {MapViewData::ViewLayer_Suface, MapViewData::ViewLayer_Up_1,
                                  MapViewData::ViewLayer_Up_2, MapViewData::ViewLayer_Up_3}) {
    if (viewLayer == MapViewData::ViewLayer_Suface && !middle) continue;
    NodeMap& nodes = *NodesOf(viewLayer);
    auto it = nodes.find(index);
    if (it == nodes.end()) continue;
    if (CellNode* node = it->second.Get(); node != nullptr && !node->IsDestroy) {
      node->ResetNode();
      node->GetSceneObject().SetName("cellNode");
      RecoverOf(viewLayer)->push_back(it->second);
    }
    // Runs for a destroyed node too, so its stale entry goes although nothing is queued.
    nodes.erase(it);
  }
}

void SufaceLayer::RecoverBackGrids() {
  // The beach recover queue stays with its layer.
  for (auto* queue : {&recoverSufaceGrids, &recoverUp1Grids, &recoverUp2Grids, &recoverUp3Grids}) {
    // These nodes were reset when they were queued, so they skip RecoverCellNode.
    for (const CellNodeHandle& node : *queue)
      if (MapSufaceLayer::IsLiveNode(node)) caches.push_back(node);
    queue->clear();
  }
}

// The final column and row are exclusive, so callers with an inclusive end pass it plus 1. A strip
// whose start is not below its end does nothing.
void SufaceLayer::CreateCellsBack(int32_t startCol, int32_t startRow, int32_t finalCol, int32_t finalRow) {
  for (int32_t row = startRow; row < finalRow; ++row)
    for (int32_t col = startCol; col < finalCol; ++col) CreateGridBack(col, row);
}

void SufaceLayer::RecoverBackCells(int32_t startCol, int32_t startRow, int32_t finalCol, int32_t finalRow) {
  for (int32_t row = startRow; row < finalRow; ++row)
    for (int32_t col = startCol; col < finalCol; ++col) RecoverBackGrid(col, row);
}

// ---- sort items ----

void SufaceLayer::CreateGridSortItem(int32_t col, int32_t row, bool ignoreCameraLayer) {
  ::SortingLayer* sorting = mapObject != nullptr ? mapObject->SortingLayer() : nullptr;
  const ::MapBasicData* basic = mapObject != nullptr ? mapObject->MapBasicData() : nullptr;
  const ::MapViewData* view = mapObject != nullptr ? mapObject->MapViewData() : nullptr;
  if (sorting == nullptr || basic == nullptr || view == nullptr || !basic->IsInMap(col, row)) return;
  const int32_t index = basic->ToIndex(col, row);
  // Cells can be visited twice when strips overlap; an item already there is left untouched.
  if (sorting->ContainSortItemObj(index)) return;
  const uint32_t value = view->GetTiledValue(MapViewData::ViewLayer_Sorting, index);
  if (value == 0) return;
  int32_t turn = 0;
  const uint32_t id = MapViewData::IsOverTurn(value, turn);
  const std::shared_ptr<AtlasValue> entry = view->allAtlasValue.GetAtlasValue(id);
  if (entry == nullptr) return;
  // An entry below the camera layer is still placed, but on the invisible engine layer: with
  // camera layer 2, an entry of layer 1 is hidden and one of layer 2 is shown. ignoreCameraLayer
  // skips this test.
  const int32_t layer = !ignoreCameraLayer && entry->layer < mapObject->CameraLayer()
                            ? MapMain::NoVisibleLayer
                            : MapMain::Layer();
  SortItemHandle item;
  while (!recoverSortItems.empty() && !item) {
    item = recoverSortItems.front();
    recoverSortItems.pop_front();
  }
  // Reached with an empty item only after the local queue has run out, so the shared cache is the
  // second choice.
  if (!item) item = sorting->GetSortItem();
  if (SortItemObj* obj = item.Get()) sorting->AppendSortingItem(obj, col, row, index, entry, layer, turn);
}

void SufaceLayer::RecoverSortGrid(int32_t col, int32_t row) {
  ::SortingLayer* sorting = mapObject != nullptr ? mapObject->SortingLayer() : nullptr;
  const ::MapBasicData* basic = mapObject != nullptr ? mapObject->MapBasicData() : nullptr;
  if (sorting == nullptr || basic == nullptr || !basic->IsInMap(col, row)) return;
  // A cell without an item gives an empty handle, which is not queued.
  if (SortItemHandle item = sorting->RecoverSortItemObj(basic->ToIndex(col, row)))
    recoverSortItems.push_back(item);
}

// Gives the unused items to the cache shared by all sorting layers. Without a sorting layer they
// stay queued here.
void SufaceLayer::RecoverCells() {
  if (::SortingLayer* sorting = mapObject != nullptr ? mapObject->SortingLayer() : nullptr)
    sorting->ToCache(recoverSortItems);
}

void SufaceLayer::CreateCellSortItem(int32_t startCol, int32_t startRow, int32_t finalCol,
                                     int32_t finalRow) {
  for (int32_t row = startRow; row < finalRow; ++row)
    for (int32_t col = startCol; col < finalCol; ++col) CreateGridSortItem(col, row, false);
}

void SufaceLayer::RecoverSortCells(int32_t startCol, int32_t startRow, int32_t finalCol, int32_t finalRow) {
  for (int32_t row = startRow; row < finalRow; ++row)
    for (int32_t col = startCol; col < finalCol; ++col) RecoverSortGrid(col, row);
}

// ---- view updates ----

void SufaceLayer::SyncArea(ViewArea& last, Strip make, Strip release) {
  ViewArea& a = *mapObject->ViewArea();
  ViewArea& l = last;
  const auto mk = [&](int32_t sc, int32_t sr, int32_t fc, int32_t fr) { (this->*make)(sc, sr, fc, fr); };
  const auto rl = [&](int32_t sc, int32_t sr, int32_t fc, int32_t fr) { (this->*release)(sc, sr, fc, fr); };
  // No overlap: the old area goes as a whole and the new one is made as a whole. An invalid last
  // area has nothing to release.
  if (!l.IsCross(a)) {
    if (l.IsValid()) rl(l.Col, l.Row, l.EndCol() + 1, l.EndRow() + 1);
    mk(a.Col, a.Row, a.EndCol() + 1, a.EndRow() + 1);
    return;
  }
  // Equal widths are treated as a pan. Going from columns 0 to 9 to columns 2 to 11 releases 0 and
  // 1 and makes 9 to 11; the way back releases 10 and 11 and makes 0 and 1.
  if (l.Cols == a.Cols) {
    if (l.Col < a.Col) {  // moved right; the old last column is made again
      rl(l.Col, l.Row, a.Col, l.EndRow() + 1);
      mk(l.EndCol(), a.Row, a.EndCol() + 1, a.EndRow() + 1);
    } else if (a.EndCol() < l.EndCol()) {
      rl(a.EndCol() + 1, l.Row, l.EndCol() + 1, l.EndRow() + 1);
      mk(a.Col, a.Row, l.Col, a.EndRow() + 1);
    }
    // Not an else of the column test: a diagonal move needs both. The column strip already spans
    // the new rows, so the corner is visited twice, which the make functions tolerate.
    if (l.Row < a.Row) {
      rl(l.Col, l.Row, l.EndCol() + 1, a.Row);
      mk(a.Col, l.EndRow() + 1, a.EndCol() + 1, a.EndRow() + 1);
    } else if (a.EndRow() < l.EndRow()) {
      rl(l.Col, a.EndRow() + 1, l.EndCol() + 1, l.EndRow() + 1);
      mk(a.Col, a.Row, a.EndCol() + 1, l.Row);
    }
    return;
  }
  // Going from columns 2 to 7 to columns 0 to 9 makes 0, 1, 8 and 9, plus the rows above and
  // below. Nothing is released.
  if (a.Cols > l.Cols) {  // zoomed out: only the strips around the old area
    if (a.Row < l.Row) mk(a.Col, a.Row, a.EndCol() + 1, l.Row);
    mk(a.Col, a.Row, l.Col, a.EndRow() + 1);
    mk(l.EndCol() + 1, a.Row, a.EndCol() + 1, a.EndRow() + 1);
    mk(a.Col, l.EndRow() + 1, a.EndCol() + 1, a.EndRow() + 1);
    return;
  }
  // Zoomed in, so strips are only released. Going from columns 0 to 9 to columns 2 to 7 frees 0,
  // 1, 8 and 9; a corner met again has nothing left to release.
  rl(l.Col, l.Row, l.EndCol() + 1, a.Row);
  rl(l.Col, a.EndRow() + 1, l.EndCol() + 1, l.EndRow() + 1);
  rl(l.Col, l.Row, a.Col, l.EndRow() + 1);
  rl(a.EndCol() + 1, l.Row, l.EndCol() + 1, l.EndRow() + 1);
}

// An area equal to the last one ends the call, so a changed tile value alone is not picked up
// here. The order matters: SyncArea needs the old area, the leftover nodes are cached after it,
// and the new area is recorded last.
void SufaceLayer::SyncSufaceShowView() {
  ViewArea* area = mapObject != nullptr ? mapObject->ViewArea() : nullptr;
  if (area == nullptr || area->Cols == 0 || area->Rows == 0 || !area->IsValid()) return;
  if (area->Equals(lastBackArea)) return;
  SyncArea(lastBackArea, &SufaceLayer::CreateCellsBack, &SufaceLayer::RecoverBackCells);
  RecoverBackGrids();
  lastBackArea.Copy(*area);
}

// Keeps its own last area, so it can run independently of SyncSufaceShowView.
void SufaceLayer::SyncSortingShowView() {
  ViewArea* area = mapObject != nullptr ? mapObject->ViewArea() : nullptr;
  if (area == nullptr || area->Cols == 0 || area->Rows == 0 || !area->IsValid()) return;
  if (!area->Equals(lastSortingArea)) {
    SyncArea(lastSortingArea, &SufaceLayer::CreateCellSortItem, &SufaceLayer::RecoverSortCells);
    RecoverCells();
    lastSortingArea.Copy(*area);
  }
  // Outside the area test on purpose: the cells that units cover can change while the view stands
  // still.
  if (::SortingLayer* sorting = mapObject->SortingLayer()) sorting->UpdateUnitViewArea();
}

// Makes the cells of the move-to area ahead of the view and releases none. lastBackArea stays as
// it is, so the next SyncSufaceShowView still measures from the area it last synced and merely
// refreshes cells already made.
void SufaceLayer::SyncSufaceMoveToView(ViewArea& /*viewArea*/) {
  ViewArea* move = mapObject != nullptr ? mapObject->MoveToArea() : nullptr;
  if (move == nullptr || move->Cols == 0 || move->Rows == 0) return;
  CreateCellsBack(move->Col, move->Row, move->EndCol() + 1, move->EndRow() + 1);
}
