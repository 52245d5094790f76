// ConfigTools' home helpers. Every draw on the home's random goes through
// IHomeGrid::RandomRange, and the number and order of draws below are part
// of the home's deterministic replay: change none of them.

#include <memory>
#include <string>

#include "base/lang/list.h"
#include "base/pools/list_object_pool.h"
#include "config/config_enums.h"
#include "config/config_main.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "config/ports/home_grid.h"
#include "platform/engine/engine_log.h"

namespace {

using CommonLang::List;
using CommonLang::Ref;
using CfgHomeChestList = Ref<List<Ref<IdNumStruct>>>;
using CfgHomePoints = Ref<List<Ref<PositionStruct>>>;

// Chest resources per area kind; absent until the first GetChestRes that
// finds the Constant table, then never rebuilt.
struct CfgHomeChests {
  // GetChestRes tests only this list for null to tell whether all three are built, so the three
  // must be assigned together.
  CfgHomeChestList Land_ChestRes;
  CfgHomeChestList Beach_ChestRes;
  CfgHomeChestList Sea_ChestRes;
};

// The state is built on the first call and lives to process end. It is returned by reference so
// that GetChestRes fills the lists in place.
CfgHomeChests& CfgHomeChestState() {
  static CfgHomeChests chests;
  return chests;
}

// The Constant table, or null with an error line naming the reader.
const ConstantConfig* CfgHomeConstant(const char* reader) {
  // The error line does not stop the call: the null is still returned, so each caller must test
  // the result before reading a column.
  if (ConfigMain::constant == nullptr) {
    Platform::Engine::EngineLog::Error(std::string(reader) + ": the Constant table is not loaded");
  }
  return ConfigMain::constant.get();
}

// The member pointer chooses the Constant column, which lets the entrance, waterfall and wharf
// lookups share one null check. A result of -1 means either no table, in which case nothing is
// drawn, or no usable cell in the column.
int32_t CfgHomeConstantPoints(IHomeGrid& playerHome, CfgHomePoints ConstantConfig::*points, const char* reader) {
  const ConstantConfig* constant = CfgHomeConstant(reader);
  if (constant == nullptr) return -1;
  return ConfigTools::GetRandomLogicGridByPositionList(playerHome, constant->*points);
}

}  // namespace

int32_t ConfigTools::BuildingConfigPositionStructToLogicGrid(IHomeGrid& playerHome, const HomeBuildingDE& buildingDE,
                                                             const PositionStruct& pos) {
  // Pos_X is an index into the building's area, not a map coordinate, and Pos_Y is an index inside
  // the map cell found from it. Both scratch fields are overwritten by every conversion, so a
  // caller that needs them must read them before the next one.
  tempIndex = playerHome.GetMapGridByAreaIndex(buildingDE, pos.Pos_X);
  ltLogicIndex = playerHome.MapToLTLogic(tempIndex);
  // Pos_Y counts logic cells row by row within a square of logicSize. With a size of 3, 90 logic
  // columns, a top-left cell of 1000 and Pos_Y 7, the result is 1000 + 2 * 90 + 1 = 1181.
  const int32_t logicSize = playerHome.LogicSize();
  // Guards the division and remainder below against zero; the caller then gets the map cell's
  // top-left logic cell.
  if (logicSize < 1) {
    Platform::Engine::EngineLog::Error("Home logic grid has a cell size of " + std::to_string(logicSize));
    return ltLogicIndex;
  }
  // Truncating division and a remainder with the dividend's sign, as the
  // home's other devices compute them.
  return ltLogicIndex + (pos.Pos_Y / logicSize) * playerHome.LogicMaxCol() + pos.Pos_Y % logicSize;
}

int32_t ConfigTools::GetBuildingConfigWallPosLogicGrid(IHomeGrid& playerHome, const HomeBuildingDE& buildingDE,
                                                       const PositionStruct& wallPos) {
  return BuildingConfigPositionStructToLogicGrid(playerHome, buildingDE, wallPos);
}

int32_t ConfigTools::GetBuildingConfigWorkPosLogicGrid(IHomeGrid& playerHome, const HomeBuildingDE& buildingDE,
                                                       const PositionStruct& workPos) {
  return BuildingConfigPositionStructToLogicGrid(playerHome, buildingDE, workPos);
}

int32_t ConfigTools::GetAtmosphereWorkerBirthLogicGridByPoint(IHomeGrid& playerHome,
                                                              const HomeEventBirthStruct& birth) {
  // Forest births share the beach pick. A kind without a case here yields -1 and takes no draw;
  // births at a building go through GetBirthFormHomeBuildingDoor instead.
  switch (birth.HomeEventBirth_Type) {
    case HomeEventBirthTypeEnum::HomeEventBirthType_VillageEntrance:
      return GetVillageEnterLogicPoint(playerHome);
    case HomeEventBirthTypeEnum::HomeEventBirthType_WaterfallNearby:
      return GetWaterfalNearByLogicPoint(playerHome);
    case HomeEventBirthTypeEnum::HomeEventBirthType_Forest:
    case HomeEventBirthTypeEnum::HomeEventBirthType_Beach:
      return GetBirthHomeBeachLogicPoint(playerHome);
    case HomeEventBirthTypeEnum::HomeEventBirthType_ShipNearby:
      return GetWharfNearByLogicPoint(playerHome);
    default:
      return -1;
  }
}

int32_t ConfigTools::GetVillageEnterLogicPoint(IHomeGrid& playerHome) {
  return CfgHomeConstantPoints(playerHome, &ConstantConfig::HomeVillageEntrance, "GetVillageEnterLogicPoint");
}

int32_t ConfigTools::GetWaterfalNearByLogicPoint(IHomeGrid& playerHome) {
  return CfgHomeConstantPoints(playerHome, &ConstantConfig::HomeWaterfallNearby, "GetWaterfalNearByLogicPoint");
}

int32_t ConfigTools::GetBirthHomeBeachLogicPoint(IHomeGrid& playerHome) { return playerHome.GetRandomBeachLogicGrid(); }

int32_t ConfigTools::GetWharfNearByLogicPoint(IHomeGrid& playerHome) {
  return CfgHomeConstantPoints(playerHome, &ConstantConfig::HomeShipNearby, "GetWharfNearByLogicPoint");
}

CommonLang::Ref<DoorPos> ConfigTools::GetBirthFormHomeBuildingDoor(IHomeGrid& playerHome,
                                                                   const HomeEventBirthStruct& birth) {
  // The building is picked before its door, and with no match the door is never asked for.
  const auto building = playerHome.GetRandomBuildingBySubType(static_cast<int32_t>(birth.HomeEventBirth_BuildingSub));
  if (building == nullptr) return nullptr;
  return playerHome.GetRandomDoor(*building);
}

// Draws candidates without replacement, keeps up to MaxRandomCount usable logic cells, then draws
// one of those. For three explored points with a free cell each, the upper bounds passed are 2, 1,
// 0 and finally 3, so four draws are made.
int32_t ConfigTools::GetRandomLogicGridByPositionList(
    IHomeGrid& playerHome, const CommonLang::Ref<CommonLang::List<CommonLang::Ref<PositionStruct>>>& points) {
  auto candidates = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  if (points != nullptr) {
    for (const auto& point : *points) {
      if (point == nullptr) {
        Platform::Engine::EngineLog::Error("GetRandomLogicGridByPositionList: a point of the list is missing");
        continue;
      }
      // Duplicate points stay separate candidates. Null points are dropped before any draw, so
      // they do not count in the bounds.
      candidates->Add(playerHome.ToIndex(point->Pos_X, point->Pos_Y));
    }
  }
  auto results = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  // Every pass removes one candidate, used or not, so the loop ends. The cap counts accepted
  // cells, not attempts.
  while (candidates->Count() > 0 && results->Count() < MaxRandomCount) {
    // The bound is count - 1, not count: the last candidate comes up only
    // when it is alone. Kept so that every device draws the same cells.
    const int32_t index = playerHome.RandomRange(0, candidates->Count() - 1);
    const int32_t mapGrid = (*candidates)[index];
    // The order of the remaining candidates decides what later indices mean; swapping in the last
    // element instead would change the cells drawn.
    candidates->RemoveAt(index);
    // The explored test comes after the draw on purpose: filtering the candidates beforehand would
    // change the number and bounds of the draws.
    if (!playerHome.IsExploredGrid(mapGrid)) continue;
    int32_t logicGrid;
    // A blocked map cell may still hold a free logic cell, and -1 from the search discards it. An
    // unblocked one uses its middle cell.
    if (playerHome.IsLogicBlockByMapGrid(mapGrid)) {
      logicGrid = playerHome.FindMapGridNotLogicBlockPoint(mapGrid);
      if (logicGrid == -1) continue;
    } else {
      logicGrid = playerHome.MapToMiddleLogic(mapGrid);
    }
    results->Add(logicGrid);
  }
  // Reached with a null or empty list, or when every candidate was rejected; the final draw is
  // then skipped.
  if (results->Count() == 0) return -1;
  // Here the bound is the full count, so the last result can be chosen too.
  return (*results)[playerHome.RandomRange(0, results->Count())];
}

CommonLang::Ref<FishingAroundPoint> ConfigTools::GetRandomAroundFishingPoint(IHomeGrid& playerHome) {
  return playerHome.GetRandomAroundFishingPoint();
}

CommonLang::Str ConfigTools::GetChestRes(IHomeGrid& playerHome, int32_t layer) {
  auto& chests = CfgHomeChestState();
  if (chests.Land_ChestRes == nullptr) {
    const ConstantConfig* constant = CfgHomeConstant("GetChestRes");
    // Leaves before any list is created, so a later call tries the table again.
    if (constant == nullptr) return {};
    // All three lists exist even when no row matches, which keeps an empty table from being
    // scanned on every call.
    chests.Land_ChestRes = std::make_shared<List<Ref<IdNumStruct>>>();
    chests.Beach_ChestRes = std::make_shared<List<Ref<IdNumStruct>>>();
    chests.Sea_ChestRes = std::make_shared<List<Ref<IdNumStruct>>>();
    if (constant->HomeEventsMessRes != nullptr) {
      for (const auto& row : *constant->HomeEventsMessRes) {
        if (row == nullptr) continue;
        // Num is the area code here: 1 land, 2 sea, 3 beach. Rows with another value are left out,
        // and the lists share the table's row objects.
        if (row->Num == 1) chests.Land_ChestRes->Add(row);
        if (row->Num == 2) chests.Sea_ChestRes->Add(row);
        if (row->Num == 3) chests.Beach_ChestRes->Add(row);
      }
    }
  }
  // Uses the same codes as Num, except that any layer other than 2 or 3, zero and negatives
  // included, reads the land list.
  const CfgHomeChestList& list = layer == 2   ? chests.Sea_ChestRes
                                 : layer == 3 ? chests.Beach_ChestRes
                                              : chests.Land_ChestRes;
  // Tested before the draw, so an empty list consumes no random number and is never indexed.
  if (list->Count() == 0) {
    Platform::Engine::EngineLog::Error("GetChestRes: the Constant table has no chest resource for layer " +
                                       std::to_string(layer));
    return {};
  }
  return (*list)[playerHome.RandomRange(0, list->Count())]->Str;
}
