/*
 * Holds the rectangle of a building and keeps what depends on it in step. Both SetLocation forms
 * change the rectangle and end in MarkPlaced, which sorts and marks an existing building, fires
 * SyncAction and refills the logic cell model. A drag takes another path: OnDrag moves the
 * rectangle and fires SyncAction, while marks, sort depth and model stay as they were until a
 * placement reaches MarkPlaced. Init has to run before anything that reads the rectangle, since it
 * creates it.
 */
#include "home/building_location_comp.h"

#include <algorithm>

#include "base/lang/numeric.h"
#include "config/config_params.h"
#include "config/config_records.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/player_home.h"
#include "map_data/map_basic_data.h"

namespace {

constexpr int32_t kBlcSubFarmland = 3;
constexpr int32_t kBlcFarmlandZOrder = 11000;

int32_t BlcTrunc(float v) { return CommonLang::SaturateCast<int32_t>(v); }

}  // namespace

BuildingLocationComp::BuildingLocationComp(HomeBuildingDE& building) : HomeBuildingComp(building) {
  needUpdate = false;
}

PlayerHome& BuildingLocationComp::Home() const { return homeBuildingDE->GetPlayerHome(); }

bool BuildingLocationComp::Exists() const { return homeBuildingDE->BuildingStatus() == BuildingStatusEnum::Exist; }

void BuildingLocationComp::Init() {
  elementArea = std::make_unique<ElementArea>(Home().GetMapBasicData());
  elementArea->SetSize(0, 0);  // invalid until placed
}

void BuildingLocationComp::Disable() {
  Remove();
  SyncAction = nullptr;
}

// Read from the config at each call, so this is the size the next placement will use; AreaCols is
// the size the rectangle has now.
int32_t BuildingLocationComp::SizeCols() const {
  const auto& base = homeBuildingDE->BaseConfig();
  return base != nullptr && base->BuildingSize != nullptr ? BlcTrunc(base->BuildingSize->x) : 0;
}

int32_t BuildingLocationComp::SizeRows() const {
  const auto& base = homeBuildingDE->BaseConfig();
  return base != nullptr && base->BuildingSize != nullptr ? BlcTrunc(base->BuildingSize->y) : 0;
}

void BuildingLocationComp::SetLocation(int32_t LTCol, int32_t LTRow) {
  if (elementArea->IsValid() && elementArea->EqualsPivot(LTCol, LTRow)) return;
  if (elementArea->IsValid() && Exists()) {
    // The old marks have to go before the rectangle changes, because the clearing calls take the
    // cells to clear from elementArea.
    ClearBlockArea();
    ClearBuildingArea();
  }
  elementArea->SetAreaByPivot(LTCol, LTRow, SizeCols(), SizeRows());
  MarkPlaced();
}

void BuildingLocationComp::SetLocation(int32_t LTGridIndex) {
  const auto& data = Home().GetMapBasicData();
  if (data == nullptr) return;
  elementArea->SetAreaByPivot(data->Col(LTGridIndex), data->Row(LTGridIndex), SizeCols(), SizeRows());
  MarkPlaced();
}

void BuildingLocationComp::SetLocationByRBGrid(int32_t RBCol, int32_t RBRow) {
  // Both corners are inside the area, hence the + 1: a building 3 columns by 2 rows with its
  // right-bottom cell at (10, 8) gets its left-top cell at (8, 7).
  SetLocation(RBCol - SizeCols() + 1, RBRow - SizeRows() + 1);
  // SetLocation returns early when the rectangle already sits there, as after a drag; this call
  // then sets the marks. After a real move the steps run a second time, so a SyncAction handler
  // must bear being called twice.
  MarkPlaced();
}

void BuildingLocationComp::MarkPlaced() {
  // A building still being placed skips sorting and marking, yet the view is told and the logic
  // cells are refilled for it too.
  if (Exists()) {
    SortBuilding();
    SetBlockArea();
    SetBuildingArea();
  }
  if (SyncAction) SyncAction();
  RebuildLogicModel();
}

// The rectangle itself stays valid, so the position can still be read and the same cells marked
// again later.
void BuildingLocationComp::Remove() {
  ClearBlockArea();
  ClearBuildingArea();
}

void BuildingLocationComp::OnDragStart(bool isStartDrag) {
  if (!isStartDrag) Remove();
}

bool BuildingLocationComp::OnDrag(int32_t col, int32_t row) {
  const bool moved = elementArea->ChangePosByRB(col, row);
  // Fires even when the cell did not change, so the handler cannot take a call as proof of a move.
  if (SyncAction) SyncAction();
  return moved;
}

void BuildingLocationComp::OnDragEnd() {
  if (SyncAction) SyncAction();
}

void BuildingLocationComp::SortBuilding() {
  // Farmland has one fixed depth wherever it stands. Other buildings get theirs from both corners,
  // so it has to be worked out again after each move.
  if (homeBuildingDE->BuildingSub() == kBlcSubFarmland) {
    zOrder = kBlcFarmlandZOrder;
    return;
  }
  zOrder = MapBasicData::ZV(elementArea->LTCol(), elementArea->LTRow(), elementArea->RBCol(), elementArea->RBRow());
}

void BuildingLocationComp::SetBlockArea() { MarkBlock(true); }

void BuildingLocationComp::ClearBlockArea() { MarkBlock(false); }

void BuildingLocationComp::MarkBlock(bool block) {
  HomeMapBlockComp* blockComp = Home().HomeBlockComp();
  if (blockComp == nullptr || !elementArea->IsValid()) return;
  // The pavement's last columns and rows stay walkable; (1, 1) without one.
  const auto& base = homeBuildingDE->BaseConfig();
  const auto& pavement = base != nullptr ? base->Pavement : nullptr;
  const int32_t passCol = pavement != nullptr ? BlcTrunc(pavement->x) : 1;
  const int32_t passRow = pavement != nullptr ? BlcTrunc(pavement->y) : 1;
  // The size comes from the rectangle and not from the config, so clearing covers the same area
  // that was marked.
  blockComp->SetBuildingBlock(elementArea->PivotGridIndex(), AreaCols(), AreaRows(), passCol, passRow, block);
}

void BuildingLocationComp::SetBuildingArea() {
  if (!elementArea->IsValid()) return;
  if (HomeConstructionComp* construction = HomeConstructionComp::Of(Home())) construction->SetBuildingArea(*elementArea);
}

void BuildingLocationComp::ClearBuildingArea() {
  if (!elementArea->IsValid()) return;
  if (HomeConstructionComp* construction = HomeConstructionComp::Of(Home()))
    construction->ClearBuildingArea(*elementArea);
}

// With 2 rows, 3 columns, pivot 100 and a map 50 columns wide, index 4 gives 100 + (4 / 2) * 50 +
// 4 % 3 = 201. In a square area this is the usual row-by-row order.
int32_t BuildingLocationComp::GetMapGridByAreaIndex(int32_t index) const {
  const auto& data = Home().GetMapBasicData();
  const int32_t rows = AreaRows();
  const int32_t cols = AreaCols();
  if (data == nullptr || rows < 1 || cols < 1) return PivotGridIndex();
  // Kept as configured: the row step divides by the row count.
  return PivotGridIndex() + (index / rows) * data->MaxCols() + index % cols;
}

bool BuildingLocationComp::IsInArea(int32_t gridIndex) const {
  const auto& data = Home().GetMapBasicData();
  if (data == nullptr) return false;
  return IsInArea(data->Col(gridIndex), data->Row(gridIndex));
}

Platform::Engine::Vector2 BuildingLocationComp::ViewPos(int32_t col, int32_t row) const {
  const auto& data = Home().GetMapBasicData();
  if (data == nullptr) return {0, 0};
  return {data->PosX(col, row), data->PosY(col, row)};
}

// An object is positioned by its right-bottom cell, not by its pivot.
float BuildingLocationComp::ObjectPosX() const { return RBViewPos().x; }
float BuildingLocationComp::ObjectPosY() const { return RBViewPos().y; }
Platform::Engine::Vector2 BuildingLocationComp::RBViewPos() const {
  return ViewPos(elementArea->RBCol(), elementArea->RBRow());
}
Platform::Engine::Vector2 BuildingLocationComp::LTViewPos() const {
  return ViewPos(elementArea->LTCol(), elementArea->LTRow());
}
Platform::Engine::Vector2 BuildingLocationComp::RTViewPos() const {
  return ViewPos(elementArea->RTCol(), elementArea->RTRow());
}
Platform::Engine::Vector2 BuildingLocationComp::LBViewPos() const {
  return ViewPos(elementArea->LBCol(), elementArea->LBRow());
}
Platform::Engine::Vector2 BuildingLocationComp::CenterPos() const {
  const auto lt = LTViewPos();
  const auto rb = RBViewPos();
  return {(lt.x + rb.x) / 2.0f, (lt.y + rb.y) / 2.0f};
}

// Returns the configured floats as they are, while the rectangle is built from their int32
// conversions.
Platform::Engine::Vector2 BuildingLocationComp::ObjectSize() const {
  const auto& base = homeBuildingDE->BaseConfig();
  if (base == nullptr || base->BuildingSize == nullptr) return {0, 0};
  return {base->BuildingSize->x, base->BuildingSize->y};
}

// Based on the config, so it answers before the first placement as well; LTLogicGridColRow needs a
// placed pivot.
Platform::Engine::Vector2Int BuildingLocationComp::ObjectLogicGridSize() const {
  return {SizeCols() * HomeMapBlockComp::LogicSize, SizeRows() * HomeMapBlockComp::LogicSize};
}

Platform::Engine::Vector2Int BuildingLocationComp::LTLogicGridColRow() const {
  return {PivotCol() * HomeMapBlockComp::LogicSize, PivotRow() * HomeMapBlockComp::LogicSize};
}

int32_t BuildingLocationComp::GetConsolePos(const PositionStruct& p) const {
  const auto& data = Home().GetMapBasicData();
  if (data == nullptr) return -1;
  // With the right-bottom cell at (10, 8), offsets of (-1, -2) lead to cell (9, 6).
  return data->ToIndex(elementArea->RBCol() + p.Pos_X, elementArea->RBRow() + p.Pos_Y);
}

int32_t BuildingLocationComp::GetIndexOfInBuildingLogicGridModel(int32_t logicIndex) const {
  const auto it = std::find(logicGridModel.begin(), logicGridModel.end(), logicIndex);
  // 0 is also the position of the first cell, so a result of 0 alone does not prove that the logic
  // cell lies under the building.
  return it != logicGridModel.end() ? static_cast<int32_t>(it - logicGridModel.begin()) : 0;
}

void BuildingLocationComp::RebuildLogicModel() {
  const int32_t size = HomeMapBlockComp::LogicSize;
  const int32_t w = AreaCols() * size;
  const int32_t h = AreaRows() * size;
  if (w < 1 || h < 1) return;
  // Sized at the first placement only; later calls overwrite in place, and the bound on `at` below
  // keeps them inside that length.
  if (logicGridModel.empty()) logicGridModel.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  const int32_t c0 = PivotCol() * size;
  const int32_t r0 = PivotRow() * size;
  size_t at = 0;
  for (int32_t j = 0; j < w; ++j) {
    for (int32_t k = 0; k < h && at < logicGridModel.size(); ++k) {
      // Cells are stored column by column, top to bottom. If LogicSize were 2 and LogicMaxCol 100,
      // a one-cell building at column 5, row 3 would give 610, 710, 611, 711.
      logicGridModel[at++] = (r0 + k) * HomeMapBlockComp::LogicMaxCol + c0 + j;
    }
  }
}
