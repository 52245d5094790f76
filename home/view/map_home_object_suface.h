#pragma once

// MapHomeObjectSuface: the older home view's decoration surface. Bound
// once to a view (Set, or SetMapHomeObject), it turns the home map's view
// layers into scene sprites in one pass (SetSuface): the three up layers
// as cell nodes under the view's child "SufaceLayer", drawn at sorting
// orders 4 (up 1), 3 (up 2) and 2 (up 3), and the sort-sprite layer as
// sort objects. Every cell is placed once; the surface never follows the
// camera and never removes what it placed.
//
// An up cell with a footprint sits at the footprint's anchor cell (the
// turned footprint when turned horizontally, then mirrored in x); one
// turned vertically has no footprint to anchor on and stays at the origin.
// A cell without a footprint sits at its own cell. Staggering is ignored.
// Cells whose value is 0 or whose sprite id has no atlas entry are skipped.
//
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>

#include "map_view/layer_cell_nodes.h"
#include "map_view/map_object_config_param.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class Material;
class Transform;
}  // namespace Platform::Engine

class MapBasicData;
class MapCellNodePool;
class MapHomeObjectRender;
class MapSortObject;
class MapSortObjectPool;
class MapViewData;

// What a surface reads of the view it binds to through SetMapHomeObject.
class IMapHomeSufaceView {
 public:
  virtual ~IMapHomeSufaceView() = default;
  // The view's node, parent of "SufaceLayer".
  virtual Platform::Engine::Transform* SufaceViewTransform() = 0;
  // The basic and view data of the view's scene.
  virtual std::shared_ptr<MapBasicData> SufaceBasicData() = 0;
  virtual std::shared_ptr<const MapViewData> SufaceViewData() = 0;
  // The view's light renderer; null when it has none.
  virtual MapHomeObjectRender* SufaceObjRender() = 0;
};

class MapHomeObjectSuface {
 public:
  static constexpr const char* kSufaceLayerName = "SufaceLayer";

  MapHomeObjectSuface();
  ~MapHomeObjectSuface();
  MapHomeObjectSuface(const MapHomeObjectSuface&) = delete;
  MapHomeObjectSuface& operator=(const MapHomeObjectSuface&) = delete;

  // Binds the surface to the view node `transform` over the map's data,
  // with a copy of `configParam`; the pools draw with `mapBaseRendererMat`.
  void Set(Platform::Engine::Transform* transform, std::shared_ptr<MapBasicData> basicData,
           std::shared_ptr<const MapViewData> viewData, const MapObjectConfigParam& configParam,
           std::shared_ptr<Platform::Engine::Material> mapBaseRendererMat);
  // Binds the surface to `mapObject`'s node and data; the config
  // parameter stays as it was.
  void SetMapHomeObject(IMapHomeSufaceView* mapObject);
  // Frame-stepped: places every cell of the up layers 1, 2, 3 and then of
  // the sort sprites, each in its map's order, then waits one frame.
  Platform::Engine::Routine SetSuface();
  // Places the cell node of up layer `layer` (1 to 3) at map cell `point`,
  // once.
  void CreateUpCell(int32_t layer, int32_t point);
  // Places the sort object at map cell `point`, once.
  void CreateSortCell(int32_t point);
  void OnEnterMap() {}
  void OnOuterMap() {}

  // The sorting order of an up layer; 0 for another layer.
  int32_t SortingOrderOf(int32_t layer) const;
  // The placed node of an up layer at a cell; empty when none.
  Platform::Engine::Handle<CellNode> UpNodeAt(int32_t layer, int32_t point) const;
  // The placed cell nodes of an up layer (0 for a layer it lacks).
  int32_t UpNodeCount(int32_t layer) const;
  // The placed sort object at a cell; empty when none.
  Platform::Engine::Handle<MapSortObject> SortNodeAt(int32_t point) const;
  int32_t SortNodeCount() const noexcept { return static_cast<int32_t>(allSortNodes.size()); }

  IMapHomeSufaceView* MapObject = nullptr;
  Platform::Engine::Handle<Platform::Engine::Transform> SufaceTrans;
  std::shared_ptr<MapBasicData> BasicData;
  std::shared_ptr<const MapViewData> ViewData;
  Platform::Engine::Handle<Platform::Engine::Transform> Transform;
  std::map<int32_t, LayerCellNodes> allUpNodes;
  std::map<int32_t, Platform::Engine::Handle<MapSortObject>> allSortNodes;
  std::map<int32_t, int32_t> NodesSortingOrder;
  std::unique_ptr<MapCellNodePool> CellNodePool;
  std::unique_ptr<MapSortObjectPool> SortObjPool;
  MapObjectConfigParam ConfigParam;

 private:
  void CreatePools(std::shared_ptr<Platform::Engine::Material> mat);
  void AddUpLayers();
};
