/*
 * Moves a reward box through its life: filed as unopened, then opening on a timer, then gone.
 * allRewardBoxs and allOpeningBoxs hold the two stages by id, while posAllBoxs maps a cell to an
 * id through both. OpenRewardBox moves a box from the first map to the second, and Update finishes
 * it once its time has come, then frees the cell.
 */
#include "home/home_map_reward_box_comp.h"

#include <utility>

#include "game_utils/fun.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_reward_box.h"
#include "home/player_home.h"

HomeMapRewardBoxComp::HomeMapRewardBoxComp(BaseMap& map)
    : MapComponent(map), playerHome(dynamic_cast<PlayerHome*>(&map)) {
  // BlockCell and FindCellOfKind use playerHome unchecked and rely on this flag.
  isValid = playerHome != nullptr;
}

void HomeMapRewardBoxComp::ClearAllListeners() {
  onAppendRewardBox = nullptr;
  onStartOpenRewardBox = nullptr;
  onFinishedOpenRewardBox = nullptr;
}

void HomeMapRewardBoxComp::BlockCell(int32_t mapGrid, bool block) {
  // Without a block component the cell is not marked, but the box is still filed.
  if (HomeMapBlockComp* grid = playerHome->HomeBlockComp()) grid->SetBuildingBlock(mapGrid, 1, 1, 1, 1, block);
}

void HomeMapRewardBoxComp::AppendRewardBox(const BoxRef& boxData) {
  if (boxData == nullptr || allRewardBoxs.ContainsKey(boxData->boxId)) return;
  allRewardBoxs.TryAdd(boxData->boxId, boxData);
  posAllBoxs.TryAdd(boxData->mapGridPos, boxData->boxId);  // the first box keeps the cell
  BlockCell(boxData->mapGridPos, true);
  // Called last, so the handler finds the box filed and its cell already blocked.
  if (onAppendRewardBox) onAppendRewardBox(boxData);
}

int32_t HomeMapRewardBoxComp::FindCellOfKind(int32_t kind) {
  if (kind == kAreaFishing) return playerHome->GetRandomAroundFishingPointMapGrid();
  HomeConstructionComp* construction = playerHome->Constrcution();
  HomeMapBlockComp* grid = playerHome->HomeBlockComp();
  // -1 tells AppendRandomPosRewardBox to go on to the next kind.
  if (construction == nullptr || grid == nullptr) return -1;
  const auto building = construction->RandomBuilding(kind);
  if (building == nullptr) return -1;
  const auto door = building->GetRandomDoor();
  return grid->FindAroundMapGridCanMoveAndNoUserMapGrid(door->mapGridIndex, HomeMapBlockComp::AroundMapGridSize + 2);
}

void HomeMapRewardBoxComp::AppendRandomPosRewardBox(const BoxRef& rewardBox) {
  if (rewardBox == nullptr) return;
  // One cycle of the kinds: past it no kind will yield a cell either.
  for (size_t attempt = 0; attempt < kConstConfigAreaList.size(); ++attempt) {
    const int32_t kind = kConstConfigAreaList[static_cast<size_t>(offlineConfigIndex)];
    // The index outlives the call and moves on even when the kind yields no cell. Starting at 6,
    // kind 2 is tried; if it fails, index 7 gives kind 3, and a success there leaves the index at
    // 0, so the next box starts with kind 1.
    offlineConfigIndex = (offlineConfigIndex + 1) % static_cast<int32_t>(kConstConfigAreaList.size());
    const int32_t cell = FindCellOfKind(kind);
    if (cell == -1) continue;
    // Must precede AppendRewardBox, which files and blocks by the box's mapGridPos.
    rewardBox->SetMapGrid(cell);
    AppendRewardBox(rewardBox);
    return;
  }
  Fun::LogErr("HomeMapRewardBoxComp AppendRandomPosRewardBox: no free cell for reward box", rewardBox->boxId,
              "after", static_cast<int32_t>(kConstConfigAreaList.size()), "tries, the box is dropped");
}

void HomeMapRewardBoxComp::OpenRewardBox(int64_t boxId, std::vector<std::shared_ptr<RewardData>> rewards) {
  const BoxRef box = GetNotOpenBoxById(boxId);
  if (box == nullptr) return;
  box->allRewards = std::move(rewards);
  allRewardBoxs.Remove(boxId);  // its cell stays filed until it has opened
  // An opening already running under this id keeps its own box and timer.
  if (allOpeningBoxs.ContainsKey(boxId)) return;
  box->startOpeningMS = mBaseMap->CurrentTimeMS();
  // A box started at 10000 with an openUseMS of 3000 gets 13000.
  box->finalOpeningMS = box->startOpeningMS + box->openUseMS;
  allOpeningBoxs.TryAdd(boxId, box);
  if (onStartOpenRewardBox) onStartOpenRewardBox(box);
}

void HomeMapRewardBoxComp::Update(int64_t currentTime, int32_t /*frame*/) {
  if (allOpeningBoxs.Count() == 0) return;
  // Due ids are collected first because finishing a box removes it from the map being walked, and
  // handlers may change the map too.
  std::vector<int64_t> opened;
  for (const auto& entry : allOpeningBoxs)
    if (entry.Value->CheckOpeningFinal(currentTime)) opened.push_back(entry.Key);
  for (const int64_t id : opened) {
    const BoxRef* found = allOpeningBoxs.Find(id);
    if (found == nullptr) continue;  // a handler may have reset the component
    // A copy, because Remove drops the map's reference while the box is still needed for its cell
    // and the handler.
    const BoxRef box = *found;
    box->OnOpened();
    allOpeningBoxs.Remove(id);
    posAllBoxs.Remove(box->mapGridPos);
    BlockCell(box->mapGridPos, false);
    if (onFinishedOpenRewardBox) onFinishedOpenRewardBox(box);
  }
}

void HomeMapRewardBoxComp::Reset() {
  // Walks the boxes rather than posAllBoxs, which holds one id per cell, and does so before Clear
  // because the cell numbers come from the boxes.
  for (const auto& entry : allRewardBoxs) BlockCell(entry.Value->mapGridPos, false);
  allRewardBoxs.Clear();
  for (const auto& entry : allOpeningBoxs) BlockCell(entry.Value->mapGridPos, false);
  posAllBoxs.Clear();
}

// Goes from cell to id, then from id to box. The second step fails for an opening box, since
// OpenRewardBox took its id out of allRewardBoxs while posAllBoxs still lists it.
HomeMapRewardBoxComp::BoxRef HomeMapRewardBoxComp::GetNotOpenBoxByMapGrid(int32_t mapGrid) const {
  const int64_t* boxId = posAllBoxs.Find(mapGrid);
  return boxId != nullptr ? GetNotOpenBoxById(*boxId) : nullptr;
}

HomeMapRewardBoxComp::BoxRef HomeMapRewardBoxComp::GetNotOpenBoxById(int64_t boxId) const {
  const BoxRef* found = allRewardBoxs.Find(boxId);
  return found != nullptr ? *found : nullptr;
}

int64_t HomeMapRewardBoxComp::GetNotOpenBoxIdInMapGrid(int32_t mapGrid) const {
  const int64_t* boxId = posAllBoxs.Find(mapGrid);
  return boxId != nullptr ? *boxId : 0;
}
