/*
 * Answers grid questions by forwarding them to one PlayerHome, held by reference, so that home
 * must outlive the adapter. Calls that need map data or a component look it up afresh on each
 * call, so a component attached later is picked up without rebuilding the adapter. When it is
 * null, number reads answer -1, while the two yes/no reads answer true.
 */
#include "home/player_home_grid.h"

#include "home/fishing_around_point.h"
#include "home/home_area_comp.h"
#include "home/home_map_block_comp.h"
#include "home/player_home.h"
#include "map_data/map_basic_data.h"

int32_t PlayerHomeGrid::RandomRange(int32_t min, int32_t max) { return mHome.RandomRange(min, max); }

int32_t PlayerHomeGrid::ToIndex(int32_t col, int32_t row) const {
  const auto& basic = mHome.GetMapBasicData();
  return basic != nullptr ? basic->ToIndex(col, row) : -1;
}

// Both sizes are constants of the block component's class, so they are available even when the
// home has no such component.
int32_t PlayerHomeGrid::LogicSize() const { return HomeMapBlockComp::LogicSize; }
int32_t PlayerHomeGrid::LogicMaxCol() const { return HomeMapBlockComp::LogicMaxCol; }

int32_t PlayerHomeGrid::MapToLTLogic(int32_t mapGrid) const {
  return mHome.HomeBlockComp() != nullptr ? mHome.HomeBlockComp()->MapToLTLogic(mapGrid) : -1;
}

int32_t PlayerHomeGrid::MapToMiddleLogic(int32_t mapGrid) const {
  return mHome.HomeBlockComp() != nullptr ? mHome.HomeBlockComp()->MapToMiddleLogic(mapGrid) : -1;
}

bool PlayerHomeGrid::IsLogicBlockByMapGrid(int32_t mapGrid) const {
  // Without a block component the cell counts as blocked, so a caller won't take it for free
  // ground.
  return mHome.HomeBlockComp() == nullptr || mHome.HomeBlockComp()->IsLogicBlockByMapGrid(mapGrid);
}

int32_t PlayerHomeGrid::FindMapGridNotLogicBlockPoint(int32_t mapGrid) const {
  return mHome.HomeBlockComp() != nullptr ? mHome.HomeBlockComp()->FindMapGridNotLogicBlockPoint(mapGrid) : -1;
}

bool PlayerHomeGrid::IsExploredGrid(int32_t mapGrid) const {
  // Without an area component there is nothing to hide, so the cell counts as explored.
  return mHome.HomeAreaComp() == nullptr || mHome.HomeAreaComp()->IsExploredGrid(mapGrid);
}

int32_t PlayerHomeGrid::GetRandomBeachLogicGrid() {
  return mHome.HomeAreaComp() != nullptr ? mHome.HomeAreaComp()->GetRandomBeachLogicGrid() : -1;
}

int32_t PlayerHomeGrid::GetMapGridByAreaIndex(const HomeBuildingDE&, int32_t) const { return -1; }

CommonLang::Ref<HomeBuildingDE> PlayerHomeGrid::GetRandomBuildingBySubType(int32_t) { return nullptr; }

CommonLang::Ref<DoorPos> PlayerHomeGrid::GetRandomDoor(HomeBuildingDE&) { return nullptr; }

CommonLang::Ref<FishingAroundPoint> PlayerHomeGrid::GetRandomAroundFishingPoint() {
  return mHome.GetRandomAroundFishingPoint();
}
