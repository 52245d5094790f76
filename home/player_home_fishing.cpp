// PlayerHome's fishing points: the map's event kind 1 cells, each with a
// flag telling whether a fisher is there, and the shore cells (event kind
// 2) where a fisherman may stand. Every draw is the home's RandomRange.

#include <algorithm>

#include "home/fishing_around_point.h"
#include "home/home_map_block_comp.h"
#include "home/home_worker_comp.h"
#include "home/player_home.h"
#include "map_data/map_basic_data.h"

namespace {

// Hands back a reference without copying: the layer's own list, or a static empty one when the map
// data, its event layer or the list for that kind is null. Being static, the fallback stays valid
// after the return, so callers can loop without a null check.
const std::vector<int32_t>& FishingEventCells(const MapBasicData* basic, int32_t kind) {
  static const std::vector<int32_t> kNone;
  if (basic == nullptr || basic->eventLayer == nullptr) return kNone;
  const std::vector<int32_t>* cells = basic->eventLayer->GetEvents(kind);
  return cells != nullptr ? *cells : kNone;
}

bool FishingListHolds(const std::vector<int32_t>& list, int32_t cell) {
  return std::find(list.begin(), list.end(), cell) != list.end();
}

}  // namespace

// Rebuilds both lists from the map data, so a second call puts the fisher flags back to false.
// Repeated cells are entered once: 5, 7, 5 gives the entries 5 and 7.
void PlayerHome::InitAllFishingPoints() {
  allFishingPointDic.clear();
  for (const int32_t cell : FishingEventCells(basicData.get(), 1))
    if (std::none_of(allFishingPointDic.begin(), allFishingPointDic.end(), [cell](const auto& e) { return e.first == cell; }))
      allFishingPointDic.emplace_back(cell, false);
  // This is a copy, so the shore searches below see nothing until this method has run.
  allAroundFishPoints = FishingEventCells(basicData.get(), 2);
}

const std::vector<int32_t>& PlayerHome::AllFishingPoints() const { return FishingEventCells(basicData.get(), 1); }

bool PlayerHome::HasExploredAndEmptyFishingPoint() const {
  return std::any_of(allFishingPointDic.begin(), allFishingPointDic.end(), [](const auto& e) { return !e.second; });
}

// The size is passed as the upper bound, so RandomRange must exclude its maximum: with 3 points
// the draw has to be 0, 1 or 2. The cells come straight from the event layer, so a repeated cell
// is drawn more often.
int32_t PlayerHome::GetRandomFishingPoint() {
  const std::vector<int32_t>& points = AllFishingPoints();
  if (points.empty()) return -1;
  return points[static_cast<size_t>(RandomRange(0, static_cast<int32_t>(points.size())))];
}

// False means either a free point or a cell that isn't in the list.
bool PlayerHome::HasFisher(int32_t mapGrid) const {
  for (const auto& [cell, fisher] : allFishingPointDic)
    if (cell == mapGrid) return fisher;
  return false;
}

// `index` is compared with the stored cell number, not with a position in the list; an unknown
// cell changes nothing.
void PlayerHome::SetFisherFlag(int32_t index, bool value) {
  for (auto& entry : allFishingPointDic)
    if (entry.first == index) entry.second = value;
}

template <class Fn>
void PlayerHome::ForEachShoreNeighbour(int32_t mapGrid, Fn&& fn) const {
  if (basicData == nullptr || !basicData->IsInMap(mapGrid)) return;
  const int32_t col = basicData->Col(mapGrid), row = basicData->Row(mapGrid);
  for (const auto& [dc, dr] : HomeMapBlockComp::OutSideGrids_8) {
    if (!basicData->IsInMap(col + dc, row + dr)) continue;  // no wrap across a row end
    const int32_t near = basicData->ToIndex(col + dc, row + dr);
    if (FishingListHolds(allAroundFishPoints, near)) fn(near);
  }
}

// Gives up with -1 after ten draws. Draws may repeat, so -1 doesn't prove that all shore cells are
// blocked or occupied. The result is a map cell, not a logic grid.
int32_t PlayerHome::GetRandomAroundFishingPointMapGrid() {
  if (allAroundFishPoints.empty() || homeBlockComp == nullptr) return -1;
  for (int32_t draw = 0; draw < 10; ++draw) {
    const int32_t cell = allAroundFishPoints[static_cast<size_t>(RandomRange(0, static_cast<int32_t>(allAroundFishPoints.size())))];
    if (!homeBlockComp->IsMapBlockByMapGrid(cell) && Worker()->GetWorkerByMapGrid(cell) == nullptr) return cell;
  }
  return -1;
}

// Gathers the matching neighbours first and draws once among them, then converts the chosen map
// cell to a logic grid.
int32_t PlayerHome::GetRandomAroundFishPointLogicLocation(int32_t fishPoint) {
  if (homeBlockComp == nullptr) return -1;
  std::vector<int32_t> found;
  ForEachShoreNeighbour(fishPoint, [&](int32_t near) {
    // Kept as the game has it: the neighbour must have a worker on it.
    if (!homeBlockComp->IsMapBlockByMapGrid(near) && Worker()->GetWorkerByMapGrid(near) != nullptr) found.push_back(near);
  });
  if (found.empty()) return -1;
  return homeBlockComp->MapToMiddleLogic(found[static_cast<size_t>(RandomRange(0, static_cast<int32_t>(found.size())))]);
}

// Tries the points in random order without repeats until one has a place to stand; null means none
// had. The fisher flags aren't read here.
CommonLang::Ref<FishingAroundPoint> PlayerHome::GetRandomAroundFishingPoint() {
  if (homeBlockComp == nullptr) return nullptr;
  std::vector<int32_t> points;
  for (const auto& entry : allFishingPointDic) points.push_back(entry.first);
  std::vector<int32_t> stands;
  while (!points.empty()) {
    const int32_t at = RandomRange(0, static_cast<int32_t>(points.size()));
    const int32_t point = points[static_cast<size_t>(at)];
    // Removing the drawn point is what ends the loop when no point has a usable neighbour.
    points.erase(points.begin() + at);
    stands.clear();
    ForEachShoreNeighbour(point, [&](int32_t near) {
      // A blocked neighbour can still add a logic grid if the search inside it gives a positive
      // one; an unblocked neighbour adds its middle.
      if (homeBlockComp->IsMapBlockByMapGrid(near)) {
        const int32_t free = homeBlockComp->FindMapGridNotLogicBlockPoint(near);
        if (free > 0) stands.push_back(free);
      } else {
        stands.push_back(homeBlockComp->MapToMiddleLogic(near));
      }
    });
    if (stands.empty()) continue;
    auto around = std::make_shared<FishingAroundPoint>();
    around->fishingMapGrid = point;
    around->targetLogicGrid = stands[static_cast<size_t>(RandomRange(0, static_cast<int32_t>(stands.size())))];
    return around;
  }
  return nullptr;
}
