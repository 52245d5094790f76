#pragma once

// HomeRewardBox: one reward box (a chest of the home's clean-up events) on
// a map cell: its cell and view position, its opening window in home time,
// the rewards it granted and the chest effect for its cell's area.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/placement.h"

class PlayerHome;
class RewardData;

class HomeRewardBox {
 public:
  static constexpr int32_t kDefaultOpenUseMS = 3000;

  HomeRewardBox(PlayerHome* playerHome, int64_t boxId, int32_t openUseMS) noexcept
      : playerHome(playerHome), boxId(boxId), openUseMS(openUseMS) {}

  // Sets the cell and its view position.
  void SetMapGrid(int32_t mapGrid);
  float PosX() const noexcept { return mapPos.x; }
  float PosY() const noexcept { return mapPos.y; }
  int32_t TotalMS() const noexcept { return static_cast<int32_t>(finalOpeningMS - startOpeningMS); }
  // Refreshes passMS; true once `currentMS` reaches the end of the opening.
  bool CheckOpeningFinal(int64_t currentMS) noexcept {
    passMS = currentMS - startOpeningMS;
    return currentMS >= finalOpeningMS;
  }
  // Calls openedAction once.
  void OnOpened();
  // The chest effect for the cell's "AreaLayer" value; looked up until found.
  const std::string& GetEffectKey();

  PlayerHome* playerHome = nullptr;
  int64_t boxId = 0;
  int32_t mapGridPos = 0;
  int32_t zOrder = 0;
  int32_t boxConfigId = 0;
  int64_t startOpeningMS = 0;
  int64_t finalOpeningMS = 0;
  int64_t passMS = 0;
  std::vector<std::shared_ptr<RewardData>> allRewards;
  Platform::Engine::Vector3 mapPos{};
  std::string effectKey;
  std::function<void()> openedAction;
  int32_t openUseMS = kDefaultOpenUseMS;
};
