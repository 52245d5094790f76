#pragma once

// PlayerHomeGrid: a PlayerHome as ConfigTools' home helpers read it. Draws
// go to the home's own random. The building reads answer "none" (-1 or
// null) until the construction registry fills them.
//
// Threading: main thread, as the home.

#include "config/ports/home_grid.h"

class PlayerHome;

class PlayerHomeGrid final : public IHomeGrid {
 public:
  explicit PlayerHomeGrid(PlayerHome& home) noexcept : mHome(home) {}

  int32_t RandomRange(int32_t min, int32_t max) override;
  int32_t ToIndex(int32_t col, int32_t row) const override;
  int32_t LogicSize() const override;
  int32_t LogicMaxCol() const override;
  int32_t MapToLTLogic(int32_t mapGrid) const override;
  int32_t MapToMiddleLogic(int32_t mapGrid) const override;
  bool IsLogicBlockByMapGrid(int32_t mapGrid) const override;
  int32_t FindMapGridNotLogicBlockPoint(int32_t mapGrid) const override;
  bool IsExploredGrid(int32_t mapGrid) const override;
  int32_t GetRandomBeachLogicGrid() override;
  int32_t GetMapGridByAreaIndex(const HomeBuildingDE& building, int32_t areaIndex) const override;
  CommonLang::Ref<HomeBuildingDE> GetRandomBuildingBySubType(int32_t buildingSub) override;
  CommonLang::Ref<DoorPos> GetRandomDoor(HomeBuildingDE& building) override;
  CommonLang::Ref<FishingAroundPoint> GetRandomAroundFishingPoint() override;

 private:
  PlayerHome& mHome;
};
