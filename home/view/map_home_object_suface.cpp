/*
 * Places the home map's up layers and sort sprites as scene objects, leaving the node building to
 * MapSufaceNodes. A binding call (Set or SetMapHomeObject) stores the data, finds the surface
 * node, makes the pools and prepares the up layers; SetSuface then walks the view data and places
 * cell by cell. Placed nodes are recorded by cell, the up nodes also by layer, and the lookup
 * methods read those records without changing them.
 */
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
#include "map_view/map_suface_nodes.h"
#include "platform/engine/transform.h"

using Platform::Engine::Handle;

// Defined here, where the pool types are complete: the header only forward-declares them, and the
// unique_ptr members need the full types to destroy them.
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
  // Order matters: CreatePools reads SufaceTrans, and AddUpLayers takes the pool that CreatePools
  // has just made.
  CreatePools(std::move(mapBaseRendererMat));
  AddUpLayers();
}

void MapHomeObjectSuface::SetMapHomeObject(IMapHomeSufaceView* mapObject) {
  MapObject = mapObject;
  // A null view clears only the back link; the data, pools and node records of an earlier binding
  // stay.
  if (mapObject == nullptr) return;
  BasicData = mapObject->SufaceBasicData();
  ViewData = mapObject->SufaceViewData();
  Platform::Engine::Transform* transform = mapObject->SufaceViewTransform();
  SufaceTrans = transform != nullptr ? transform->Find(kSufaceLayerName)
                                     : Handle<Platform::Engine::Transform>{};
  allUpNodes.clear();
  const MapHomeObjectRender* render = mapObject->SufaceObjRender();
  // The renderer's material pointer is copied as it stands now, so one assigned to the renderer
  // later needs a new binding to reach the pools.
  CreatePools(render != nullptr ? render->MapBaseRendererMat : nullptr);
  AddUpLayers();
}

void MapHomeObjectSuface::CreatePools(std::shared_ptr<Platform::Engine::Material> mat) {
  MapSufaceNodes::CreatePools(CellNodePool, SortObjPool, SufaceTrans, mat);
}

void MapHomeObjectSuface::AddUpLayers() {
  MapSufaceNodes::AddUpLayers(allUpNodes, NodesSortingOrder, CellNodePool.get());
}

Platform::Engine::Routine MapHomeObjectSuface::SetSuface() {
  if (ViewData != nullptr) {
    for (const MapSufaceNodes::UpLayer& up : MapSufaceNodes::kUpLayers)
      if (const MapViewCells* cells = ViewData->LayerCells(up.layer))
        for (const auto& [point, value] : *cells) CreateUpCell(up.layer, point);
    for (const auto& [point, value] : ViewData->AllSortSprites) CreateSortCell(point);
  }
  // The only suspension comes after both loops, so no later frame's work can alter the maps while
  // they are being iterated.
  co_await Platform::Engine::NextFrame{};
}

void MapHomeObjectSuface::CreateUpCell(int32_t layer, int32_t point) {
  const auto nodes = allUpNodes.find(layer);
  // A layer without an entry in allUpNodes is ignored, so calling this before a binding places
  // nothing.
  if (nodes == allUpNodes.end() || ViewData == nullptr || BasicData == nullptr) return;
  MapSufaceNodes::AppendUpNode(nodes->second, nullptr, SufaceTrans.Get(), *BasicData, *ViewData, layer,
                               point, SortingOrderOf(layer), ConfigParam.ScaleUpItem().x, 0);
}

void MapHomeObjectSuface::CreateSortCell(int32_t point) {
  if (ViewData == nullptr || SortObjPool == nullptr) return;
  MapSufaceNodes::AppendSortNode(allSortNodes, *SortObjPool, BasicData, *ViewData, point,
                                 ConfigParam.ScaleSortingObj().x, 0);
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
