/*
 * Sets up the home map, hands out its components and steps through area exploration. InitMapComp
 * depends on the map data, while several accessors add their component on demand and cache the
 * pointer, so callers need no fixed order for those. The area routines are coroutines that wait
 * for the area component, and reward completion leaves as a map event.
 */
#include "home/player_home.h"

#include <algorithm>

#include "config/config_tools.h"
#include "game_utils/fun.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_eventment_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_find_route_comp.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_map_reward_box_comp.h"
#include "home/home_owner_comp.h"
#include "home/home_worker_comp.h"
#include "map/explore_comp.h"
#include "map_data/map_basic_data.h"

PlayerHome::PlayerHome() { MapType = MapTypeEnum::PlayerHome; }

// Defined here, where HomeOwnerComp is a complete type, since destroying the unique_ptr to it
// requires that.
PlayerHome::~PlayerHome() {
  // The map's components outlive this part of it.
  if (constructionComp != nullptr) constructionComp->ForgetHome();
}

void PlayerHome::InitMap() {
  BaseMap::InitMap();
  if (rewardBoxComp == nullptr) rewardBoxComp = AddComponent<HomeMapRewardBoxComp>();
}

void PlayerHome::InitMapComp() {
  // On a first run without data none of the components below is added, so the accessors that only
  // read a field keep returning null.
  if (basicData == nullptr) {
    Fun::LogErr("PlayerHome InitMapComp without map data");
    return;
  }
  // Called on the class, so the logic size is set before the grid and route components are added.
  HomeMapBlockComp::SetLogicSize(3, *basicData);
  if (exploreComp == nullptr) exploreComp = AddComponent<ExploreComp>();
  if (homeBlockComp == nullptr) homeBlockComp = AddComponent<HomeMapBlockComp>();
  if (findRouteComp == nullptr) findRouteComp = AddComponent<HomeMapFindRouteComp>();
  if (orderComp == nullptr) orderComp = AddComponent<HomeMapOrderGroupsComp>();
  InitAllFishingPoints();
}

void PlayerHome::SetConfigValue() { mFuncID = ConfigTools::GetEnumValue("F_Home", "Function"); }

void PlayerHome::SetCurrent(int32_t index) {
  if (index != 0) {
    // The index may come from the server: a cell off the map is skipped.
    if (basicData == nullptr || !basicData->IsInMap(index)) {
      Fun::LogErr("PlayerHome SetCurrent: no map cell ", index);
      return;
    }
    BaseMap::SetCurrent(index);
    return;
  }
  // Index 0 centres on the first cattery building; without one nothing
  // changes.
  if (constructionComp == nullptr) return;
  const auto catteries = constructionComp->GetBySub(kBuildingSubCattery);
  if (catteries == nullptr) return;
  // The first building with a location wins. Given a null entry, one without a location and one
  // with its pivot at column 12, row 7, the view goes to (12, 7) and the rest are ignored.
  for (const auto& building : *catteries) {
    const BuildingLocationComp* location = building != nullptr ? building->Location() : nullptr;
    if (location == nullptr) continue;
    // The BaseMap:: prefix is needed because this class's one-argument override hides the column
    // and row overload.
    BaseMap::SetCurrent(location->PivotCol(), location->PivotRow());
    return;
  }
}

void PlayerHome::Reset() { BaseMap::Reset(); }

ExploreComp* PlayerHome::GetExploreComp() {
  // InitMapComp fills the same field, so whichever runs first adds the component and the other
  // reuses it.
  if (exploreComp == nullptr) exploreComp = AddComponent<ExploreComp>();
  return exploreComp;
}

HomeWorkerComp* PlayerHome::Worker() {
  if (worker == nullptr) worker = AddComponent<HomeWorkerComp>();
  return worker;
}

HomeEventmentComp* PlayerHome::HomeEventment() {
  if (homeEventmentComp == nullptr) homeEventmentComp = AddComponent<HomeEventmentComp>();
  return homeEventmentComp;
}

HomeOwnerComp* PlayerHome::Owner() {
  if (ownerComp == nullptr) ownerComp = std::make_unique<HomeOwnerComp>(*this);
  return ownerComp.get();
}

// Goes through Owner(), so asking for the id creates the owner record if there is none yet.
int64_t PlayerHome::PlayerID() { return Owner()->playerId; }

// ---- areas ----

Platform::Engine::Routine PlayerHome::LoadHomeAllAreaGrids() {
  homeAreaComp = AddComponent<::HomeAreaComp>();
  if (homeAreaComp != nullptr) co_await homeAreaComp->Load();
}

Platform::Engine::Routine PlayerHome::SyncHomeAllExploreAreas(std::vector<int32_t> exploreAreas) {
  if (exploreAreas.empty()) co_return;
  co_await SyncHomeAllExploreAreas(std::make_shared<std::vector<int32_t>>(std::move(exploreAreas)));
}

// The pointer is taken by value so the list survives while the routine is suspended. The loop
// holds iterators across those waits, so the caller must not add or remove entries until the
// routine ends.
Platform::Engine::Routine PlayerHome::SyncHomeAllExploreAreas(std::shared_ptr<std::vector<int32_t>> exploreAreaList) {
  if (exploreAreaList == nullptr || exploreAreaList->empty()) co_return;
  // A list of 7, 2, 5 is explored as 2, 5, 7. Duplicates are kept, so a repeated id is requested
  // again.
  std::sort(exploreAreaList->begin(), exploreAreaList->end());
  for (const int32_t areaId : *exploreAreaList) {
    // Read anew on each pass, since other code runs during the waits; without an area component
    // the remaining ids are dropped.
    if (homeAreaComp == nullptr) co_return;
    co_await homeAreaComp->SetExploreArea(areaId, nullptr);
  }
}

void PlayerHome::InvokeExploreArea(bool supply, int32_t areaId, AreaCallback callback) {
  if (supply && homeAreaComp != nullptr) {
    homeAreaComp->ExploreArea(areaId, std::move(callback));
    return;
  }
  // Reached when supply is false or no area component exists. The callback then runs before this
  // method returns, and it must accept null.
  if (callback) callback(nullptr);
}

void PlayerHome::CompleteRewardEventment(int64_t homeRndEventUid, bool isWorker) {
  SendMapEvent(std::make_shared<HomeMapEvent::RequestCompleteRewardEventmentEvent>(homeRndEventUid, isWorker, currentTimeMS));
}
