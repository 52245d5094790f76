/*
 * Copies a server building message into a plain record and derives the pivot's column and row from
 * the stored cell index, which only has meaning on the map it was counted on.
 */
#include "home/home_building_info.h"

#include "map_data/map_basic_data.h"
#include "protocol/gamepb/home_state.pb.h"

std::shared_ptr<HomeBuildingInfo> HomeBuildingInfo::FromServer(const gamepb::HomeBuilding& building) {
  auto info = std::make_shared<HomeBuildingInfo>();
  info->Uid = building.id();
  info->UpgradeCid = building.cfgid();
  info->MapGridIndex = building.pos();
  info->ProductCid = building.plantid();
  info->LastReceiveTime = building.rewardtime();
  info->ProgressFinishTime = building.finishtime();
  // HasRewardCanReceive is not filled here and stays false.
  return info;
}

int32_t HomeBuildingInfo::Col(const MapBasicData& map) const { return map.Col(MapGridIndex); }

int32_t HomeBuildingInfo::Row(const MapBasicData& map) const { return map.Row(MapGridIndex); }
