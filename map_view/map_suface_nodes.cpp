/*
 * Turns the stored tile value of a cell into a placed scene node or sort object. Both append paths
 * refuse a cell that is already held, look up the sprite through CellAtlas, obtain and fill an
 * object, and record it last, so a refused cell leaves the caller's map unchanged. The node maps
 * and pools belong to the caller; the only state here is the constant layer table.
 */
#include "map_view/map_suface_nodes.h"

#include <optional>

#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_data/map_view_data.h"
#include "map_view/cell_node.h"
#include "map_view/map_cell_node_pool.h"
#include "map_view/map_sort_object.h"
#include "map_view/map_sort_object_pool.h"
#include "platform/engine/transform.h"

using Platform::Engine::Handle;
using Platform::Engine::Vector3;

// The orders match SortingOrder_Up_Top, Up_Middle and Up_Down of MapSufaceLayer but are written
// out separately, so a change there does not reach this table.
const std::array<MapSufaceNodes::UpLayer, 3> MapSufaceNodes::kUpLayers{{
    {MapViewData::ViewLayer_Up_1, 4},
    {MapViewData::ViewLayer_Up_2, 3},
    {MapViewData::ViewLayer_Up_3, 2},
}};

void MapSufaceNodes::CreatePools(std::unique_ptr<MapCellNodePool>& cellNodePool,
                                 std::unique_ptr<MapSortObjectPool>& sortObjPool,
                                 const Handle<Platform::Engine::Transform>& parent,
                                 const std::shared_ptr<Platform::Engine::Material>& material) {
  // Each pool is tested on its own, so a repeated call keeps an existing pool together with its
  // spares.
  if (cellNodePool == nullptr) cellNodePool = std::make_unique<MapCellNodePool>(parent, material);
  if (sortObjPool == nullptr) sortObjPool = std::make_unique<MapSortObjectPool>(parent, material);
}

void MapSufaceNodes::AddUpLayers(std::map<int32_t, LayerCellNodes>& upNodes,
                                 std::map<int32_t, int32_t>& sortingOrders, MapCellNodePool* pool) {
  for (const UpLayer& up : kUpLayers) {
    // The callback holds the raw pool pointer, so the pool must outlive these entries. try_emplace
    // leaves an existing entry with its first callback, even when a different pool is passed
    // later.
    upNodes.try_emplace(up.layer, [pool](const Handle<CellNode>& node) {
      if (pool != nullptr) pool->PutCellNode(node);
    });
    // Unlike the entry above, the order is written again on every call.
    sortingOrders[up.layer] = up.order;
  }
}

std::shared_ptr<AtlasValue> MapSufaceNodes::CellAtlas(const MapViewData& view, int32_t layer,
                                                      int32_t point, uint32_t& spriteId,
                                                      int32_t& turn) {
  const uint32_t value = view.GetTiledValue(layer, point);
  // An empty cell returns here with spriteId and turn untouched, so callers may read them only
  // after a non-null result.
  if (value == 0) return nullptr;
  spriteId = MapViewData::IsOverTurn(value, turn);
  return view.allAtlasValue.GetAtlasValue(spriteId);
}

bool MapSufaceNodes::AppendUpNode(LayerCellNodes& nodes, MapCellNodePool* pool,
                                  Platform::Engine::Transform* parent, const MapBasicData& basic,
                                  const MapViewData& view, int32_t layer, int32_t point,
                                  int32_t order, float upItemScale, int32_t zoomLayer) {
  if (nodes.NodeAt(point)) return false;
  uint32_t spriteId = 0;
  int32_t turn = 0;
  const std::shared_ptr<AtlasValue> atlas = CellAtlas(view, layer, point, spriteId, turn);
  if (atlas == nullptr) return false;

  const Handle<CellNode> handle = pool != nullptr ? pool->GetCellNode() : CellNode::Get(parent);
  CellNode* node = handle.Get();
  if (node == nullptr) return false;
  node->gridIndex = point;
  node->SetSpIndex(spriteId);
  node->SetSprite(MapResource::Instance().GetSprite(atlas->atlasName, atlas->name), atlas->layer,
                  order, zoomLayer);

  // The entry's scale counts in ten-thousandths: with upItemScale 1.5 and a scale of 5000 the node
  // gets 1.5 * 5000 / 10000 = 0.75.
  const float scale = upItemScale * static_cast<float>(atlas->scale) / 10000.0f;
  float scaleX = scale;
  Vector3 pos{0, 0, 0};
  const int32_t col = basic.Col(point);
  const int32_t row = basic.Row(point);
  if (atlas->HasOccupyArea()) {
    // Turn 0 picks the plain footprint and turn 1 the turned one; any other turn yields null,
    // which leaves pos at the origin.
    const std::optional<OccupyArea>* area = turn == 0   ? &atlas->occupyArea
                                            : turn == 1 ? &atlas->turnOccupyArea
                                                        : nullptr;
    // Mirroring depends on the turn alone: 0.75 becomes -0.75 in x even if the turned footprint is
    // empty.
    if (turn == 1) scaleX = -scale;
    if (area != nullptr && area->has_value()) {
      const int32_t anchorCol = (*area)->MaxOccupyCol(col);
      const int32_t anchorRow = (*area)->MaxOccuptRow(row);
      pos = {basic.PosX(anchorCol, anchorRow, true), basic.PosY(anchorCol, anchorRow, true), 0};
    }
  } else {
    pos = {basic.PosX(col, row, true), basic.PosY(col, row, true), 0};
  }
  node->pos = pos;
  Platform::Engine::Transform& trans = node->GetTransform();
  trans.SetPosition(pos);
  // All three axes are written each time, because a node from the pool may still carry a mirrored
  // scale from its last cell.
  trans.SetLocalScale({scaleX, scale, scale});
  node->BindEffect(*atlas, pos.x, pos.y, 0, turn);
  node->CameraLayerChange(zoomLayer);
  node->Enable();
  nodes.Append(point, handle);
  return true;
}

bool MapSufaceNodes::AppendSortNode(SortNodes& sortNodes, MapSortObjectPool& pool,
                                    const std::shared_ptr<MapBasicData>& basic,
                                    const MapViewData& view, int32_t point, float baseScale,
                                    int32_t zoomLayer) {
  // basic is checked before the pool is asked, so a refusal here takes no object out of it.
  if (sortNodes.contains(point) || basic == nullptr) return false;
  uint32_t spriteId = 0;
  int32_t turn = 0;
  const std::shared_ptr<AtlasValue> atlas =
      CellAtlas(view, MapViewData::ViewLayer_Sorting, point, spriteId, turn);
  if (atlas == nullptr) return false;
  const Handle<MapSortObject> handle = pool.GetCellNode();
  MapSortObject* object = handle.Get();
  if (object == nullptr) return false;
  object->Set(basic, {basic->Col(point), basic->Row(point)}, *atlas, turn, zoomLayer, baseScale);
  object->Enable();
  sortNodes[point] = handle;
  return true;
}

void MapSufaceNodes::RemoveSortNode(SortNodes& sortNodes, MapSortObjectPool& pool, int32_t point) {
  const auto found = sortNodes.find(point);
  if (found == sortNodes.end()) return;
  // The handle is copied first because erase invalidates the iterator. The cell is already
  // forgotten when the pool receives the object.
  const Handle<MapSortObject> handle = found->second;
  sortNodes.erase(found);
  pool.PutMapSortObject(handle);
}
