#include "home/view/map_home_object_suface.h"

#include <utility>

#include "home/view/map_home_object_render.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_resource.h"
#include "map_data/map_view_data.h"
#include "map_view/cell_node.h"
#include "map_view/map_cell_node_pool.h"
#include "map_view/map_sort_object.h"
#include "map_view/map_sort_object_pool.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Vector3;

struct HomeSufaceUpLayer {
  int32_t layer;
  int32_t order;
};
// Up 1 draws over up 2, which draws over up 3.
constexpr HomeSufaceUpLayer kHomeSufaceUpLayers[] = {
    {MapViewData::ViewLayer_Up_1, 4},
    {MapViewData::ViewLayer_Up_2, 3},
    {MapViewData::ViewLayer_Up_3, 2},
};

// The atlas entry of a cell's sprite in a view layer, with its sprite id
// and turn; null for an empty cell or a sprite id without an entry.
std::shared_ptr<AtlasValue> HomeSufaceAtlasAt(const MapViewData& view, int32_t layer, int32_t point,
                                              uint32_t& spriteId, int32_t& turn) {
  const uint32_t value = view.GetTiledValue(layer, point);
  if (value == 0) return nullptr;
  spriteId = MapViewData::IsOverTurn(value, turn);
  return view.allAtlasValue.GetAtlasValue(spriteId);
}

}  // namespace

MapHomeObjectSuface::MapHomeObjectSuface() = default;
MapHomeObjectSuface::~MapHomeObjectSuface() = default;

void MapHomeObjectSuface::Set(Platform::Engine::Transform* transform,
                              std::shared_ptr<MapBasicData> basicData,
                              std::shared_ptr<const MapViewData> viewData,
                              const MapObjectConfigParam& configParam,
                              std::shared_ptr<Platform::Engine::Material> mapBaseRendererMat) {
  BasicData = std::move(basicData);
  ViewData = std::move(viewData);
  Transform = Platform::Engine::HandleOf(transform);
  ConfigParam = configParam;
  SufaceTrans = transform != nullptr ? transform->Find(kSufaceLayerName)
                                     : Handle<Platform::Engine::Transform>{};
  CreatePools(std::move(mapBaseRendererMat));
  AddUpLayers();
}

void MapHomeObjectSuface::SetMapHomeObject(IMapHomeSufaceView* mapObject) {
  MapObject = mapObject;
  if (mapObject == nullptr) return;
  BasicData = mapObject->SufaceBasicData();
  ViewData = mapObject->SufaceViewData();
  Platform::Engine::Transform* transform = mapObject->SufaceViewTransform();
  SufaceTrans = transform != nullptr ? transform->Find(kSufaceLayerName)
                                     : Handle<Platform::Engine::Transform>{};
  allUpNodes.clear();
  const MapHomeObjectRender* render = mapObject->SufaceObjRender();
  CreatePools(render != nullptr ? render->MapBaseRendererMat : nullptr);
  AddUpLayers();
}

void MapHomeObjectSuface::CreatePools(std::shared_ptr<Platform::Engine::Material> mat) {
  if (CellNodePool == nullptr) CellNodePool = std::make_unique<MapCellNodePool>(SufaceTrans, mat);
  if (SortObjPool == nullptr) SortObjPool = std::make_unique<MapSortObjectPool>(SufaceTrans, mat);
}

void MapHomeObjectSuface::AddUpLayers() {
  MapCellNodePool* pool = CellNodePool.get();
  for (const HomeSufaceUpLayer& up : kHomeSufaceUpLayers) {
    allUpNodes.try_emplace(up.layer,
                           [pool](const Handle<CellNode>& node) { pool->PutCellNode(node); });
    NodesSortingOrder[up.layer] = up.order;
  }
}

Platform::Engine::Routine MapHomeObjectSuface::SetSuface() {
  if (ViewData != nullptr) {
    for (const HomeSufaceUpLayer& up : kHomeSufaceUpLayers)
      if (const MapViewCells* cells = ViewData->LayerCells(up.layer))
        for (const auto& [point, value] : *cells) CreateUpCell(up.layer, point);
    for (const auto& [point, value] : ViewData->AllSortSprites) CreateSortCell(point);
  }
  co_await Platform::Engine::NextFrame{};
}

void MapHomeObjectSuface::CreateUpCell(int32_t layer, int32_t point) {
  const auto nodes = allUpNodes.find(layer);
  if (nodes == allUpNodes.end() || ViewData == nullptr || BasicData == nullptr) return;
  if (nodes->second.NodeAt(point)) return;
  uint32_t spriteId = 0;
  int32_t turn = 0;
  const std::shared_ptr<AtlasValue> atlas =
      HomeSufaceAtlasAt(*ViewData, layer, point, spriteId, turn);
  if (atlas == nullptr) return;

  const Handle<CellNode> handle = CellNode::Get(SufaceTrans.Get());
  CellNode* node = handle.Get();
  if (node == nullptr) return;
  node->gridIndex = point;
  node->SetSpIndex(spriteId);
  node->SetSprite(MapResource::Instance().GetSprite(atlas->atlasName, atlas->name), atlas->layer,
                  SortingOrderOf(layer), 0);

  const float scale = ConfigParam.ScaleUpItem().x * static_cast<float>(atlas->scale) / 10000.0f;
  float scaleX = scale;
  Vector3 pos{0, 0, 0};
  const int32_t col = BasicData->Col(point);
  const int32_t row = BasicData->Row(point);
  if (atlas->HasOccupyArea()) {
    // A vertically turned cell has no footprint to anchor on and stays at
    // the origin.
    const std::optional<OccupyArea>* area = turn == 0   ? &atlas->occupyArea
                                            : turn == 1 ? &atlas->turnOccupyArea
                                                        : nullptr;
    if (turn == 1) scaleX = -scale;
    if (area != nullptr && area->has_value()) {
      const int32_t anchorCol = (*area)->MaxOccupyCol(col);
      const int32_t anchorRow = (*area)->MaxOccuptRow(row);
      pos = {BasicData->PosX(anchorCol, anchorRow, true),
             BasicData->PosY(anchorCol, anchorRow, true), 0};
    }
  } else {
    pos = {BasicData->PosX(col, row, true), BasicData->PosY(col, row, true), 0};
  }
  node->pos = pos;
  Platform::Engine::Transform& trans = node->GetTransform();
  trans.SetPosition(pos);
  trans.SetLocalScale({scaleX, scale, scale});
  node->BindEffect(*atlas, pos.x, pos.y, 0, turn);
  node->CameraLayerChange(0);
  node->Enable();
  nodes->second.Append(point, handle);
}

void MapHomeObjectSuface::CreateSortCell(int32_t point) {
  if (allSortNodes.contains(point) || ViewData == nullptr || BasicData == nullptr ||
      SortObjPool == nullptr)
    return;
  uint32_t spriteId = 0;
  int32_t turn = 0;
  const std::shared_ptr<AtlasValue> atlas =
      HomeSufaceAtlasAt(*ViewData, MapViewData::ViewLayer_Sorting, point, spriteId, turn);
  if (atlas == nullptr) return;
  const Handle<MapSortObject> handle = SortObjPool->GetCellNode();
  MapSortObject* object = handle.Get();
  if (object == nullptr) return;
  object->Set(BasicData, {BasicData->Col(point), BasicData->Row(point)}, *atlas, turn, 0,
              ConfigParam.ScaleSortingObj().x);
  object->Enable();
  allSortNodes[point] = handle;
}

int32_t MapHomeObjectSuface::SortingOrderOf(int32_t layer) const {
  const auto found = NodesSortingOrder.find(layer);
  return found != NodesSortingOrder.end() ? found->second : 0;
}

Handle<CellNode> MapHomeObjectSuface::UpNodeAt(int32_t layer, int32_t point) const {
  const auto nodes = allUpNodes.find(layer);
  return nodes != allUpNodes.end() ? nodes->second.NodeAt(point) : Handle<CellNode>{};
}

int32_t MapHomeObjectSuface::UpNodeCount(int32_t layer) const {
  const auto nodes = allUpNodes.find(layer);
  return nodes != allUpNodes.end() ? nodes->second.Count() : 0;
}

Handle<MapSortObject> MapHomeObjectSuface::SortNodeAt(int32_t point) const {
  const auto found = allSortNodes.find(point);
  return found != allSortNodes.end() ? found->second : Handle<MapSortObject>{};
}
