/*
 * Files buildings in nested lists by area kind, type and uid, and answers lookups with linear
 * walks over them. OnInit must run before anything is filed; after OnDispose the lookups find
 * nothing until OnInit runs again. A separate list holds the buildings to tick, and OnUpdate
 * drives only those. Selection and removal go out through the handlers, where an unset handler is
 * skipped.
 */
#include "home/home_map_building_unit_comp.h"

#include "base/lang/exceptions.h"
#include "config/config_params.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/player_home.h"
#include "map_data/map_basic_data.h"

std::unique_ptr<HomeMapBuildingUnitComp> HomeMapBuildingUnitComp::Create(PlayerHome* playerHome) {
  std::unique_ptr<HomeMapBuildingUnitComp> comp(new HomeMapBuildingUnitComp(playerHome));
  comp->Build();
  return comp;
}

void HomeMapBuildingUnitComp::OnInit() {
  // Each container is made only when missing, so a repeated OnInit keeps what is already filed.
  if (allUpdateBuildingDic == nullptr) allUpdateBuildingDic = std::make_unique<UidDic>();
  if (allBuildingAreaArray == nullptr) {
    const auto& data = playerHome->GetMapBasicData();
    // Without map data the array is made with 0 cells and 0 columns, and a later OnInit leaves it
    // so because it then exists.
    const int32_t total = data != nullptr ? data->TotalCells() : 0;
    const int32_t cols = data != nullptr ? data->MaxCols() : 0;
    allBuildingAreaArray = std::make_unique<LongBitArray>(total, cols);
  }
  if (allBuildingDic == nullptr) allBuildingDic = std::make_unique<AreaDic>();
}

void HomeMapBuildingUnitComp::OnUpdate(int64_t currentTimeMS, int32_t frame) {
  if (allUpdateBuildingDic == nullptr) return;
  // Walks a copy, so an Update that changes the live list can't invalidate the iteration. The
  // copied pointers also keep each building alive for the pass, and one filed meanwhile first
  // ticks on the next pass.
  const UidDic buildings = *allUpdateBuildingDic;
  for (const auto& [uid, building] : buildings) building->Update(currentTimeMS, frame);
}

void HomeMapBuildingUnitComp::OnDispose() {
  allUpdateBuildingDic.reset();
  allBuildingAreaArray.reset();
  allBuildingDic.reset();
}

void HomeMapBuildingUnitComp::AppendMapBuilding() { Tell(onAppendMapBuildingHandler, 0); }

void HomeMapBuildingUnitComp::SelectMapBuilding() { Tell(onSelectMapBuildingHandler, 0); }

void HomeMapBuildingUnitComp::RemoveMapBuilding(int64_t buildingUid) {
  const BuildingRef building = FindBuildingDEByUid(buildingUid);
  // An unknown uid ends here, so the handler hears only of buildings that were found.
  if (building == nullptr) return;
  building->OnDispose();
  Tell(onRemoveMapBuildingHandler, buildingUid);
}

HomeMapBuildingUnitComp::BuildingRef HomeMapBuildingUnitComp::FindBuildingDEByUid(int64_t buildingUid) const {
  if (allBuildingDic == nullptr) return nullptr;
  for (const auto& [area, types] : *allBuildingDic)
    for (const auto& [type, uids] : types)
      for (const auto& [uid, building] : uids)
        if (uid == buildingUid) return building;
  return nullptr;
}

HomeMapBuildingUnitComp::BuildingRef HomeMapBuildingUnitComp::FindBuildingDEByColRow(int32_t col, int32_t row) const {
  // Both limits are exclusive: with MaxCol 10, columns 0 to 9 pass and 10 gives null.
  if (playerHome == nullptr || col < 0 || row < 0 || col >= playerHome->MaxCol() || row >= playerHome->MaxRow())
    return nullptr;
  if (allBuildingDic == nullptr) return nullptr;
  // Where areas overlap, the first match in filing order wins; a building without a location is
  // passed over.
  for (const auto& [area, types] : *allBuildingDic)
    for (const auto& [type, uids] : types)
      for (const auto& [uid, building] : uids)
        if (building->Location() != nullptr && building->Location()->IsInArea(col, row)) return building;
  return nullptr;
}

HomeMapBuildingUnitComp::BuildingRef HomeMapBuildingUnitComp::FindBuildingByGridIndex(int32_t gridIndex) const {
  const auto& data = playerHome != nullptr ? playerHome->GetMapBasicData() : nullptr;
  if (data == nullptr) return nullptr;
  return FindBuildingDEByColRow(data->Col(gridIndex), data->Row(gridIndex));
}

std::vector<HomeMapBuildingUnitComp::BuildingRef> HomeMapBuildingUnitComp::FindBuildingDEByBuildingSubEnum(
    int32_t buildingSub) const {
  std::vector<BuildingRef> found;
  if (allBuildingDic == nullptr) return found;
  for (const auto& [area, types] : *allBuildingDic)
    for (const auto& [type, uids] : types)
      for (const auto& [uid, building] : uids)
        if (building->BuildingSub() == buildingSub) found.push_back(building);
  return found;
}

void HomeMapBuildingUnitComp::TEST_File(int32_t areaKind, int32_t buildingType, const BuildingRef& building,
                                        bool ticked) {
  // Returns the entry for the key, appending an empty one if absent. Filing under area 2, type 5
  // and then area 2, type 6 leaves one area entry holding two type entries.
  auto find = [](auto& dic, auto key) -> auto& {
    for (auto& [k, v] : dic)
      if (k == key) return v;
    dic.emplace_back(key, typename std::remove_reference_t<decltype(dic)>::value_type::second_type{});
    return dic.back().second;
  };
  // No check for duplicates: a building filed twice is listed twice, and a lookup by uid returns
  // the first.
  find(find(*allBuildingDic, areaKind), buildingType).emplace_back(building->InstanceId(), building);
  if (ticked) allUpdateBuildingDic->emplace_back(building->InstanceId(), building);
}

MapCompType HomeMapWorkerUnitComp::GetMapCompType() const { throw CommonLang::NotImplementedException(); }
