/*
 * Buildings enter through AppendBuilding, AppendTempBuilding or SetBuilding, are filed by type and
 * then by area, get enabled, and are announced to the map as events; removal runs the same path
 * backwards, with workers or temporary entries dropped first. A placed building starts in
 * tempBuildingDic under a negative id and is also filed, until ChangeTempBuilding refiles the same
 * entity under the server's uid. Lookups walk the filed lists, buildings before decorations, while
 * the occupied bits are kept apart and change through SetArea alone. Init has to run before any
 * call that touches those bits.
 */
#include "home/home_construction_comp.h"

#include <algorithm>

#include "config/config_params.h"
#include "game_utils/fun.h"
#include "home/building_location_comp.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_building_info.h"
#include "home/home_building_worker_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_event.h"
#include "home/home_worker_comp.h"
#include "home/player_home.h"
#include "map/element_area.h"
#include "map_data/map_basic_data.h"

namespace {

constexpr int32_t kHccTypeBuilding = 1;
constexpr int32_t kHccTypeDecorate = 2;
// The sub kind that ChangeTempBuilding puts straight to Working once it is accepted.
constexpr int32_t kHccSubSmithy = 15;

bool HccHasId(const HomeConstructionComp::BuildingList& list, int64_t id) {
  return std::any_of(list.begin(), list.end(), [&](const auto& b) { return b->InstanceId() == id; });
}

// A building without a location covers no cell, so cell lookups pass over it.
bool HccCovers(const HomeBuildingDE& building, int32_t col, int32_t row) {
  const BuildingLocationComp* location = building.Location();
  return location != nullptr && location->IsInArea(col, row);
}

// A building's production workers leave before it (with remove events)
// when it has any.
void HccRemoveProductionWorkers(PlayerHome* home, const HomeBuildingDE& building) {
  if (building.WorkerNum() <= 0 || home == nullptr) return;
  if (HomeWorkerComp* workers = home->Worker()) workers->RemoveBuildingWorkers(building.InstanceId());
}

}  // namespace

// Looks for the existing component first, so that a home keeps one registry however often this is
// called.
HomeConstructionComp* HomeConstructionComp::Of(PlayerHome& home) {
  if (HomeConstructionComp* comp = home.Constrcution()) return comp;
  return home.AddComponent<HomeConstructionComp>();
}

HomeConstructionComp::HomeConstructionComp(BaseMap& map) : MapComponent(map) {
  playerHome = dynamic_cast<PlayerHome*>(&map);
  // On a map that is not a PlayerHome the component marks itself invalid and playerHome stays
  // null, which is why later uses of playerHome test it.
  if (playerHome == nullptr) {
    isValid = false;
    return;
  }
  // The home keeps a plain pointer back to this component; the destructor has to take it away
  // again.
  playerHome->constructionComp = this;
}

HomeConstructionComp::~HomeConstructionComp() {
  // Clears the home's pointer only while it still names this component, so a successor's
  // registration survives. After ForgetHome playerHome is null and the home, perhaps half
  // destroyed, is not touched.
  if (playerHome != nullptr && playerHome->constructionComp == this) playerHome->constructionComp = nullptr;
}

void HomeConstructionComp::Init() {
  // A second Init must not rebuild the array, or every occupied bit would be lost.
  if (buildingAreas != nullptr) return;
  const auto& data = mBaseMap->GetMapBasicData();
  // Without map data the array is 0 by 0, and HasBuilding then reports every cell as occupied. The
  // size is fixed here for good, so the map data should be present at the first Init.
  const int32_t width = data != nullptr ? data->MaxCols() : 0;
  const int32_t height = data != nullptr ? data->MaxRows() : 0;
  buildingAreas = std::make_unique<LongBitArray>(width * height, width);
}

void HomeConstructionComp::Update(int64_t currentTime, int32_t frame) {
  // Copies: a tick may file or remove buildings.
  const AreaDic areas = areaBuildingDic;
  for (const auto& [area, list] : areas) {
    for (const auto& building : list) building->Update(currentTime, frame);
  }
}

void HomeConstructionComp::Reset() {
  for (AreaDic* dic : {&areaBuildingDic, &decorateBuildingDic}) {
    // OnDispose runs over a copy, so a building that changes the lists while it goes cannot break
    // the loop; the clear afterwards drops whatever is left.
    const AreaDic areas = *dic;
    for (const auto& [area, list] : areas)
      for (const auto& building : list) building->OnDispose();
    dic->clear();
  }
  const auto temps = tempBuildingDic;
  for (const auto& [grid, building] : temps) building->OnDispose();
  tempBuildingDic.clear();
}

// ---- filing

HomeConstructionComp::AreaDic* HomeConstructionComp::DicOfType(int32_t buildingType) {
  if (buildingType == kHccTypeBuilding) return &areaBuildingDic;
  if (buildingType == kHccTypeDecorate) return &decorateBuildingDic;
  return nullptr;
}

// A linear search over a vector keeps areas in the order they were first filed. The returned
// pointer holds only until the dictionary gains another area, since growth may move the lists.
HomeConstructionComp::BuildingList* HomeConstructionComp::ListOf(AreaDic& dic, int32_t area, bool create) {
  for (auto& [key, list] : dic) {
    if (key == area) return &list;
  }
  if (!create) return nullptr;
  dic.emplace_back(area, BuildingList{});
  return &dic.back().second;
}

const HomeConstructionComp::BuildingList* HomeConstructionComp::ListOf(const AreaDic& dic, int32_t area) {
  for (const auto& [key, list] : dic) {
    if (key == area) return &list;
  }
  return nullptr;
}

void HomeConstructionComp::AppendAreaBuilding(const BuildingRef& building) {
  if (building == nullptr) return;
  AreaDic* dic = DicOfType(building->BuildingType());
  if (dic == nullptr) return;
  BuildingList* list = ListOf(*dic, building->AreaType(), true);
  // Duplicates are judged by id, not by object: a second entity with a filed id is dropped without
  // being enabled.
  if (HccHasId(*list, building->InstanceId())) return;
  list->push_back(building);
  // Enabled after filing, so code run by the enabling can already find the building here.
  building->SetEnable(true);
}

void HomeConstructionComp::AppendBuilding(const BuildingRef& building, std::function<void()> finishCallback) {
  AppendAreaBuilding(building);
  SendAppend(building, std::move(finishCallback));
}

void HomeConstructionComp::SendAppend(const BuildingRef& building, std::function<void()> finishCallback) {
  auto event = std::make_shared<HomeMapEvent::AppendBuildingEvent>(mBaseMap->CurrentTimeMS());
  event->BuildingDE = building;
  event->FinishCallback = std::move(finishCallback);
  mBaseMap->SendMapEvent(std::move(event));
}

void HomeConstructionComp::SendRemove(int64_t buildingId) {
  auto event = std::make_shared<HomeMapEvent::RemoveBuildingEvent>(mBaseMap->CurrentTimeMS());
  event->BuildingId = buildingId;
  mBaseMap->SendMapEvent(std::move(event));
}

// The area must be the one the building was filed under. An emptied list stays in the dictionary,
// so the area keeps its place in the iteration order.
void HomeConstructionComp::RemoveAreaBuilding(int32_t area, int64_t buildingID, bool isDispose) {
  for (AreaDic* dic : {&areaBuildingDic, &decorateBuildingDic}) {
    BuildingList* list = ListOf(*dic, area, false);
    if (list == nullptr) continue;
    const auto it = std::find_if(list->begin(), list->end(), [&](const auto& b) { return b->InstanceId() == buildingID; });
    if (it == list->end()) continue;
    // Holds a reference of its own, so the entity outlives its removal from the list until this
    // method returns.
    const BuildingRef building = *it;
    if (isDispose) building->OnDispose();
    // Searched again because OnDispose may have shifted the list and left `it` stale. The building
    // must still be filed at this point.
    list->erase(std::find(list->begin(), list->end(), building));
    return;
  }
}

// Takes area and id from the building itself, so neither may change between filing and this call.
void HomeConstructionComp::RemoveFiled(const BuildingRef& building, bool isDispose) {
  RemoveAreaBuilding(building->AreaType(), building->InstanceId(), isDispose);
}

// With a value there are three outcomes: the same object already filed changes nothing; another
// object with a filed uid only hands its upgrade id and pivot to the filed entity, without an
// event; an unknown uid is filed, set to Idle and announced.
void HomeConstructionComp::SetBuilding(int64_t uid, const BuildingRef& value) {
  if (value != nullptr) {
    for (const AreaDic* dic : {&areaBuildingDic, &decorateBuildingDic}) {
      for (const auto& [area, list] : *dic) {
        for (const auto& filed : list) {
          if (filed->InstanceId() != uid) continue;
          if (area >= 0 && filed == value) return;
          // The filed entity is updated rather than replaced, so references held elsewhere stay
          // good. A value without a location puts the pivot at 0, 0.
          filed->Set(value->BuildingUpgradeCid(), value->Location() != nullptr ? value->Location()->PivotCol() : 0,
                     value->Location() != nullptr ? value->Location()->PivotRow() : 0);
          return;
        }
      }
    }
    AppendAreaBuilding(value);
    if (BuildingStatusComp* status = value->StatusComp()) status->ChangeStatus(BuildingStatusComp::StatusEnum::Idle);
    SendAppend(value, nullptr);
    return;
  }
  const BuildingRef building = GetAreaBuilding(uid);
  if (building == nullptr) return;
  // Workers go while the building is still filed and undisposed; an unknown uid has already
  // returned, so no remove event is sent for it.
  HccRemoveProductionWorkers(playerHome, *building);
  RemoveFiled(building, true);
  SendRemove(uid);
}

void HomeConstructionComp::SetBuilding(int32_t col, int32_t row, const BuildingRef& value) {
  if (value != nullptr) {
    Fun::OutputLog(2, "只支持删除建筑");
    return;
  }
  const BuildingRef building = Get(col, row);
  if (building == nullptr) return;
  const int64_t id = building->InstanceId();
  // Removal by cell takes the workers too, as removal by uid does: none
  // may stay behind aiming at a building that is gone.
  HccRemoveProductionWorkers(playerHome, *building);
  RemoveFiled(building, true);
  SendRemove(id);
}

// ---- temporary buildings

void HomeConstructionComp::AppendTempBuilding(int32_t gridIndex, const BuildingRef& building) {
  if (building == nullptr) return;
  for (const auto& [grid, temp] : tempBuildingDic) {
    // One temporary building per cell: a second one for the same grid index is ignored, with no
    // event.
    if (grid == gridIndex) return;
  }
  tempBuildingDic.emplace_back(gridIndex, building);
  if (HomeWorkerComp* workers = playerHome != nullptr ? playerHome->Worker() : nullptr)
    workers->StopDragBuilding(*building);
  if (BuildingStatusComp* status = building->StatusComp()) status->ChangeStatus(BuildingStatusComp::StatusEnum::Idle);
  // The event is sent before the building is filed, the reverse of AppendBuilding.
  SendAppend(building, nullptr);
  AppendAreaBuilding(building);
}

void HomeConstructionComp::RemoveTempBuilding(int64_t buildingID) {
  const auto it = std::find_if(tempBuildingDic.begin(), tempBuildingDic.end(),
                               [&](const auto& entry) { return entry.second->InstanceId() == buildingID; });
  if (it == tempBuildingDic.end()) return;
  const BuildingRef building = it->second;
  // The temporary entry goes first; the local reference keeps the entity alive through the
  // disposal.
  tempBuildingDic.erase(it);
  RemoveFiled(building, true);
  SendRemove(buildingID);
}

void HomeConstructionComp::ChangeTempBuilding(const HomeBuildingInfo& buildingInfo) {
  // Matched by cell, because the info carries the new uid and not the temporary id the building
  // still has.
  const auto it = std::find_if(tempBuildingDic.begin(), tempBuildingDic.end(),
                               [&](const auto& entry) { return entry.first == buildingInfo.MapGridIndex; });
  if (it == tempBuildingDic.end()) return;
  const BuildingRef building = it->second;
  tempBuildingDic.erase(it);
  // Must come before SetInstanceId, since the filed entry is found by the old id. It is not
  // disposed: the same entity is filed again below.
  RemoveFiled(building, false);
  // Kept for the event, which lets listeners swap ids, for example -100000 for 501.
  const int64_t oldId = building->InstanceId();
  building->SetInstanceId(buildingInfo.Uid);
  if (building->BuildingSub() == kHccSubSmithy) {
    if (BuildingStatusComp* status = building->StatusComp())
      status->ChangeStatus(BuildingStatusComp::StatusEnum::Working);
  }
  // Must precede CreateInBuildingWorkers, which makes no staff for a local building.
  building->SetIsLocal(false);
  AppendBuilding(building, nullptr);
  if (HomeBuildingWorkerComp* workers = building->WorkerComp()) workers->CreateInBuildingWorkers();
  auto event = std::make_shared<HomeMapEvent::BuildingValidEvent>(mBaseMap->CurrentTimeMS());
  event->tempInstanceId = oldId;
  event->validInstanceId = buildingInfo.Uid;
  mBaseMap->SendMapEvent(std::move(event));
}

// Afterwards Get finds none of these ids, as it looks among the temporaries, while GetAreaBuilding
// still finds those that were filed. A late ChangeTempBuilding for such a cell does nothing.
void HomeConstructionComp::ClearTempConstruction() {
  const auto temps = tempBuildingDic;
  for (const auto& [grid, building] : temps) SendRemove(building->InstanceId());
  tempBuildingDic.clear();
}

// ---- occupied cells

void HomeConstructionComp::SetArea(const ElementArea& area, bool value) {
  blockGrids.clear();
  const int32_t width = buildingAreas->MaxCol();
  area.ForEach([&](int32_t col, int32_t row) {
    // Columns are tested on their own because a flat index would wrap: column 50 of row 2 equals
    // column 0 of row 3.
    if (col >= 0 && col < width) buildingAreas->SetItem(col, row, value);
    blockGrids.push_back(col + row * width);
  });
  if (playerHome != nullptr && playerHome->onAreaChanged) playerHome->onAreaChanged(blockGrids, value);
}

void HomeConstructionComp::SetBuildingArea(const ElementArea& area) { SetArea(area, true); }

void HomeConstructionComp::ClearBuildingArea(const ElementArea& area) { SetArea(area, false); }

bool HomeConstructionComp::HasBuilding(int32_t col, int32_t row) const {
  const int32_t width = buildingAreas->MaxCol();
  // The width test stands before the division, which would otherwise divide by zero. The row limit
  // comes from the array: 2000 bits at width 50 give 40 rows.
  if (col < 0 || col >= width || row < 0 || width == 0 || row >= buildingAreas->TotalCount() / width) return true;
  return buildingAreas->Item(col, row);
}

bool HomeConstructionComp::GetBuildingArea(int32_t index) const { return buildingAreas->Item(index); }

bool HomeConstructionComp::RefuseConstruction(int32_t areaType, int32_t col, int32_t row) const {
  // A registered check replaces all the tests below, its true meaning refused. It is called
  // through a copy, so a handler that clears its own registration is not destroyed while running.
  if (const BuildingDragConstructionCheckGridHandler check = onCheckConstructionGrid) return check(col, row);
  if (HasBuilding(col, row)) return true;  // also every cell outside the map
  const auto& data = mBaseMap->GetMapBasicData();
  if (data == nullptr) return true;
  // Area type -1 skips the layer test; otherwise both layers must carry the wanted type at the
  // cell, and one mismatch refuses it.
  if (areaType != -1) {
    const int32_t index = data->ToIndex(col, row);
    if (data->allMapCells.GetLayerValue("AreaLayer", index) != areaType ||
        data->allMapCells.GetLayerValue("BuildingLayer", index) != areaType) {
      return true;
    }
  }
  const HomeMapBlockComp* block = playerHome != nullptr ? playerHome->HomeBlockComp() : nullptr;
  return block != nullptr && block->IsMapBlockByMapGrid(col, row);
}

bool HomeConstructionComp::RefuseConstruction(int32_t areaType, const ElementArea& area) const {
  bool refused = false;
  // Relies on ForEach stopping at the first true; if it went on, a later free cell would overwrite
  // the refusal. An area without cells is not refused.
  area.ForEach([&](int32_t col, int32_t row) { return refused = RefuseConstruction(areaType, col, row); });
  return refused;
}

// ---- lookups

HomeConstructionComp::BuildingRef HomeConstructionComp::FindIn(const AreaDic& dic, int64_t id) {
  for (const auto& [area, list] : dic)
    for (const auto& building : list)
      if (building->InstanceId() == id) return building;
  return nullptr;
}

HomeConstructionComp::BuildingRef HomeConstructionComp::FirstWhere(
    const AreaDic& dic, const std::function<bool(const HomeBuildingDE&)>& match) {
  for (const auto& [area, list] : dic)
    for (const auto& building : list)
      if (match(*building)) return building;
  return nullptr;
}

HomeConstructionComp::BuildingRef HomeConstructionComp::FirstOfBoth(
    const std::function<bool(const HomeBuildingDE&)>& match) const {
  if (BuildingRef found = FirstWhere(areaBuildingDic, match)) return found;
  return FirstWhere(decorateBuildingDic, match);
}

HomeConstructionComp::BuildingRef HomeConstructionComp::Get(int64_t uid) const {
  // Id 0 counts as temporary too.
  return uid < 1 ? GetTempBuilding(uid) : GetAreaBuilding(uid);
}

// Also finds temporary buildings, as AppendTempBuilding files them here as well.
HomeConstructionComp::BuildingRef HomeConstructionComp::GetAreaBuilding(int64_t buildingID) const {
  if (BuildingRef found = FindIn(areaBuildingDic, buildingID)) return found;
  return FindIn(decorateBuildingDic, buildingID);
}

HomeConstructionComp::BuildingRef HomeConstructionComp::GetTempBuilding(int64_t buildingID) const {
  for (const auto& [grid, building] : tempBuildingDic)
    if (building->InstanceId() == buildingID) return building;
  return nullptr;
}

HomeConstructionComp::BuildingRef HomeConstructionComp::GetByGridIndex(int32_t index) const {
  const int32_t width = mBaseMap->MaxCol();
  if (width < 1) return nullptr;
  // Index 103 at width 50 gives column 3, row 2. A negative index yields a negative column or row,
  // which the cell lookup answers with null.
  return Get(index % width, index / width);
}

HomeConstructionComp::BuildingRef HomeConstructionComp::Get(int32_t col, int32_t row) const {
  if (col < 0 || col >= mBaseMap->MaxCol() || row < 0 || row >= mBaseMap->MaxRow()) return nullptr;
  return FirstOfBoth([&](const HomeBuildingDE& b) { return HccCovers(b, col, row); });
}

HomeConstructionComp::BuildingRef HomeConstructionComp::Get(const ElementArea& area) const {
  return FirstOfBoth([&](const HomeBuildingDE& b) { return b.Location() != nullptr && b.Location()->IsInArea(area); });
}

// Asks the filed buildings' locations, whereas the column and row overload reads the occupied
// bits; the two can differ.
bool HomeConstructionComp::HasBuilding(int32_t gridIndex) const { return GetBuildingByGridIndex(gridIndex) != nullptr; }

HomeConstructionComp::BuildingRef HomeConstructionComp::GetBuildingByGridIndex(int32_t gridIndex) const {
  return FirstOfBoth([&](const HomeBuildingDE& b) { return b.Location() != nullptr && b.Location()->IsInArea(gridIndex); });
}

std::shared_ptr<HomeConstructionComp::BuildingList> HomeConstructionComp::GetBySub(int32_t buildingSub) const {
  for (const AreaDic* dic : {&areaBuildingDic, &decorateBuildingDic}) {
    auto list = std::make_shared<BuildingList>();
    for (const auto& [area, buildings] : *dic)
      for (const auto& building : buildings)
        if (building->BuildingSub() == buildingSub) list->push_back(building);
    if (!list->empty()) return list;
  }
  return nullptr;
}

bool HomeConstructionComp::HasBuildingBySubTypeValue(int32_t sub) const {
  return FirstWhere(areaBuildingDic, [&](const HomeBuildingDE& b) { return b.BuildingSub() == sub; }) != nullptr;
}

HomeConstructionComp::BuildingRef HomeConstructionComp::GetRandomBuildingBySubType(int32_t sub) {
  const auto list = GetBySub(sub);
  if (list == nullptr || list->empty()) return nullptr;
  // The size is passed as the upper bound, so the draw must exclude it: three buildings need 0 to
  // 2.
  return (*list)[static_cast<size_t>(mBaseMap->RandomRange(0, static_cast<int32_t>(list->size())))];
}

HomeConstructionComp::BuildingRef HomeConstructionComp::FindMaxLvByBuildingSub(int32_t sub) const {
  const auto list = GetBySub(sub);
  if (list == nullptr) return nullptr;
  BuildingRef best;
  for (const auto& building : *list)
    if (best == nullptr || building->Lv() > best->Lv()) best = building;
  return best;
}

// Decorations count only when no building matches, and the two are not added up: 2 buildings and 4
// decorations give 2, no building and 4 decorations give 4.
int32_t HomeConstructionComp::GetSameUpgradeIDBuildingsCount(int32_t upgradeConfigId) const {
  for (const AreaDic* dic : {&areaBuildingDic, &decorateBuildingDic}) {
    int32_t count = 0;
    for (const auto& [area, list] : *dic)
      for (const auto& building : list) count += building->BuildingUpgradeCid() == upgradeConfigId ? 1 : 0;
    if (count > 0) return count;
  }
  return 0;
}

int32_t HomeConstructionComp::GetBuildingSubCount(int32_t buildingBaseCid) const {
  for (const AreaDic* dic : {&areaBuildingDic, &decorateBuildingDic}) {
    int32_t count = 0;
    for (const auto& [area, list] : *dic)
      for (const auto& building : list) count += building->BuildingBaseCid() == buildingBaseCid ? 1 : 0;
    if (count > 0) return count;
  }
  return 0;
}

std::shared_ptr<HomeConstructionComp::BuildingList> HomeConstructionComp::GetAllCollectBuilding() const {
  auto list = std::make_shared<BuildingList>();
  for (const auto& [area, buildings] : areaBuildingDic)
    for (const auto& building : buildings)
      if (building->HasCollectComp()) list->push_back(building);
  return list->empty() ? nullptr : list;
}

// Unlike GetBySub this joins both kinds, buildings first, and gives an empty list rather than
// null.
HomeConstructionComp::BuildingList HomeConstructionComp::GetConstructionAreaBuildingList(int32_t areaType) const {
  BuildingList list;
  for (const AreaDic* dic : {&areaBuildingDic, &decorateBuildingDic}) {
    if (const BuildingList* filed = ListOf(*dic, areaType)) list.insert(list.end(), filed->begin(), filed->end());
  }
  return list;
}

void HomeConstructionComp::ForEachAllBuildings(const std::function<void(const BuildingRef&)>& action) const {
  if (!action) return;
  // A temporary building of the building type is filed too, so the action meets it in both passes.
  for (const auto& [grid, building] : tempBuildingDic) action(building);
  ForEach(action);
}

// Walks the live lists, so the action must not file or remove buildings; Update copies them for
// that reason.
void HomeConstructionComp::ForEach(const std::function<void(const BuildingRef&)>& action) const {
  if (!action) return;
  for (const auto& [area, list] : areaBuildingDic)
    for (const auto& building : list) action(building);
}

// A lambda returning bool fits both ForEach overloads, so callers have to pass an explicit
// std::function to choose this one.
void HomeConstructionComp::ForEach(const std::function<bool(const BuildingRef&)>& func) const {
  if (!func) return;
  for (const auto& [area, list] : areaBuildingDic)
    for (const auto& building : list)
      if (func(building)) break;
}

// ---- random picks

HomeConstructionComp::BuildingRef HomeConstructionComp::RandomIn(const AreaDic& dic, int32_t areaType) {
  int32_t count = 0;
  for (const auto& [area, list] : dic)
    if (areaType == -1 || area == areaType) count += static_cast<int32_t>(list.size());
  // One draw over all matching buildings gives each an equal chance whatever its area's size. With
  // lists of 3 and 5, a draw of 4 passes the first list, becomes 1 and picks the second list's
  // index 1.
  int32_t r = mBaseMap->RandomRange(0, count);
  for (const auto& [area, list] : dic) {
    if (areaType != -1 && area != areaType) continue;
    if (r < static_cast<int32_t>(list.size())) return list[static_cast<size_t>(r)];
    r -= static_cast<int32_t>(list.size());
  }
  return nullptr;
}

HomeConstructionComp::BuildingRef HomeConstructionComp::RandomBuilding(int32_t areaType) {
  return RandomIn(areaBuildingDic, areaType);
}

HomeConstructionComp::BuildingRef HomeConstructionComp::RandomDecorate(int32_t areaType) {
  return RandomIn(decorateBuildingDic, areaType);
}

int32_t HomeConstructionComp::GetRandomBuildingDoorLogicIndexByBuildingSub(int32_t sub, int32_t& configIndex) {
  // Set first, so the caller reads 0 when no building of the sub kind exists and -1 is returned.
  configIndex = 0;
  const auto list = GetBySub(sub);
  if (list == nullptr || list->empty()) return -1;
  const auto& building = (*list)[static_cast<size_t>(mBaseMap->RandomRange(0, static_cast<int32_t>(list->size())))];
  return building->GetRandomDoorLogicIndex(configIndex);
}

// The two public methods below differ only in the finder they pass. Gives -1 without a matching
// building or block component; the random building is drawn before either is tested.
int32_t HomeConstructionComp::AroundRandomDoor(int32_t areaType, int32_t mapGridAroundSize, AroundFinder finder) {
  const BuildingRef building = RandomBuilding(areaType);
  HomeMapBlockComp* block = playerHome != nullptr ? playerHome->HomeBlockComp() : nullptr;
  if (building == nullptr || block == nullptr) return -1;
  const auto door = building->GetRandomDoor();
  return (block->*finder)(door->mapGridIndex, mapGridAroundSize);
}

int32_t HomeConstructionComp::GetRandomBuildingAroundCanMoveAndNoUserRandomLogicGrid(int32_t areaType,
                                                                                    int32_t mapGridAroundSize) {
  return AroundRandomDoor(areaType, mapGridAroundSize, &HomeMapBlockComp::FindAroundMapGridCanMoveNotUserLogicGrid);
}

int32_t HomeConstructionComp::GetRandomBuildingAroundCanMoveAndNoUserMapGrid(int32_t areaType,
                                                                            int32_t mapGridAroundSize) {
  return AroundRandomDoor(areaType, mapGridAroundSize, &HomeMapBlockComp::FindAroundMapGridCanMoveAndNoUserMapGrid);
}
