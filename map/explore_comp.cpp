/*
 * Flips fog bits and reports the change to the view. The writers set their bits before calling a
 * listener, so one that reads the component back sees the finished state. Cells are passed on
 * whole, those already in that state included. The routines wrap ViewSetExploreGrids and spread
 * areas over frames.
 */
#include "map/explore_comp.h"

#include "map/base_map.h"
#include "map_data/map_basic_data.h"

using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

void ExploreComp::Init() {
  mExploreArray = LongBitArray(mBaseMap->CellCount(), mBaseMap->MaxCol());
}

void ExploreComp::Reset() {
  mExploreArray.Clear();
  exploreListHandler = nullptr;
  exploreHashSetHandler = nullptr;
}

MapTypeEnum ExploreComp::MapKind() const noexcept { return mBaseMap->GetMapType(); }

bool ExploreComp::IsExplore(float posX, float posY) const {
  const auto& basic = mBaseMap->GetMapBasicData();
  // Without a grid every cell is outside it, and reads as explored.
  return basic == nullptr || IsExplore(basic->PosToGridIndex(posX, posY));
}

bool ExploreComp::IsExplore(std::span<const int32_t> grids) const noexcept {
  // One explored cell decides; an empty list reads as unexplored.
  for (const int32_t grid : grids)
    if (mExploreArray.Item(grid)) return true;
  return false;
}

void ExploreComp::ViewSetExploreGrids(const std::vector<int32_t>& grids) {
  if (grids.empty()) return;
  for (const int32_t grid : grids) mExploreArray.SetItem(grid, true);
  // The copy keeps the function alive if it reassigns the slot while running.
  if (const ListHandler handler = exploreListHandler) handler(MapKind(), grids, ExploreStateEnum::Explore);
}

void ExploreComp::ViewSetExploreGridsByArray(std::span<const int32_t> grids) {
  if (grids.empty()) return;
  for (const int32_t grid : grids) mExploreArray.SetItem(grid, true);
  if (const ArrayHandler handler = exploreArrayHandler)
    handler(MapKind(), std::vector<int32_t>(grids.begin(), grids.end()), ExploreStateEnum::Explore);
}

void ExploreComp::ViewSetExloreGridsByHashSet(const std::unordered_set<int32_t>& grids) {
  for (const int32_t grid : grids) mExploreArray.SetItem(grid, true);
  if (const HashSetHandler handler = exploreHashSetHandler) handler(MapKind(), grids, ExploreStateEnum::Explore);
}

void ExploreComp::HideExploreGrids(const std::vector<int32_t>& grids) {
  if (grids.empty()) return;
  for (const int32_t grid : grids) mExploreArray.SetItem(grid, false);
  // Shares the slot with ViewSetExploreGrids; the state argument tells the two apart.
  if (const ListHandler handler = exploreListHandler) handler(MapKind(), grids, ExploreStateEnum::UnExplore);
}

// Taken by value so the routine owns the areas across its waits; the caller's map may be gone by
// then.
Routine ExploreComp::ExploreAreas(AreaGridsMap areas) {
  // Three areas take three frame waits; one with no cells still costs its wait but tells no
  // listener.
  for (const auto& entry : areas) co_await ExploreAreaAllGrids(entry.second);
}

Routine ExploreComp::ExploreAreaAllGrids(std::vector<int32_t> grids) {
  ViewSetExploreGrids(grids);
  co_await NextFrame{};
}

Routine ExploreComp::SetExploreGridsView(std::vector<int32_t> grids) {
  ViewSetExploreGrids(grids);
  co_await NextFrame{};
}
