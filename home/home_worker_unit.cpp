#include "home/home_worker_unit.h"

#include "home/home_map_block_comp.h"
#include "home/player_home.h"

void HomeWorkerUnit::SetLogicGridIndex(int32_t logicGridIndex) {
  mLogicGridIndex = logicGridIndex;
  HomeMapBlockComp* grid = mPlayerHome != nullptr ? mPlayerHome->HomeBlockComp() : nullptr;
  mMapGridIndex = grid != nullptr && logicGridIndex >= 0 ? grid->LogicToMap(logicGridIndex) : -1;
}

void HomeWorkerUnit::SetMapGridIndex(int32_t mapGridIndex) {
  mMapGridIndex = mapGridIndex;
  HomeMapBlockComp* grid = mPlayerHome != nullptr ? mPlayerHome->HomeBlockComp() : nullptr;
  mLogicGridIndex = grid != nullptr && mapGridIndex >= 0 ? grid->MapToMiddleLogic(mapGridIndex) : -1;
}
