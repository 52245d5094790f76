#pragma once

// BuildingLocationComp: where a building stands: the rectangle of map cells
// it covers (pivot = left-top cell), its sort depth and the logic cells
// under it. An existing building marks its cells in the home's logic grid
// and in the construction component's occupied-cell bits; one being placed
// (NotExist) moves without marking anything.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "home/home_building_comp.h"
#include "map/element_area.h"
#include "platform/engine/placement.h"

class PlayerHome;
struct PositionStruct;

class BuildingLocationComp final : public HomeBuildingComp {
 public:
  explicit BuildingLocationComp(HomeBuildingDE& building);

  // Makes the rectangle, invalid until the first placement.
  void Init() override;
  // Clears the marks and drops the view hook.
  void Disable() override;

  // Places the left-top cell at (LTCol, LTRow); nothing when already there.
  void SetLocation(int32_t LTCol, int32_t LTRow);
  // Places the pivot at the cell, also when unchanged, without clearing
  // the old marks (a drag has cleared them).
  void SetLocation(int32_t LTGridIndex);
  void SetLocationByRBGrid(int32_t RBCol, int32_t RBRow);
  // False clears the marks; true does nothing.
  void OnDragStart(bool isStartDrag);
  // Moves the right-bottom cell to (col, row) without marking; whether it
  // moved.
  bool OnDrag(int32_t col, int32_t row);
  void OnDragEnd();
  // Clears the marks without moving (drag start, removal).
  void Remove();
  void SortBuilding();
  void SetBlockArea();
  void ClearBlockArea();
  void SetBuildingArea();
  void ClearBuildingArea();

  // The map cell of the index-th cell of the area. The row step divides
  // by the row count, not the column count: configured doors and work
  // points rely on it.
  int32_t GetMapGridByAreaIndex(int32_t index) const;
  bool IsInArea(int32_t col, int32_t row) const { return elementArea->IsValid() && elementArea->IsInArea(col, row); }
  bool IsInArea(int32_t gridIndex) const;
  bool IsInArea(const ElementArea& area) const { return elementArea->IsInArea(area); }

  // The map cell at the right-bottom cell plus the position's offsets.
  int32_t GetConsolePos(const PositionStruct& p) const;
  // The position of the logic cell in the model; 0 when absent.
  int32_t GetIndexOfInBuildingLogicGridModel(int32_t logicIndex) const;

  const ElementArea& GetElementArea() const noexcept { return *elementArea; }
  int32_t PivotCol() const noexcept { return elementArea->PivotCol(); }
  int32_t PivotRow() const noexcept { return elementArea->PivotRow(); }
  int32_t PivotGridIndex() const noexcept { return elementArea->PivotGridIndex(); }
  int32_t AreaCols() const noexcept { return elementArea->SizeCols(); }
  int32_t AreaRows() const noexcept { return elementArea->SizeRows(); }
  int32_t ZOrder() const noexcept { return zOrder; }
  float ObjectPosX() const;
  float ObjectPosY() const;
  Platform::Engine::Vector2 RBViewPos() const;
  Platform::Engine::Vector2 LTViewPos() const;
  Platform::Engine::Vector2 RTViewPos() const;
  Platform::Engine::Vector2 LBViewPos() const;
  Platform::Engine::Vector2 CenterPos() const;
  // The configured size in columns and rows.
  Platform::Engine::Vector2 ObjectSize() const;
  Platform::Engine::Vector2Int ObjectLogicGridSize() const;
  Platform::Engine::Vector2Int LTLogicGridColRow() const;
  const std::vector<int32_t>& LogicGridModel() const noexcept { return logicGridModel; }

  // Called whenever the place changes.
  std::function<void()> SyncAction;

 private:
  PlayerHome& Home() const;
  bool Exists() const;
  Platform::Engine::Vector2 ViewPos(int32_t col, int32_t row) const;
  void RebuildLogicModel();
  void MarkPlaced();
  void MarkBlock(bool block);
  int32_t SizeCols() const;
  int32_t SizeRows() const;

  std::unique_ptr<ElementArea> elementArea;
  int32_t zOrder = 0;
  std::vector<int32_t> logicGridModel;
};
