#pragma once

// SufaceLayer: a main-thread surface layer. It keeps the nodes of the
// beach, ground and three up layers, and the sort items of the map
// object's sorting layer, in step with the camera's view area: cells that
// leave the view give their nodes back (to per-layer recover queues within
// one update, then to the cache shared by all surface layers), cells that
// enter take nodes from there. The maps draw their surface with the
// thread-synced MapSufaceLayer instead; nothing in the client makes this
// one. Orders and layer rules are the same.
//
// Two quirks are kept as the layer always had them: beach nodes are only
// released when their cell's beach value becomes 0 (view updates and
// Clear leave them), and a beach node takes the ground base scale when it
// is made and the up-item base scale when it is set again.
//
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

#include "map_data/view_area.h"
#include "map_view/i_suface_map_object.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Assets {
class Sprite;
}
namespace Platform::Engine {
class ComponentRegistry;
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine

class CellNode;
class SortItemObj;
class SortingLayer;

// The map object as this surface layer reads it.
class ISufaceLayerMapObject : public ISufaceMapObject {
 public:
  // The map object's sorting layer; null before it is built.
  virtual ::SortingLayer* SortingLayer() = 0;
  // The map object's move-to area; null without one.
  virtual ::ViewArea* MoveToArea() = 0;
};

class SufaceLayer final : public Platform::Engine::Behaviour {
 public:
  using CellNodeHandle = Platform::Engine::Handle<CellNode>;
  using SortItemHandle = Platform::Engine::Handle<SortItemObj>;
  using Sprite = Platform::Assets::Sprite;

  static constexpr int32_t SortingOrder_Beach = 0;
  static constexpr int32_t SortingOrder_Suface = 1;
  static constexpr int32_t SortingOrder_Up_Down = 2;
  static constexpr int32_t SortingOrder_Up_Middle = 3;
  static constexpr int32_t SortingOrder_Up_Top = 4;
  static constexpr int32_t SizeSuface = 3;
  static constexpr int32_t kBgLayer = 9;

  // Registers the component as "SufaceLayer" ("Game.Map.SufaceLayer").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // Takes the cache root and the thread-synced surface layer's object
  // (the parent of new nodes) from the map frame.
  static void Load();
  // Nodes in the shared cache.
  static int32_t CacheCount() { return static_cast<int32_t>(caches.size()); }
  // Test hook: forgets the shared cache and the frame's objects.
  static void TEST_Reset();

  // Binds the map object and forgets the areas shown.
  void SetMapObject(ISufaceLayerMapObject* mapObject);
  // Unbinds, gives every ground and up node to the shared cache and
  // hides the background.
  void ResetMapObject();
  // Brings the nodes (the sort items) in step with the map object's view
  // area; nothing unbound or for an empty, invalid or unchanged area.
  void SyncSufaceShowView();
  void SyncSortingShowView();
  // Makes the nodes of every cell of the map object's move-to area.
  void SyncSufaceMoveToView(ViewArea& viewArea);
  void OnCameraLayerChange(int32_t cameraLayer);
  void SetBGSprite(const std::shared_ptr<Sprite>& sprite, float x, float y, float scale);
  // Gives every ground and up node to the shared cache.
  void Clear();

  // Cells startCol <= col < finalCol, startRow <= row < finalRow.
  void CreateCellsBack(int32_t startCol, int32_t startRow, int32_t finalCol, int32_t finalRow);
  void RecoverBackCells(int32_t startCol, int32_t startRow, int32_t finalCol, int32_t finalRow);
  void CreateCellSortItem(int32_t startCol, int32_t startRow, int32_t finalCol, int32_t finalRow);
  void RecoverSortCells(int32_t startCol, int32_t startRow, int32_t finalCol, int32_t finalRow);

  bool IsDestroy = false;

  // ---- inspection ----
  // The node of a cell in a view layer (0, 1, 2, 3, 6); empty if none.
  CellNodeHandle NodeAt(int32_t viewLayer, int32_t index) const;
  int32_t NodeCount(int32_t viewLayer) const;
  Platform::Engine::SpriteRenderer* BgRenderer() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  using NodeMap = std::map<int32_t, CellNodeHandle>;
  using Strip = void (SufaceLayer::*)(int32_t, int32_t, int32_t, int32_t);

  void CreateGridBack(int32_t col, int32_t row);
  void RecoverBackGrid(int32_t col, int32_t row);
  void RecoverBackGrids();
  void CreateGridSortItem(int32_t col, int32_t row, bool ignoreCameraLayer);
  void RecoverSortGrid(int32_t col, int32_t row);
  void RecoverCells();
  // One layer of one cell: makes, sets again or releases its node.
  void SyncGridNode(int32_t viewLayer, int32_t index, NodeMap& nodes,
                    std::deque<CellNodeHandle>& recover, int32_t order, const char* prefix);
  void SetNodeSprite(int32_t viewLayer, CellNode& node, int32_t index, uint32_t value, int32_t order,
                     bool fresh);
  void SyncArea(ViewArea& last, Strip make, Strip release);
  NodeMap* NodesOf(int32_t viewLayer);
  std::deque<CellNodeHandle>* RecoverOf(int32_t viewLayer);
  CellNodeHandle GetCellNode();
  void RecoverCellNode(const CellNodeHandle& node);
  void ResetAllGridNode();

  static inline std::deque<CellNodeHandle> caches;
  static inline Platform::Engine::Handle<Platform::Engine::Transform> cacheTrans;
  static inline Platform::Engine::Handle<Platform::Engine::Transform> sufaceTrans;
  static inline bool isStart = false;

  ISufaceLayerMapObject* mapObject = nullptr;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> bgRenderer;
  ViewArea lastBackArea, lastSortingArea;
  std::deque<CellNodeHandle> recoverSufaceGrids, recoverUp1Grids, recoverUp2Grids, recoverUp3Grids,
      recoverBeachGrids;
  std::deque<SortItemHandle> recoverSortItems;
  NodeMap sufaceNodes, up1Nodes, up2Nodes, up3Nodes, beachNodes;
};
