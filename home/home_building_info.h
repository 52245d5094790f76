#pragma once

// HomeBuildingInfo: the server's record of one building of the home, as
// the last page or reply described it. Plain data; the data store shares
// it with its callers.

#include <cstdint>
#include <memory>

class MapBasicData;
namespace gamepb {
class HomeBuilding;
}

class HomeBuildingInfo {
 public:
  int64_t Uid = 0;
  int32_t UpgradeCid = 0;
  // The map cell of the building's pivot (left-top) cell.
  int32_t MapGridIndex = 0;
  // 0 while the building produces nothing.
  int32_t ProductCid = 0;
  // Ms since 1970.
  int64_t LastReceiveTime = 0;
  // Ms since 1970; 0 while nothing runs.
  int64_t ProgressFinishTime = 0;
  bool HasRewardCanReceive = false;

  // Copies the fields of one server building.
  static std::shared_ptr<HomeBuildingInfo> FromServer(const gamepb::HomeBuilding& building);

  // The pivot cell's column and row on `map`.
  int32_t Col(const MapBasicData& map) const;
  int32_t Row(const MapBasicData& map) const;
};
