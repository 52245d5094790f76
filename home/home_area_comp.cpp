/*
 * Sorts the map's cells into explored and unexplored areas and answers questions about them. Load
 * files cells as unexplored; exploring an area then moves its shared cell list to the other table
 * and passes a copy to the fog. ExploreArea only sends a request, whose success callback starts
 * the SetExploreArea routine, while SetExploreAreaSync makes the move within the call. Lookups
 * that cover both tables try the explored one first.
 */
#include "home/home_area_comp.h"

#include <algorithm>
#include <cmath>

#include "config/config_tools.h"
#include "frame/coroutine_mgr.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_event.h"
#include "home/player_home.h"
#include "map/base_map.h"
#include "map/explore_comp.h"
#include "map_data/map_basic_data.h"

// ---- AreaTable ----

const HomeAreaComp::Cells* HomeAreaComp::AreaTable::Find(int32_t areaId) const {
  // A linear search. The result points into the vector, so a later Add, Remove or Clear can leave
  // it dangling.
  for (const auto& entry : mEntries)
    if (entry.first == areaId) return &entry.second;
  return nullptr;
}

HomeAreaComp::Cells& HomeAreaComp::AreaTable::GetOrAdd(int32_t areaId) {
  for (auto& entry : mEntries)
    if (entry.first == areaId) return entry.second;
  mEntries.emplace_back(areaId, std::make_shared<std::vector<int32_t>>());
  return mEntries.back().second;
}

void HomeAreaComp::AreaTable::Add(int32_t areaId, Cells cells) {
  for (auto& entry : mEntries)
    if (entry.first == areaId) {
      // An id already listed gets the new cells but keeps its place in the order.
      entry.second = std::move(cells);
      return;
    }
  mEntries.emplace_back(areaId, std::move(cells));
}

bool HomeAreaComp::AreaTable::Remove(int32_t areaId) {
  const auto found = std::find_if(mEntries.begin(), mEntries.end(), [areaId](const auto& e) { return e.first == areaId; });
  if (found == mEntries.end()) return false;
  mEntries.erase(found);
  return true;
}

// ---- HomeAreaComp ----

HomeAreaComp::HomeAreaComp(BaseMap& map) : MapComponent(map) {
  playerHome = dynamic_cast<PlayerHome*>(&map);
  // Returning here leaves both layer pointers null, which is why Load tests them before use.
  if (playerHome == nullptr || map.GetMapBasicData() == nullptr) {
    isValid = false;
    return;
  }
  const AllMapCells& cells = map.GetMapBasicData()->allMapCells;
  deblockLayerData = cells.GetLayer("DeblockLayer");
  areaLayerData = cells.GetLayer("AreaLayer");
}

void HomeAreaComp::Init() {
  exploreAreaDic.Clear();
  unExploreAreaDic.Clear();
}

Platform::Engine::Routine HomeAreaComp::Load() {
  const auto basic = GetBaseMap().GetMapBasicData();  // held while the routine runs
  if (basic == nullptr) co_return;
  co_await basic->allMapCells.ForEach([this](int32_t word, int32_t index) {
    if (areaLayerData != nullptr && areaLayerData->GetValue(word) == 3) beachList.push_back(index);
    // Without a DeblockLayer the cells all fall under area 0.
    const int32_t areaId = deblockLayerData != nullptr ? deblockLayerData->GetValue(word) : 0;
    unExploreAreaDic.GetOrAdd(areaId)->push_back(index);
  });
}

void HomeAreaComp::Reset() {
  CoroutineMgr* routines = CoroutineMgr::Instance();
  if (routines != nullptr) routines->StopKeyCor("LoadPlayerHome");
  exploreAreaDic.Clear();
  unExploreAreaDic.Clear();
  if (OnCloseRemoveBuildingEffect) OnCloseRemoveBuildingEffect();
  if (routines == nullptr) return;
  // A load still running must stop before the next one starts, because both would append to the
  // same tables and list cells twice.
  routines->StopKeyCor("HomeAreaCompLoad");
  routines->StarCor("HomeAreaCompLoad", Load(), true);
}

void HomeAreaComp::ExploreArea(int32_t areaID, AreaCallback callback) {
  if (IsExploredArea(areaID) || !unExploreAreaDic.Contains(areaID)) {
    if (callback) callback(nullptr);
    return;
  }
  auto success = [this, areaID, callback] {
    CoroutineMgr* routines = CoroutineMgr::Instance();
    if (routines == nullptr) return;
    // Stopping the key first keeps a single exploration routine running at a time.
    routines->StopKeyCor("HomeExploreArea");
    routines->StarCor("HomeExploreArea", SetExploreArea(areaID, callback), true);
  };
  GetBaseMap().SendMapEvent(
      std::make_shared<HomeMapEvent::RequestExploreAreaEvent>(areaID, std::move(success), GetBaseMap().CurrentTimeMS()));
}

Platform::Engine::Routine HomeAreaComp::SetExploreArea(int32_t areaID, AreaCallback callBack) {
  if (IsExploredArea(areaID)) co_return;
  std::vector<int32_t> grids;
  Cells result;
  if (const Cells* found = unExploreAreaDic.Find(areaID)) {
    // The shared list is taken before Remove, which erases the entry that found points to. The fog
    // gets its own copy in grids, so the list kept in the table stays full when grids is moved
    // away.
    result = *found;
    grids = *result;
    exploreAreaDic.Add(areaID, result);
    unExploreAreaDic.Remove(areaID);
  }
  // The tables already show the area as explored while the routine waits here. An id listed in
  // neither table sends no cells and gives the callback null.
  if (ExploreComp* fog = GetBaseMap().GetExploreComp()) co_await fog->ExploreAreaAllGrids(std::move(grids));
  if (callBack) callBack(result);
}

void HomeAreaComp::SetExploreAreaSync(int32_t areaID, AreaCallback callBack) {
  if (IsExploredArea(areaID)) return;
  std::vector<int32_t> grids;
  if (const Cells* found = unExploreAreaDic.Find(areaID)) {
    Cells cells = *found;
    grids = *cells;
    exploreAreaDic.Add(areaID, cells);
    // Here the callback runs before the fog takes the cells, the reverse of the routine's order,
    // and only for an area that was listed.
    if (callBack) callBack(cells);
    unExploreAreaDic.Remove(areaID);
  }
  if (ExploreComp* fog = GetBaseMap().GetExploreComp()) fog->ViewSetExploreGrids(grids);
}

HomeAreaComp::Cells HomeAreaComp::AreaGrids(int32_t areaID) const {
  if (const Cells* found = exploreAreaDic.Find(areaID)) return *found;
  if (const Cells* found = unExploreAreaDic.Find(areaID)) return *found;
  return nullptr;
}

// Scans the cell lists one after another, so a cell in no area costs a pass over both tables
// before -1 comes back.
int32_t HomeAreaComp::GetHomeAreaID(int32_t gridIndex) const {
  for (const AreaTable* table : {&exploreAreaDic, &unExploreAreaDic})
    for (const auto& [id, cells] : *table)
      if (std::find(cells->begin(), cells->end(), gridIndex) != cells->end()) return id;
  return -1;
}

int32_t HomeAreaComp::GetAreaLayer(int32_t mapGrid) const {
  const auto& basic = GetBaseMap().GetMapBasicData();
  return basic != nullptr ? basic->GetLayerValue("AreaLayer", mapGrid) : 0;
}

Platform::Engine::Vector2 HomeAreaComp::GetExploreAreaCenterPos(int32_t treeAreaID) {
  const Cells* found = exploreAreaDic.Find(treeAreaID);
  if (found == nullptr || (*found)->empty()) return {0, 0};
  std::vector<int32_t>& cells = **found;
  // This sorts the table's own list in place, so whoever shares that list sees the new order too.
  std::sort(cells.begin(), cells.end());
  const auto last = static_cast<int32_t>(cells.size()) - 1;
  const auto& basic = *GetBaseMap().GetMapBasicData();
  // With 12 cells the places are 5 and 10, and with 8 they are 5 and 7. With 4 cells both clamp to
  // 3, so A equals B and A is returned as it is.
  const int32_t a = cells[static_cast<size_t>(std::min(5, last))];
  const int32_t b = cells[static_cast<size_t>(std::min(10, last))];
  const Platform::Engine::Vector2 A{basic.PosX(a), basic.PosY(a)};
  const Platform::Engine::Vector2 B{basic.PosX(b), basic.PosY(b)};
  const float dx = B.x - A.x, dy = B.y - A.y;
  if (std::sqrt(dx * dx + dy * dy) > 0.00001f) return {(A.x + B.x) / 2, (A.y + B.y) / 2};
  return A;
}

int32_t HomeAreaComp::GetRandomBeachLogicGrid() {
  if (beachList.empty() || playerHome == nullptr) return -1;
  HomeMapBlockComp* grid = playerHome->HomeBlockComp();
  if (grid == nullptr) return -1;
  const std::vector<int32_t>& fishing = playerHome->AllFishingPoints();
  // Draws are independent and may repeat a cell, so the count is bounded, and -1 can come back
  // even though a usable beach cell exists.
  for (int32_t draw = 0; draw < ConfigTools::MaxRandomCount; ++draw) {
    const int32_t cell = beachList[static_cast<size_t>(GetBaseMap().RandomRange(0, static_cast<int32_t>(beachList.size())))];
    if (std::find(fishing.begin(), fishing.end(), cell) != fishing.end()) continue;
    // Kept as the game has it: a blocked map cell gives its middle logic
    // cell, a free one its first free logic cell.
    if (grid->IsMapBlockByMapGrid(cell)) return grid->MapToMiddleLogic(cell);
    // A cell with no free logic cell only uses up this draw.
    const int32_t free = grid->FindMapGridNotLogicBlockPoint(cell);
    if (free != -1) return free;
  }
  return -1;
}
