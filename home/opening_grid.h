#pragma once

// OpeningGrid: a proposed pivot cell for a new building, and the building
// whose free side supplied it (null when the cell came from the view).

#include <cstdint>
#include <memory>
#include <utility>

class HomeBuildingDE;

class OpeningGrid {
 public:
  OpeningGrid() = default;
  OpeningGrid(std::shared_ptr<HomeBuildingDE> building, int32_t index) noexcept
      : gridIndex(index), buildingDE(std::move(building)) {}

  void Clear() noexcept {
    gridIndex = -1;
    buildingDE.reset();
  }
  bool IsEmpty() const noexcept { return gridIndex < 0 && buildingDE == nullptr; }

  int32_t gridIndex = -1;
  std::shared_ptr<HomeBuildingDE> buildingDE;
};
