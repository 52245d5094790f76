#pragma once

// PlayerHome: the logic model of the player's home, a BaseMap of map type
// PlayerHome that owns the home's map components. Workers, buildings,
// orders and scripts reach every home component through its accessors:
// those marked "on first read" add the component through AddComponent and
// keep what it returns; the others read the stored field (null before the
// component was added). The owner record sits outside the component list,
// so a map reset does not reach it.
//
// InitMap and InitMapComp may run again on the same home: components
// present are reused, the random is re-seeded and the fishing table is
// rebuilt with no fishers.
//
// Threading: main thread only; route searches leave it inside
// HomeMapFindRouteComp.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/lang/object.h"
#include "home/home_area_comp.h"
#include "map/base_map.h"
#include "platform/engine/routine.h"

struct BuildingBaseConfigParam;
struct BuildingUpgradeConfigParam;
class FishingAroundPoint;
class HomeConstructionComp;
class HomeEventmentComp;
class HomeMapBlockComp;
class HomeMapFindRouteComp;
class HomeMapOrderGroupsComp;
class HomeMapRewardBoxComp;
class HomeOpeningBuildingsComp;
class HomeSelectedBuildingComp;
class HomeBuildingDE;
class HomeOwnerComp;
class HomeWorkerComp;
class OpeningGrid;
class RewardEvtOrder;

class PlayerHome : public BaseMap {
 public:
  using AreaCallback = ::HomeAreaComp::AreaCallback;

  PlayerHome();
  ~PlayerHome() override;

  // ---- set-up ----
  // Re-seeds the random and adds the blocking and reward-box components.
  void InitMap() override;
  // Sizes the logic grid (3 x 3 a map cell), adds the fog, grid and route
  // components when missing and rebuilds the fishing table.
  // REQUIRES: the map data is set.
  void InitMapComp();
  // FuncID = enum "Function" key "F_Home" through the config hook.
  void SetConfigValue();
  // Index 0 centres on the cattery building, when there is one; any other
  // index becomes the current cell.
  // The building kind SetCurrent(0) centres on (BS_Cattery).
  static constexpr int32_t kBuildingSubCattery = 1;
  void SetCurrent(int32_t index) override;
  void Reset() override;
  BaseMapUnit* GetUnitByPos(int32_t) override { return nullptr; }
  ExploreComp* GetExploreComp() override;

  // ---- accessors ----
  HomeConstructionComp* Constrcution() const noexcept { return constructionComp; }
  HomeWorkerComp* Worker();  // on first read
  HomeMapBlockComp* HomeBlockComp() const noexcept { return homeBlockComp; }
  HomeMapFindRouteComp* FindRouteComp() const noexcept { return findRouteComp; }
  HomeMapOrderGroupsComp* OrderComp() const noexcept { return orderComp; }
  HomeMapRewardBoxComp* RewardBoxComp() const noexcept { return rewardBoxComp; }
  ::HomeAreaComp* HomeAreaComp() const noexcept { return homeAreaComp; }
  HomeEventmentComp* HomeEventment();  // on first read
  HomeOwnerComp* Owner();  // on first read, outside the component list
  HomeSelectedBuildingComp* Selected();              // on first read
  HomeOpeningBuildingsComp* OpeningBuildings();      // on first read
  int64_t PlayerID();
  int32_t FuncID() const noexcept { return mFuncID; }
  void SetFuncID(int32_t id) noexcept { mFuncID = id; }

  // ---- areas ----
  // Frame-stepped: adds the area component and waits for its loading.
  Platform::Engine::Routine LoadHomeAllAreaGrids();
  // Frame-stepped: explores the listed areas in ascending id order, each
  // after the last finished. The array form works on a copy; the list
  // form sorts the caller's list in place.
  Platform::Engine::Routine SyncHomeAllExploreAreas(std::vector<int32_t> exploreAreas);
  Platform::Engine::Routine SyncHomeAllExploreAreas(std::shared_ptr<std::vector<int32_t>> exploreAreaList);
  void InvokeExploreArea(bool supply, int32_t areaId, AreaCallback callback);
  void OnExploreArea(int32_t) {}
  // Asks the controller to complete a reward event (an event at the
  // home's logic time).
  void CompleteRewardEventment(int64_t homeRndEventUid, bool isWorker);

  // ---- placing a new building ----
  // mapPos -1 asks for a recommended cell. Missing rows stop silently.
  void SetConstructionBuilding(int32_t upgradeId, int32_t mapPos, bool jumpToBuilding);
  // The next building of a series; without a place for it the placement
  // is cancelled with a warning.
  void ContinueConstructionBuilding(const std::shared_ptr<HomeBuildingDE>& homeBuildingDE, int32_t mapPos,
                                    bool isJump);
  bool CheckContinueConstructionBuilding();
  // Whether a place exists for the stored base row (next to the building
  // when one is given); the answer stays in currentFindGrid.
  bool CheckConstructionGrid(const std::shared_ptr<HomeBuildingDE>& homeBuildingDE);
  void CancelConstructionBuilding();
  std::shared_ptr<OpeningGrid> GetBuildingConstructionGrid(int32_t areaType, int32_t sizeCol, int32_t sizeRow);

  // ---- fishing points ----
  void InitAllFishingPoints();
  // The map's fishing points (event kind 1), in the map's order.
  const std::vector<int32_t>& AllFishingPoints() const;
  const std::vector<int32_t>& AllAroundFishPoints() const noexcept { return allAroundFishPoints; }
  bool HasExploredFishingPoints() const { return !AllFishingPoints().empty(); }
  bool HasExploredAndEmptyFishingPoint() const;
  // -1 without fishing points.
  int32_t GetRandomFishingPoint();
  bool HasFisher(int32_t mapGrid) const;
  void SetFisher(int32_t index) { SetFisherFlag(index, true); }
  void CancelFisher(int32_t index) { SetFisherFlag(index, false); }
  // Up to 10 draws of a shore cell that is free and unoccupied; -1 after.
  int32_t GetRandomAroundFishingPointMapGrid();
  // The middle logic cell of a random shore neighbour of `fishPoint` with a
  // worker on it; -1 when none qualifies.
  int32_t GetRandomAroundFishPointLogicLocation(int32_t fishPoint);
  // A random fishing point with a stand cell by it; null when none has one.
  CommonLang::Ref<FishingAroundPoint> GetRandomAroundFishingPoint();

  // ---- fields ----
  std::function<void(const std::vector<int32_t>& grids, bool occupy)> onAreaChanged;
  std::function<void(const std::shared_ptr<RewardEvtOrder>& order)> completeHomeEventment;
  bool isLocal = false;
  CommonLang::Ref<BuildingUpgradeConfigParam> constructionBuildingUpgradeConfig;
  CommonLang::Ref<BuildingBaseConfigParam> constructionBuildingBaseConfig;
  std::shared_ptr<OpeningGrid> currentFindGrid;

 protected:
  friend class HomeConstructionComp;
  // Slots filled by the components of the construction registry and the
  // order groups; InitMap fills the reward boxes' slot.
  HomeConstructionComp* constructionComp = nullptr;
  HomeMapOrderGroupsComp* orderComp = nullptr;
  HomeMapRewardBoxComp* rewardBoxComp = nullptr;

 private:
  void SetFisherFlag(int32_t index, bool value);
  // The fishing points around map cell `mapGrid`'s eight neighbours that
  // are shore cells, in neighbour order.
  template <class Fn>
  void ForEachShoreNeighbour(int32_t mapGrid, Fn&& fn) const;

  ::HomeAreaComp* homeAreaComp = nullptr;
  std::unique_ptr<HomeOwnerComp> ownerComp;
  HomeWorkerComp* worker = nullptr;
  HomeEventmentComp* homeEventmentComp = nullptr;
  HomeMapBlockComp* homeBlockComp = nullptr;
  HomeMapFindRouteComp* findRouteComp = nullptr;
  int32_t mFuncID = 0;
  std::vector<int32_t> allAroundFishPoints;
  std::vector<std::pair<int32_t, bool>> allFishingPointDic;  // map order
};
