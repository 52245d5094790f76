#pragma once

// UnitMoveCtrl: walks a unit along a route in fixed ticks of deltaMS and
// slides its view position between cells. Distances are measured in
// milliseconds of walking (moveSpeed per cell). The callback hears the
// start of every leg and may end the move there; an ended move tells the
// location's move-finished listener.
//
// Throws CommonLang::ArgumentException for an empty path or end cells not
// on the path in walking order.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "map_data/map_basic_data.h"
#include "platform/engine/placement.h"

class BaseMapUnit;

class UnitMoveCtrl {
 public:
  using ForceEnum = MapBasicData::ForceEnum;
  // (current cell, next cell, facing) -> true ends the move.
  using MoveNextPoint = std::function<bool(int32_t current, int32_t next, ForceEnum force)>;

  UnitMoveCtrl(BaseMapUnit& mapUnit, MoveNextPoint moveNextPoint, int32_t deltaMS);

  // Starts a move at `speed` ms per cell; with one cell or start = final
  // the callback hears (first, first, ForceNone) and nothing moves.
  void SetPath(std::span<const int32_t> pathPoints, int32_t startPoint, int32_t finalPoint, int32_t speed);
  // Runs the ticks the time since the last step holds; true once the move
  // has ended (or none runs).
  bool Update(int64_t currentTimeMS, int32_t frame);
  // Moves the end of the move to `point`; returns true iff that cell lies
  // behind the unit (the unit then stops where it stands).
  bool ChangeFinalPoint(int32_t point);
  // Ends the move: tells the move-finished listener, clears the route.
  void Over();

  int32_t FinalGridIndex() const noexcept { return route.empty() ? -1 : finalPoint; }
  const std::vector<int32_t>& Route() const noexcept { return route; }
  int32_t MoveIndex() const noexcept { return moveIndex; }
  int32_t MoveNextIndex() const noexcept { return moveNextIndex; }
  int32_t TotalDis() const noexcept { return totalDis; }
  int32_t MoveDis() const noexcept { return moveDis; }
  float Percent() const noexcept { return percent; }

 private:
  // One tick; true when the move ended.
  bool Check();
  void SetUpLeg();
  void PlaceAlongLeg();
  int32_t CellAt(int32_t position) const noexcept;
  int32_t IndexOf(int32_t point) const;
  const MapBasicData* Data() const;

  BaseMapUnit* mapUnit;
  MoveNextPoint moveNextPoint;
  int32_t deltaMS;
  std::vector<int32_t> route;
  int32_t startPoint = -1;
  int32_t finalPoint = -1;
  int32_t moveSpeed = 0;
  int32_t totalDis = 0;
  int32_t moveDis = 0;
  int64_t lastUpdateTime = 0;
  int32_t moveIndex = -1;
  int32_t moveNextIndex = -1;
  ForceEnum moveForce = ForceEnum::ForceNone;
  int32_t passTime = 0;
  int32_t tempCount = 0;
  int32_t stepDis = 0;
  Platform::Engine::Vector3 pos1{};
  Platform::Engine::Vector3 pos2{};
  Platform::Engine::Vector3 front{};
  float percent = 0;
};
