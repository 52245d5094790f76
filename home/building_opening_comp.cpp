/*
 * Finds the sides on which a building borders open map cells and a spot where a further building
 * of a given size fits against it. CheckOutside records the open sides in outSide, and
 * CheckCanConstrunction searches just those sides, so CheckOutside has to run first and again once
 * the surroundings change. The search walks the cells along a side and stops at the first one
 * where the whole new rectangle is accepted. The result is the map index of that rectangle's
 * left-top cell, or -1.
 */
#include "home/building_opening_comp.h"

#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/player_home.h"
#include "map_data/map_basic_data.h"

BuildingOpeningComp::BuildingOpeningComp(HomeBuildingDE& building)
    : HomeBuildingComp(building), playerHome(&building.GetPlayerHome()) {
  needUpdate = false;
}

bool BuildingOpeningComp::CheckOpening(int32_t col, int32_t row) const {
  // The range test comes first because callers pass neighbours beyond the map edge, such as column
  // -1 for a building at column 0.
  if (col < 0 || col >= playerHome->MaxCol() || row < 0 || row >= playerHome->MaxRow()) return false;
  const auto& data = playerHome->GetMapBasicData();
  if (data == nullptr || data->GetLayerValue("BuildingLayer", col, row) <= 0) return false;
  const HomeMapBlockComp* block = playerHome->HomeBlockComp();
  if (block != nullptr && block->IsMapBlockByMapGrid(data->ToIndex(col, row))) return false;
  const HomeConstructionComp* construction = HomeConstructionComp::Of(*playerHome);
  // A missing construction component counts as no building here, whereas Refused treats it as a
  // refusal.
  return construction == nullptr || !construction->HasBuilding(col, row);
}

void BuildingOpeningComp::CheckOutside() {
  outSide = 0;
  const BuildingLocationComp* location = homeBuildingDE->Location();
  if (location == nullptr || !location->GetElementArea().IsValid()) return;
  const ElementArea& area = location->GetElementArea();
  // Walks the cells just outside the left and right edges; the diagonal corner cells are not
  // looked at. One open cell is enough for a side, so a side already found is not tested again.
  for (int32_t row = area.LTRow(); row <= area.RBRow(); ++row) {
    if (!OutSideLeft() && CheckOpening(area.LTCol() - 1, row)) outSide |= SIDE_LEFT;
    if (!OutSideRight() && CheckOpening(area.RBCol() + 1, row)) outSide |= SIDE_RIGHT;
    if (OutSideLeft() && OutSideRight()) break;
  }
  for (int32_t col = area.LTCol(); col <= area.RBCol(); ++col) {
    if (!OutSideTop() && CheckOpening(col, area.LTRow() - 1)) outSide |= SIDE_TOP;
    if (!OutSideBottom() && CheckOpening(col, area.RBRow() + 1)) outSide |= SIDE_BOTTOM;
    if (OutSideTop() && OutSideBottom()) break;
  }
}

bool BuildingOpeningComp::Refused(int32_t col, int32_t row) const {
  HomeConstructionComp* construction = HomeConstructionComp::Of(*playerHome);
  return construction == nullptr || construction->RefuseConstruction(homeBuildingDE->AreaType(), col, row);
}

// (col, row) is the left-top corner and the tested area grows right and down. A size below 1 tests
// nothing and is accepted.
bool BuildingOpeningComp::CanConstrunction_LT(int32_t col, int32_t row, int32_t sizeCol, int32_t sizeRow) const {
  for (int32_t r = 0; r < sizeRow; ++r)
    for (int32_t c = 0; c < sizeCol; ++c)
      if (Refused(col + c, row + r)) return false;
  return true;
}

// Here (col, row) is the right-top corner and the area grows left and down, away from a building
// on its right.
bool BuildingOpeningComp::CanConstruction_RT(int32_t col, int32_t row, int32_t sizeCol, int32_t sizeRow) const {
  for (int32_t r = 0; r < sizeRow; ++r)
    for (int32_t c = 0; c < sizeCol; ++c)
      if (Refused(col - c, row + r)) return false;
  return true;
}

// Here (col, row) is the left-bottom corner and the area grows right and up.
bool BuildingOpeningComp::CanConstruction_LB(int32_t col, int32_t row, int32_t sizeCol, int32_t sizeRow) const {
  for (int32_t r = 0; r < sizeRow; ++r)
    for (int32_t c = 0; c < sizeCol; ++c)
      if (Refused(col + c, row - r)) return false;
  return true;
}

// Expects a non-null Location(), which CheckCanConstrunction has checked. The loop counters are
// members, so they keep the last cell tried, and tempIndex changes only on success.
int32_t BuildingOpeningComp::CheckRightSide(int32_t sizeCol, int32_t sizeRow) {
  const ElementArea& area = homeBuildingDE->Location()->GetElementArea();
  tempCol = area.RBCol() + 1;
  if (tempCol >= playerHome->MaxCol()) return -1;
  for (tempRow = area.LTRow(); tempRow <= area.RBRow(); ++tempRow) {
    if (CheckOpening(tempCol, tempRow) && CanConstrunction_LT(tempCol, tempRow, sizeCol, sizeRow)) {
      return tempIndex = playerHome->BasicIndex(tempCol, tempRow);
    }
  }
  return -1;
}

int32_t BuildingOpeningComp::CheckLeftSide(int32_t sizeCol, int32_t sizeRow) {
  const ElementArea& area = homeBuildingDE->Location()->GetElementArea();
  tempCol = area.LTCol() - 1;
  if (tempCol < 0) return -1;
  for (tempRow = area.LTRow(); tempRow <= area.RBRow(); ++tempRow) {
    if (CheckOpening(tempCol, tempRow) && CanConstruction_RT(tempCol, tempRow, sizeCol, sizeRow)) {
      // The border cell is the new area's right-top corner, so the column is shifted back: border
      // column 9 with 3 columns covers 7 to 9 and returns column 7.
      return tempIndex = playerHome->BasicIndex(tempCol - sizeCol + 1, tempRow);
    }
  }
  return -1;
}

int32_t BuildingOpeningComp::CheckBottomSide(int32_t sizeCol, int32_t sizeRow) {
  const ElementArea& area = homeBuildingDE->Location()->GetElementArea();
  tempRow = area.RBRow() + 1;
  if (tempRow >= playerHome->MaxRow()) return -1;
  for (tempCol = area.LTCol(); tempCol <= area.RBCol(); ++tempCol) {
    if (CheckOpening(tempCol, tempRow) && CanConstrunction_LT(tempCol, tempRow, sizeCol, sizeRow)) {
      // No shift is needed, as the border cell is already the left-top corner.
      return tempIndex = playerHome->BasicIndex(tempCol, tempRow);
    }
  }
  return -1;
}

int32_t BuildingOpeningComp::CheckTopSide(int32_t sizeCol, int32_t sizeRow) {
  const ElementArea& area = homeBuildingDE->Location()->GetElementArea();
  tempRow = area.LTRow() - 1;
  if (tempRow < 0) return -1;
  for (tempCol = area.LTCol(); tempCol <= area.RBCol(); ++tempCol) {
    if (CheckOpening(tempCol, tempRow) && CanConstruction_LB(tempCol, tempRow, sizeCol, sizeRow)) {
      // Shifted up to the top row: border row 4 with 2 rows covers 3 and 4 and returns row 3.
      return tempIndex = playerHome->BasicIndex(tempCol, tempRow - sizeRow + 1);
    }
  }
  return -1;
}

int32_t BuildingOpeningComp::CheckCanConstrunction(int32_t sizeCol, int32_t sizeRow) {
  if (homeBuildingDE->Location() == nullptr) return -1;
  int32_t found = -1;
  // The order bottom, left, top, right decides which spot wins when several fit. A side that is
  // open but too tight yields -1 and the search goes on with the next.
  if (OutSideBottom() && (found = CheckBottomSide(sizeCol, sizeRow)) != -1) return found;
  if (OutSideLeft() && (found = CheckLeftSide(sizeCol, sizeRow)) != -1) return found;
  if (OutSideTop() && (found = CheckTopSide(sizeCol, sizeRow)) != -1) return found;
  if (OutSideRight() && (found = CheckRightSide(sizeCol, sizeRow)) != -1) return found;
  return -1;
}
