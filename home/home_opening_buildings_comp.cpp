/*
 * Searches for a cell where a building of a given size can stand and reports it through one shared
 * OpeningGrid. The hooks supply candidate cells that are tested here against the footprint, while
 * the building-based steps ask a building's BuildingOpeningComp for a cell. A step writes to the
 * record only when it has found something, so an empty record is how a failed step shows. The
 * record must exist before the single steps are called; Init or GetRecommendConstructionGrid makes
 * it.
 */
#include "home/home_opening_buildings_comp.h"

#include <algorithm>
#include <limits>

#include "game_utils/fun.h"
#include "home/building_opening_comp.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/opening_grid.h"
#include "home/player_home.h"
#include "map_data/map_basic_data.h"

HomeOpeningBuildingsComp::HomeOpeningBuildingsComp(BaseMap& map)
    : MapComponent(map), playerHome(dynamic_cast<PlayerHome*>(&map)) {
  isValid = playerHome != nullptr;
  needUpdate = false;
}

HomeOpeningBuildingsComp::~HomeOpeningBuildingsComp() = default;

void HomeOpeningBuildingsComp::Init() { recommendGrid = std::make_shared<OpeningGrid>(); }

int32_t HomeOpeningBuildingsComp::FirstFittingCandidate(const std::vector<int32_t>& grids, int32_t sizeCols,
                                                        int32_t sizeRows) const {
  if (grids.empty()) return -1;
  // Without a positive size there is no footprint to test, so the first listed cell is the answer.
  if (sizeCols < 1 || sizeRows < 1) return grids.front();
  const auto& data = playerHome->GetMapBasicData();
  if (data == nullptr) return -1;
  const int32_t width = data->MaxCols();
  const int32_t height = data->MaxRows();
  const auto listed = [&grids](int32_t cell) { return std::find(grids.begin(), grids.end(), cell) != grids.end(); };
  // The hook's order is the order of preference, since the first fit wins. On a map 10 columns
  // wide, a footprint 2 wide passes the column test at column 8 (8 + 2 = 10) and is skipped at
  // column 9 (11).
  for (const int32_t candidate : grids) {
    const int32_t col = data->Col(candidate);
    const int32_t row = data->Row(candidate);
    // A footprint past the row end would wrap onto the next row.
    if (candidate < 0 || col + sizeCols > width || row + sizeRows > height) continue;
    bool fits = true;
    // The candidate is the footprint's lowest column and row. For size 2 by 2 at column 3, row 4,
    // the cells (3,4), (4,4), (3,5) and (4,5) must all be listed; one that is absent rejects the
    // candidate.
    for (int32_t i = 0; i < sizeRows && fits; ++i)
      for (int32_t j = 0; j < sizeCols && fits; ++j) fits = listed(data->ToIndex(col + j, row + i));
    if (fits) return candidate;
  }
  return -1;
}

void HomeOpeningBuildingsComp::TakeFromHook(const FindGridHook& hook, int32_t areaType, int32_t sizeCols,
                                            int32_t sizeRows) {
  if (!hook) return;
  std::vector<int32_t> grids;
  hook(areaType, grids);
  const int32_t found = FirstFittingCandidate(grids, sizeCols, sizeRows);
  // Only the cell is written, because a hook's candidate belongs to no building. A miss leaves the
  // record untouched.
  if (found >= 0) recommendGrid->gridIndex = found;
}

void HomeOpeningBuildingsComp::GetAreaRecommendGridByCameraCenter(int32_t areaType, int32_t sizeCols,
                                                                  int32_t sizeRows) {
  TakeFromHook(OnFindRecommendGridByCameraCenter, areaType, sizeCols, sizeRows);
}

void HomeOpeningBuildingsComp::GetAreaGridListRecommendGrid(int32_t areaType, int32_t sizeCols, int32_t sizeRows) {
  TakeFromHook(OnFindRecommendGridInViewArea, areaType, sizeCols, sizeRows);
}

int32_t HomeOpeningBuildingsComp::OpeningCellOf(HomeBuildingDE& building, int32_t sizeCols, int32_t sizeRows) {
  BuildingOpeningComp* opening = building.Opening();
  if (opening == nullptr) return -1;
  // Called before OutSide is read; a zero there ends the search before the size is tried.
  opening->CheckOutside();
  if (opening->OutSide() == 0) return -1;
  return opening->CheckCanConstrunction(sizeCols, sizeRows);
}

void HomeOpeningBuildingsComp::GetBuildingNearbyOpeningGrid(const BuildingRef& homeBuildingDE, int32_t sizeCols,
                                                            int32_t sizeRows) {
  if (homeBuildingDE == nullptr) return;
  const int32_t cell = OpeningCellOf(*homeBuildingDE, sizeCols, sizeRows);
  if (cell >= 0) {
    recommendGrid->buildingDE = homeBuildingDE;
    recommendGrid->gridIndex = cell;
  }
}

void HomeOpeningBuildingsComp::GetBuildingNearbyOpeningGrid(const std::vector<BuildingRef>& buildingList,
                                                            int32_t sizeCols, int32_t sizeRows) {
  const auto& data = playerHome->GetMapBasicData();
  if (data == nullptr) return;
  const int32_t current = playerHome->BasicCurrentIndex();
  int32_t bestDistance = std::numeric_limits<int32_t>::max();
  BuildingRef best;
  int32_t bestCell = -1;
  for (const auto& building : buildingList) {
    if (building == nullptr) continue;
    const int32_t cell = OpeningCellOf(*building, sizeCols, sizeRows);
    if (cell < 0) continue;
    // Measured from the cell found, not from the building, to the home's current cell.
    const int32_t distance = data->GetDistance(cell, current);
    // Strictly less, so the earlier building keeps a tie: with distances 5, 3 and 3 the second
    // building wins.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = building;
      bestCell = cell;
    }
  }
  if (best != nullptr) {
    // Building and cell are written together so that the record never pairs a cell with another
    // building.
    recommendGrid->buildingDE = best;
    recommendGrid->gridIndex = bestCell;
  }
}

std::shared_ptr<OpeningGrid> HomeOpeningBuildingsComp::GetRecommendConstructionGrid(int32_t areaType, int32_t sizeCols,
                                                                                    int32_t sizeRows,
                                                                                    const BuildingRef& tempBuildingDE) {
  // Covers a query made before Init has run.
  if (recommendGrid == nullptr) recommendGrid = std::make_shared<OpeningGrid>();
  // The record still holds the previous answer, and failed steps do not overwrite it. Without
  // clearing, the IsEmpty checks below would take an old cell for a new find.
  recommendGrid->Clear();
  GetAreaRecommendGridByCameraCenter(areaType, sizeCols, sizeRows);
  // A cell near the camera centre ends the search before any building is asked.
  if (!recommendGrid->IsEmpty()) return recommendGrid;
  if (tempBuildingDE != nullptr) {
    GetBuildingNearbyOpeningGrid(tempBuildingDE, sizeCols, sizeRows);
    if (recommendGrid->IsEmpty()) GetAreaGridListRecommendGrid(areaType, sizeCols, sizeRows);
  }
  if (HomeConstructionComp* construction = playerHome->Constrcution())
    GetBuildingNearbyOpeningGrid(construction->GetConstructionAreaBuildingList(areaType), sizeCols, sizeRows);
  if (recommendGrid->IsEmpty()) GetAreaGridListRecommendGrid(areaType, sizeCols, sizeRows);
  if (recommendGrid->IsEmpty()) Fun::OutputLog(2, kNoAreaLog);
  return recommendGrid;
}
