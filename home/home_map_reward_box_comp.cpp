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
  isValid = playerHome != nullptr;
}

void HomeMapRewardBoxComp::ClearAllListeners() {
  onAppendRewardBox = nullptr;
  onStartOpenRewardBox = nullptr;
  onFinishedOpenRewardBox = nullptr;
}

void HomeMapRewardBoxComp::BlockCell(int32_t mapGrid, bool block) {
  if (HomeMapBlockComp* grid = playerHome->HomeBlockComp()) grid->SetBuildingBlock(mapGrid, 1, 1, 1, 1, block);
}

void HomeMapRewardBoxComp::AppendRewardBox(const BoxRef& boxData) {
  if (boxData == nullptr || allRewardBoxs.count(boxData->boxId) != 0) return;
  allRewardBoxs.emplace(boxData->boxId, boxData);
  posAllBoxs.emplace(boxData->mapGridPos, boxData->boxId);  // the first box keeps the cell
  BlockCell(boxData->mapGridPos, true);
  if (onAppendRewardBox) onAppendRewardBox(boxData);
}

int32_t HomeMapRewardBoxComp::FindCellOfKind(int32_t kind) {
  if (kind == kAreaFishing) return playerHome->GetRandomAroundFishingPointMapGrid();
  HomeConstructionComp* construction = playerHome->Constrcution();
  HomeMapBlockComp* grid = playerHome->HomeBlockComp();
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
    offlineConfigIndex = (offlineConfigIndex + 1) % static_cast<int32_t>(kConstConfigAreaList.size());
    const int32_t cell = FindCellOfKind(kind);
    if (cell == -1) continue;
    rewardBox->SetMapGrid(cell);
    AppendRewardBox(rewardBox);
    return;
  }
  Fun::LogErr("HomeMapRewardBoxComp AppendRandomPosRewardBox: no free cell for reward box", rewardBox->boxId,
              "after", static_cast<int32_t>(kConstConfigAreaList.size()), "tries, the box is dropped");
}

void HomeMapRewardBoxComp::OpenRewardBox(int64_t boxId, std::vector<std::shared_ptr<RewardData>> rewards) {
  const auto it = allRewardBoxs.find(boxId);
  if (it == allRewardBoxs.end()) return;
  const BoxRef box = it->second;
  box->allRewards = std::move(rewards);
  allRewardBoxs.erase(it);  // its cell stays filed until it has opened
  if (allOpeningBoxs.count(boxId) != 0) return;
  box->startOpeningMS = mBaseMap->CurrentTimeMS();
  box->finalOpeningMS = box->startOpeningMS + box->openUseMS;
  allOpeningBoxs.emplace(boxId, box);
  if (onStartOpenRewardBox) onStartOpenRewardBox(box);
}

void HomeMapRewardBoxComp::Update(int64_t currentTime, int32_t /*frame*/) {
  if (allOpeningBoxs.empty()) return;
  std::vector<int64_t> opened;
  for (const auto& [id, box] : allOpeningBoxs)
    if (box->CheckOpeningFinal(currentTime)) opened.push_back(id);
  for (const int64_t id : opened) {
    const auto it = allOpeningBoxs.find(id);
    if (it == allOpeningBoxs.end()) continue;
    const BoxRef box = it->second;
    box->OnOpened();
    allOpeningBoxs.erase(id);
    posAllBoxs.erase(box->mapGridPos);
    BlockCell(box->mapGridPos, false);
    if (onFinishedOpenRewardBox) onFinishedOpenRewardBox(box);
  }
}

void HomeMapRewardBoxComp::Reset() {
  for (const auto& [id, box] : allRewardBoxs) BlockCell(box->mapGridPos, false);
  allRewardBoxs.clear();
  for (const auto& [id, box] : allOpeningBoxs) BlockCell(box->mapGridPos, false);
  posAllBoxs.clear();
}

HomeMapRewardBoxComp::BoxRef HomeMapRewardBoxComp::GetNotOpenBoxByMapGrid(int32_t mapGrid) const {
  const auto it = posAllBoxs.find(mapGrid);
  return it != posAllBoxs.end() ? GetNotOpenBoxById(it->second) : nullptr;
}

HomeMapRewardBoxComp::BoxRef HomeMapRewardBoxComp::GetNotOpenBoxById(int64_t boxId) const {
  const auto it = allRewardBoxs.find(boxId);
  return it != allRewardBoxs.end() ? it->second : nullptr;
}

int64_t HomeMapRewardBoxComp::GetNotOpenBoxIdInMapGrid(int32_t mapGrid) const {
  const auto it = posAllBoxs.find(mapGrid);
  return it != posAllBoxs.end() ? it->second : 0;
}
