#pragma once

// HomeBuildingWorkerComp: the workers who live inside a building. This
// slice attaches the component and its life-cycle entry points; it makes
// and removes no workers yet, so buildings here have no staff.

#include "home/home_building_comp.h"

class HomeBuildingWorkerComp final : public HomeBuildingComp {
 public:
  using HomeBuildingComp::HomeBuildingComp;

  void Init() override {}
  void OnEnable() override {}
  void Disable() override {}

  // The building's real-valid mark changed.
  void OnChangeBuildingRealValid() {}
  // The server confirmed the building: its in-building workers may come.
  void CreateInBuildingWorkers() {}
};
