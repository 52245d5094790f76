#pragma once

// The kinds of logic maps and of their components.

#include <cstdint>
#include <string_view>

#include "frame/ports/map_type_enum.h"


// The name of a map kind as the logs write it ("PlayerHome").
std::string_view MapTypeEnumName(MapTypeEnum type) noexcept;

// The kind each component class reports; several stay reserved.
enum class MapCompType : int32_t {
  ExploreComp = 0,
  BlockingComp = 1,
  AreaComp = 2,
  SyncComp = 3,
  BattleComp = 4,
  MapUnitsComp = 5,
  FindRouteComp = 6,
  MapTreasureChestComp = 7,
  StageHangUpComp = 8,
  StageSearchComp = 9,
  AutoExploreComp = 10,
  StageProgressComp = 11,
  HomeBuildingFunctionComp = 12,
  HomeComposeComp = 13,
  HomeConstructionComp = 14,
  HomeOpeningBuildingsComp = 15,
  HomeBuildingFunMenusComp = 16,
  HomeOwnerComp = 17,
  HomeSelectedBuildingComp = 18,
  HomeWorkerComp = 19,
  HomeAreaComp = 20,
  HomePatrolComp = 21,
  HomeEventmentComp = 22,
  HomeSelectedWorkerComp = 23,
  HomeFindRouteComp = 24,
  HomeMapTalkComp = 25,
  HomeMapOrderGroupsComp = 26,
  HomeMapAtmosphereComp = 27,
  HomeMapAdventureEvtComp = 28,
  HomeFindLogicGridComp = 29,
  HomeRewardBoxComp = 30,
  HomeMapTreasureChestComp = 31,
  HomeMapMovieComp = 32,
  HomeMapBuildingComp = 33,
  HomeMapEffectComp = 34,
};
