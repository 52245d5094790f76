#include "home/home_worker_unit.h"

#include "home/home_map_block_comp.h"
#include "home/player_home.h"

void HomeWorkerUnit::SetLogicGridIndex(int32_t logicGridIndex) {
  mLogicGridIndex = logicGridIndex;
  HomeMapBlockComp* grid = mPlayerHome != nullptr ? mPlayerHome->HomeBlockComp() : nullptr;
  const bool onGrid = logicGridIndex >= 0 && logicGridIndex < HomeMapBlockComp::LogicMaxCol * HomeMapBlockComp::LogicMaxRow;
  mMapGridIndex = grid != nullptr && onGrid ? grid->LogicToMap(logicGridIndex) : -1;
}

void HomeWorkerUnit::SetMapGridIndex(int32_t mapGridIndex) {
  mMapGridIndex = mapGridIndex;
  HomeMapBlockComp* grid = mPlayerHome != nullptr ? mPlayerHome->HomeBlockComp() : nullptr;
  const bool onMap = grid != nullptr && mPlayerHome->GetMapBasicData()->IsInMap(mapGridIndex);
  mLogicGridIndex = onMap ? grid->MapToMiddleLogic(mapGridIndex) : -1;
}
