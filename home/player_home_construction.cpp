// PlayerHome's entry points for placing a new building; the selection
// component keeps the building being placed, the opening component finds
// where it goes.

#include <cmath>
#include <limits>

#include "config/config_params.h"
#include "config/config_tools.h"
#include "game_utils/c_vector.h"
#include "home/home_building_de.h"
#include "home/home_opening_buildings_comp.h"
#include "home/home_selected_building_comp.h"
#include "home/opening_grid.h"
#include "home/player_home.h"
#include "map_data/map_basic_data.h"

namespace {

// A size that is no int (infinite, NaN, out of range) reads as the most
// negative one, as the rows' float-to-int cast always gave.
int32_t PhcSizeOf(float v) {
  // The upper bound uses >= because 2147483648 is exact as a float while the largest int32_t is
  // not; the lower bound itself fits and passes. The test has to come before the cast, whose
  // result is undefined outside the range.
  if (!std::isfinite(v) || v >= 2147483648.0f || v < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  // The cast drops the fraction toward zero, so 2.9 reads as 2.
  return static_cast<int32_t>(v);
}

}  // namespace

HomeSelectedBuildingComp* PlayerHome::Selected() { return AddComponent<HomeSelectedBuildingComp>(); }

HomeOpeningBuildingsComp* PlayerHome::OpeningBuildings() { return AddComponent<HomeOpeningBuildingsComp>(); }

// The search result goes into currentFindGrid whatever it is: a failed search leaves a null or
// empty grid there, and an early return leaves the previous one. Read currentFindGrid only after a
// true answer.
bool PlayerHome::CheckConstructionGrid(const std::shared_ptr<HomeBuildingDE>& homeBuildingDE) {
  const auto& base = constructionBuildingBaseConfig;
  HomeOpeningBuildingsComp* opening = OpeningBuildings();
  if (base == nullptr || opening == nullptr) return false;
  const int32_t cols = base->BuildingSize != nullptr ? PhcSizeOf(base->BuildingSize->x) : 0;
  const int32_t rows = base->BuildingSize != nullptr ? PhcSizeOf(base->BuildingSize->y) : 0;
  currentFindGrid = opening->GetRecommendConstructionGrid(base->BuildingAreaType, cols, rows, homeBuildingDE);
  return currentFindGrid != nullptr && !currentFindGrid->IsEmpty();
}

bool PlayerHome::CheckContinueConstructionBuilding() {
  const bool found = CheckConstructionGrid(nullptr);
  if (!found) {
    // This drops both config rows, so a failed search does not leave the refused building's rows
    // behind.
    CancelConstructionBuilding();
    HomeSelectedBuildingComp::ShowWarning(HomeSelectedBuildingComp::kTextNoPlace);
  }
  return found;
}

void PlayerHome::SetConstructionBuilding(int32_t upgradeId, int32_t mapPos, bool jumpToBuilding) {
  // The rows are stored before the search because CheckConstructionGrid takes the base row from
  // the field, not from a parameter.
  constructionBuildingUpgradeConfig = ConfigTools::GetBuildingUpgradeConfig(upgradeId);
  if (constructionBuildingUpgradeConfig == nullptr) return;
  constructionBuildingBaseConfig = ConfigTools::GetBuildingConfig(constructionBuildingUpgradeConfig->BuildingBase);
  if (constructionBuildingBaseConfig == nullptr) return;
  const auto& data = GetMapBasicData();
  HomeSelectedBuildingComp* selected = Selected();
  if (data == nullptr || selected == nullptr) return;
  int32_t pivot = mapPos;
  // -1 asks for a place to be found; any other mapPos, 0 included, is used as given, with no check
  // here.
  if (mapPos == -1) {
    if (!CheckContinueConstructionBuilding()) return;
    pivot = currentFindGrid->gridIndex;
  }
  selected->SetConstructionBuildingDE(upgradeId, data->Col(pivot), data->Row(pivot), false, jumpToBuilding);
}

void PlayerHome::ContinueConstructionBuilding(const std::shared_ptr<HomeBuildingDE>& homeBuildingDE, int32_t mapPos,
                                              bool isJump) {
  if (homeBuildingDE == nullptr || homeBuildingDE->BaseConfig() == nullptr ||
      homeBuildingDE->UpgradeConfig() == nullptr)
    return;
  constructionBuildingBaseConfig = homeBuildingDE->BaseConfig();
  constructionBuildingUpgradeConfig = homeBuildingDE->UpgradeConfig();
  const auto& data = GetMapBasicData();
  HomeSelectedBuildingComp* selected = Selected();
  if (data == nullptr || selected == nullptr) return;
  int32_t pivot = mapPos;
  if (mapPos == -1) {
    if (!CheckConstructionGrid(nullptr)) {
      // Unlike SetConstructionBuilding, a failed search ends through the selection component here,
      // and this method does not clear the config fields itself.
      selected->CancelConstructionBuildingOperate(false);
      HomeSelectedBuildingComp::ShowWarning(HomeSelectedBuildingComp::kTextNoPlace);
      return;
    }
    pivot = currentFindGrid->gridIndex;
  }
  // The fourth argument tells the two entry points apart: true here, false in
  // SetConstructionBuilding.
  selected->SetConstructionBuildingDE(constructionBuildingUpgradeConfig->ID, data->Col(pivot), data->Row(pivot), true,
                                      isJump);
}

void PlayerHome::CancelConstructionBuilding() {
  constructionBuildingUpgradeConfig = nullptr;
  constructionBuildingBaseConfig = nullptr;
}

// Leaves currentFindGrid alone, so asking does not disturb a placement in progress. The grid is
// passed on without the IsEmpty test, so a caller has to expect an empty one as well as null.
std::shared_ptr<OpeningGrid> PlayerHome::GetBuildingConstructionGrid(int32_t areaType, int32_t sizeCol,
                                                                    int32_t sizeRow) {
  HomeOpeningBuildingsComp* opening = OpeningBuildings();
  return opening != nullptr ? opening->GetRecommendConstructionGrid(areaType, sizeCol, sizeRow, nullptr) : nullptr;
}
