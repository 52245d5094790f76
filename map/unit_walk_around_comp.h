#pragma once

// UnitWalkAroundComp: a unit that wanders: after each finished move it
// idles for a wait drawn from the map's deterministic random. The wait's
// upper bound is shared by all instances and refreshed from the constant
// table whenever one is made.

#include <cstdint>
#include <functional>

#include "map/unit_comp.h"
#include "map/unit_status_enum.h"
#include "map/unit_status_move.h"

class UnitWalkAroundComp : public UnitComp {
 public:
  using FindWalkAroundPoint = std::function<int32_t(BaseMapUnit&)>;

  // Milliseconds; 2000 until a constant table is loaded.
  static inline int32_t WaitWalkAroundMS = 2000;

  explicit UnitWalkAroundComp(BaseMapUnit& mapUnit);

  void Init() override {}

  void RegistDelegate(FindWalkAroundPoint findPoint, UnitStatusMove::MoveNextPoint moveNext);
  bool IsStart() const noexcept { return isStart; }
  void StartWalkAround() noexcept { isStart = true; }
  void StopWalkAround() noexcept { isStart = false; }
  void ChangeToMove() {}
  // Idles the unit until server time + RandomRange(1000, WaitWalkAroundMS).
  void ChangeToWait();
  void MoveFinish(BaseMapUnit& unit);

  int64_t WaitMS() const noexcept { return waitMS; }
  UnitStatusEnum CurrentStep() const noexcept { return currentStep; }

 private:
  bool isStart = false;
  FindWalkAroundPoint findWalkAroundPoint;
  UnitStatusMove::MoveNextPoint moveNextPoint;
  int64_t waitMS = 0;
  UnitStatusEnum currentStep = UnitStatusEnum::None;
};
