#include "app/cli/home_demo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tolvane_paths.h"

#include "config/config_params.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/player_home.h"

namespace tolvane {
namespace {

// A production worker stands on its building's work point and strolls
// from there, so each work point must be free and lead off somewhere;
// buildings block their area but for the last logic column and row.
TEST(HomeDemoDataTest, EveryWorkPointOfAProductionBuildingLeadsOffIt) {
  const DemoHomeRecords records =
      ReadDemoHomeRecords(std::string(TOLVANE_TESTDATA) + "/home/home_run_records.json");
  DemoHome demo(records, [](const std::shared_ptr<BaseMapEvent>&) {});
  demo.BuildBuildings();
  const HomeMapBlockComp& block = *demo.Home().HomeBlockComp();
  int32_t points = 0;
  demo.Home().Constrcution()->ForEachAllBuildings([&](const auto& building) {
    if (!building->IsProduction() || building->BaseConfig() == nullptr) return;
    for (int32_t i = 0; i < building->BaseConfig()->WorkPos->Count(); ++i) {
      const int32_t cell = building->GetBuildingWorkPointLogicIndex(i);
      ++points;
      EXPECT_FALSE(block.IsLogicBlockByLogicGrid(cell))
          << "base row " << building->BuildingBaseCid() << ", work point " << i << ", cell " << cell;
      int32_t free = 0;
      for (const int32_t step : HomeMapBlockComp::OutSideLogicGrids_8)
        free += block.IsLogicBlockByLogicGrid(cell + step) ? 0 : 1;
      EXPECT_GT(free, 0) << "base row " << building->BuildingBaseCid() << ", work point " << i;
    }
  });
  EXPECT_GT(points, 0);
}

}  // namespace
}  // namespace tolvane
