#pragma once

// MapSufaceNodes: how the surfaces of the scene maps (the older home's and
// the stage map's) turn one cell of an up layer or of the sort-sprite
// layer into a scene node. The surfaces differ in when they place and
// drop nodes; what a placed node looks like is decided here once.
//
// Up layers 1, 2, 3 draw at orders 4, 3, 2 (up 1 over up 2 over up 3).
// An up cell with a footprint sits at the footprint's anchor cell (the
// turned footprint, mirrored in x, when turned horizontally); one turned
// vertically has no footprint to anchor on and stays at the origin,
// unmirrored. A cell without a footprint sits at its own cell and is never
// mirrored. Staggering is ignored. Cells whose value is 0 or whose sprite
// id has no atlas entry get nothing, and a cell that has a node keeps it.
//
// Threading: main thread only (the nodes are engine objects).

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "map_view/layer_cell_nodes.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Material;
class Transform;
}  // namespace Platform::Engine

class AtlasValue;
class MapBasicData;
class MapCellNodePool;
class MapSortObject;
class MapSortObjectPool;
class MapViewData;

class MapSufaceNodes {
 public:
  using SortNodes = std::map<int32_t, Platform::Engine::Handle<MapSortObject>>;

  struct UpLayer {
    int32_t layer;
    int32_t order;
  };
  static const std::array<UpLayer, 3> kUpLayers;

  // Makes the pools under `parent` that are still missing.
  static void CreatePools(std::unique_ptr<MapCellNodePool>& cellNodePool,
                          std::unique_ptr<MapSortObjectPool>& sortObjPool,
                          const Platform::Engine::Handle<Platform::Engine::Transform>& parent,
                          const std::shared_ptr<Platform::Engine::Material>& material);
  // A LayerCellNodes for each up layer that lacks one, whose dropped nodes
  // go back to `pool`, and the layers' orders.
  static void AddUpLayers(std::map<int32_t, LayerCellNodes>& upNodes,
                          std::map<int32_t, int32_t>& sortingOrders, MapCellNodePool* pool);

  // The atlas entry of a cell's sprite in a view layer, with its sprite id
  // and turn; null for an empty cell or a sprite id without an entry.
  static std::shared_ptr<AtlasValue> CellAtlas(const MapViewData& view, int32_t layer,
                                               int32_t point, uint32_t& spriteId, int32_t& turn);

  // Places the node of up layer `layer` at cell `point` into `nodes`:
  // drawn at `order`, scaled by `upItemScale` (zoom factor included) × the
  // entry's scale, shown for `zoomLayer`. The node is a spare of `pool`
  // when one is given, else a new one under `parent`. False when nothing
  // was placed.
  static bool AppendUpNode(LayerCellNodes& nodes, MapCellNodePool* pool,
                           Platform::Engine::Transform* parent, const MapBasicData& basic,
                           const MapViewData& view, int32_t layer, int32_t point, int32_t order,
                           float upItemScale, int32_t zoomLayer);
  // Places the sort object of cell `point` from `pool` into `sortNodes`,
  // with base scale `baseScale` (zoom factor included) and `zoomLayer`.
  static bool AppendSortNode(SortNodes& sortNodes, MapSortObjectPool& pool,
                             const std::shared_ptr<MapBasicData>& basic, const MapViewData& view,
                             int32_t point, float baseScale, int32_t zoomLayer);
  // Forgets the cell's sort object and hands it back to `pool`.
  static void RemoveSortNode(SortNodes& sortNodes, MapSortObjectPool& pool, int32_t point);
};
