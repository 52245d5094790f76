#pragma once

// BattleMapSufaceLayer: draws the tiles of a battle map. It sits on the
// battle map scene's object (BattleMapSceneObject adds it) and reads that
// scene's map data and scales.
//
// Building is split in two: the task operations (Task...) read the view
// data cell by cell on a pool worker and queue one MapCellView record per
// cell that shows something; they touch no engine object. The main thread
// then turns the records into cell nodes (beach, ground, the three raised
// layers) and sorting objects (OnEnterView), and gives back what left the
// view (OnOuterView). A "Sea" and a "Beach" backdrop of the atlas
// "HomeAtlas" lie under everything, centred on the map.
//
// View layers and sorting orders: beach (6) 1, ground (0, only on cells
// with col % 3 = 1 and row % 3 = 1, one sprite a 3 x 3 block) 2, Up_1 (1)
// 5, Up_2 (2) 4, Up_3 (3) 3, sorting sprites (4) 5; the sea 0.
//
// Threading: the node maps, pools and queues are locked; one task pass runs
// at a time, and TaskCreateAllMap waits on the main thread for its worker,
// so the two sides never run together there. Engine objects are made,
// changed and pooled on the main thread only. Before the layer has started
// (IsStart), TaskCreateAllMap reads on the calling thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "map_view/i_map_suface_layer_tasks.h"
#include "map_view/map_suface_cells.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Assets {
class Sprite;
}
namespace Platform::Engine {
class ComponentRegistry;
class SpriteRenderer;
}  // namespace Platform::Engine

class AssetLoader;
class AtlasValue;
class BattleMapCellNode;
class BattleMapSceneObject;
class BattleMapSortingObj;
class MapBasicData;
class MapViewData;
class ViewArea;

class BattleMapSufaceLayer final : public Platform::Engine::Behaviour,
                                   public IMapSufaceLayerTasks,
                                   public SufaceCellStore<BattleMapCellNode, BattleMapSortingObj> {
 public:
  using Sprite = Platform::Assets::Sprite;
  using Vector3 = Platform::Engine::Vector3;

  static constexpr int32_t SortingOrder_Sea = 0;
  static constexpr int32_t SortingOrder_Beach = 1;
  static constexpr int32_t SortingOrder_Suface = 2;
  static constexpr int32_t SortingOrder_Up_Down = 3;
  static constexpr int32_t SortingOrder_Up_Middle = 4;
  static constexpr int32_t SortingOrder_Up_Top = 5;
  static constexpr int32_t SizeSuface = 3;
  static constexpr int32_t kSortingObjOrder = 5;
  static constexpr const char* kBackAtlas = "HomeAtlas";
  static constexpr const char* kBeachName = "Beach";
  static constexpr const char* kBeachSprite = "HomeAtlas_4";
  static constexpr float kBeachScale = 0.4f;
  static constexpr const char* kSeaName = "Sea";
  static constexpr const char* kSeaSprite = "HomeAtlas_8";
  static constexpr float kSeaScale = 100;

  BattleMapSufaceLayer();
  ~BattleMapSufaceLayer() override;

  // Registers the layer, BattleMapCellNode and BattleMapSortingObj, and
  // serves "Prefabs/Map/CellNode" from code (CellNode's template).
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // ---- main thread ----
  // Binds the scene and centres both backdrops on its (CenterX, CenterY).
  void SetMapObject(BattleMapSceneObject* sceneObject);
  // Builds every tile of the bound map: the cell reads on a pool worker
  // (Loom's slots; waited for, and on this thread before the layer has
  // started or when no slot is free), then OnEnterView; then `callback`
  // (when set).
  void TaskCreateAllMap(const std::function<void()>& callback);
  // The renderers of every node and sorting object on / off.
  void EnterMap();
  void OuterMap();
  // Draws every queued record, then pools it.
  void OnEnterView();
  // Pools every queued node and the sorting objects of queued cells.
  void OnOuterView();
  // OnOuterView, then OnEnterView.
  void OnSyncMapViewArea(MapViewObjectHandle mapObject) override;
  // Up_1..Up_3 nodes and the sorting objects take the camera layer; beach
  // and ground nodes are left alone.
  void OnCameraLayerChange(int32_t cameraLayer);
  // Drops the scene reference.
  void Clear();

  void SetCellView(const MapCellView& cellView);
  void SetNode(SufaceLockedCells<CellNodeHandle>& nodes, int32_t index, int32_t viewLayer,
               int32_t sortingOrder, const MapCellView& backData);
  void SetCellNode(int32_t viewLayer, BattleMapCellNode& cellNode, int32_t index,
                   uint32_t spriteIndex, int32_t spriteTurn, const AtlasValue& atlasValue,
                   int32_t showLayer, int32_t order);
  void SetSortingObj(const MapCellView& cellView);

  // ---- pools (main thread) ----
  CellNodeHandle GetCellNode();
  void PutCellNode(const CellNodeHandle& cellNode);
  SortingObjHandle GetSortingObj();
  void PutSortingObj(const SortingObjHandle& sortingObj);

  // ---- task operations (a worker; no engine object) ----
  void TaskDoCreateAllMap();
  void TaskEnterViewCell(int32_t col, int32_t row) override;
  // Columns sCol .. fCol - 1, rows sRow .. fRow - 1.
  void TaskEnterViewCells(int32_t sCol, int32_t sRow, int32_t fCol, int32_t fRow) override;
  void TaskOuterViewCell(int32_t col, int32_t row) override;
  void TaskOuterViewCells(int32_t sCol, int32_t sRow, int32_t fCol, int32_t fRow) override;
  void TaskOuterAllCells() override;
  // Adds the cell's sprite of `viewLayer` to `cellView` (a pooled record
  // when null); a value 0 or without an atlas entry returns it unchanged.
  CellViewPtr TaskCellView(int32_t index, int32_t viewLayer, CellViewPtr cellView);
  // Hides the cells of `mArea` outside `tempArea` and shows those of
  // `tempArea` outside `mArea` (all of both when apart); returns 0.
  int32_t TaskDoSizeArea(ViewArea& mArea, ViewArea& tempArea);

  // ---- scene (read through the bound scene; null without one) ----
  BattleMapSceneObject* SceneObject() const;
  const ::MapBasicData* BasicData() const;
  const ::MapViewData* ViewData() const;
  // The scene's scales (its config's (s, s, 1)); (1, 1, 1) without one.
  Vector3 ScaleSuface() const;
  Vector3 ScaleUpItem() const;
  Vector3 ScaleSortingObj() const;

  // ---- inspection (nodes and sorting objects: SufaceCellStore) ----
  Platform::Engine::SpriteRenderer* BeachRenderer() const;
  Platform::Engine::SpriteRenderer* SeaRenderer() const;

  bool IsStart = false;
  bool IsDestroy = false;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> MakeBackdrop(const char* name,
                                                                          int32_t order,
                                                                          float scale,
                                                                          const char* sprite);
  void RenderAll(bool enable);

  std::unique_ptr<AssetLoader> assetLoader;
  Platform::Engine::Handle<BattleMapSceneObject> sceneObject;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> beachRender;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> seaRenderer;
};
