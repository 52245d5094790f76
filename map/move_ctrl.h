#pragma once

// MoveCtrl: walks a unit cell by cell along a route at a fixed time per
// cell. The cell reached follows from the elapsed time in one division, so
// a late step catches up without drift; every cell reached is told to the
// callback in order, which may stop the move there.
//
// Throws CommonLang::ArgumentException for a missing unit or callback, an
// empty path, or end cells not on the path in walking order.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "map_data/map_basic_data.h"

class BaseMapUnit;

class MoveCtrl {
 public:
  using ForceEnum = MapBasicData::ForceEnum;
  // (current cell, next cell, cells advanced, facing) -> true stops the
  // move there.
  using NextPointHandler = std::function<bool(int32_t current, int32_t next, int32_t interval, ForceEnum force)>;

  MoveCtrl(BaseMapUnit* mapUnit, NextPointHandler nextPointHandler);

  // Starts a move from `startPoint` to `finalPoint` along `path` at
  // `speedMS` per cell from `startMS`. With one cell or start = final the
  // callback hears (first, first, 0, ForceNone) and nothing moves.
  void StartRoute(std::span<const int32_t> path, int32_t startPoint, int32_t finalPoint, int64_t startMS,
                  int32_t speedMS);
  void SetNextRoute(std::span<const int32_t> path, int32_t startPoint, int32_t finalPoint, int64_t startMS,
                    int32_t speedMS) {
    StartRoute(path, startPoint, finalPoint, startMS, speedMS);
  }

  // Advances to the cell the elapsed time reaches; returns true once no
  // move runs or the callback stopped it. An undisturbed move reports its
  // end one step after it places the unit on the final cell.
  bool Update(int64_t currentTimeMS);

  // A cell ahead becomes the final one; at or behind the unit the move
  // stops with the unit placed there; off the route it stops where the
  // unit stands. Always false.
  bool ChangeFinalPoint(int32_t stopPoint);
  bool IsInNotMoveRoute(int32_t point) const;
  // Places the unit on `point` (while a move runs) and ends the move.
  void Stop(int32_t point);
  void StopMove();
  // Ends the move without placing the unit.
  void Over();

  int32_t IndexOf(int32_t point) const;
  bool IsMoving() const noexcept { return !route.empty(); }
  const std::vector<int32_t>& Route() const noexcept { return route; }
  int32_t StartPoint() const noexcept { return startPoint; }
  int32_t FinalPoint() const noexcept { return finalPoint; }
  int32_t FinalIndex() const noexcept { return finalIndex; }
  int32_t RouteIndex() const noexcept { return routeIndex; }
  int32_t NextRouteIndex() const noexcept { return nextRouteIndex; }
  ForceEnum MoveForce() const noexcept { return moveForce; }

 private:
  int32_t CellAt(int32_t position) const noexcept;
  ForceEnum ForceBetween(int32_t from, int32_t to) const;
  void PlaceUnit(int32_t cell);

  BaseMapUnit* mapUnit;
  NextPointHandler nextPointHandler;
  std::vector<int32_t> route;
  int32_t startPoint = -1;
  int32_t finalPoint = -1;
  int32_t startIndex = -1;
  int32_t finalIndex = -1;
  int32_t routeIndex = -1;
  int32_t nextRouteIndex = -1;
  int32_t speedMS = 0;
  int64_t startMS = 0;
  ForceEnum moveForce = ForceEnum::ForceNone;
};
