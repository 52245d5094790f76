#pragma once

// HomeOpeningBuildingsComp: where a new building of a size and area kind
// should go first. Cells near the camera centre win, then a free side of
// the building being placed or of the area's buildings (nearest to the
// current cell), then cells in the camera's view. The view fills the
// candidate lists through the two hooks; an unset hook finds nothing.
//
// Every query writes into the one shared record and returns it, so a
// caller that keeps it sees the next query's answer.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "map/map_component.h"

class HomeBuildingDE;
class OpeningGrid;
class PlayerHome;

class HomeOpeningBuildingsComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "HomeOpeningBuildingsComp";
  static constexpr std::string_view kNoAreaLog = "当前加载的地图中没有要建造的区域类型";
  using FindGridHook = std::function<void(int32_t areaType, std::vector<int32_t>& outGrids)>;
  using BuildingRef = std::shared_ptr<HomeBuildingDE>;

  explicit HomeOpeningBuildingsComp(BaseMap& map);
  ~HomeOpeningBuildingsComp() override;

  MapCompType GetMapCompType() const override { return MapCompType::HomeOpeningBuildingsComp; }
  void Init() override;
  void Reset() override {}

  // Empty (-1, null) with a level-2 log line when nothing fits.
  std::shared_ptr<OpeningGrid> GetRecommendConstructionGrid(int32_t areaType, int32_t sizeCols, int32_t sizeRows,
                                                            const BuildingRef& tempBuildingDE);
  void GetAreaRecommendGridByCameraCenter(int32_t areaType, int32_t sizeCols, int32_t sizeRows);
  void GetAreaGridListRecommendGrid(int32_t areaType, int32_t sizeCols, int32_t sizeRows);
  void GetBuildingNearbyOpeningGrid(const BuildingRef& homeBuildingDE, int32_t sizeCols, int32_t sizeRows);
  void GetBuildingNearbyOpeningGrid(const std::vector<BuildingRef>& buildingList, int32_t sizeCols, int32_t sizeRows);

  PlayerHome* playerHome = nullptr;
  FindGridHook OnFindRecommendGridInViewArea;
  FindGridHook OnFindRecommendGridByCameraCenter;
  std::shared_ptr<OpeningGrid> recommendGrid;

 private:
  // The first candidate whose whole footprint is in the list; -1 if none.
  int32_t FirstFittingCandidate(const std::vector<int32_t>& grids, int32_t sizeCols, int32_t sizeRows) const;
  void TakeFromHook(const FindGridHook& hook, int32_t areaType, int32_t sizeCols, int32_t sizeRows);
  // The cell beside the building's free sides; -1 when none fits.
  static int32_t OpeningCellOf(HomeBuildingDE& building, int32_t sizeCols, int32_t sizeRows);
};
