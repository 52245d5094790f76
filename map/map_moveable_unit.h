#pragma once

// MapMoveableUnit: one unit walked by a logic map's moveable component,
// with its own copy of the path; UnitMove: the walk along that path by
// time. The walk reports to its record, which sends the start, move-to
// and final events through its logic's event queues.
//
// A path that does not hold its start cell (an empty one included) is
// refused when set: the record sends the final event at the start cell at
// once and never walks.
//
// Records and walks are pooled (class-wide, any thread); a record and its
// walk are used on the main thread only.

#include <cstdint>
#include <memory>

#include "game_utils/list_int_pool.h"
#include "map/map_logic_events.h"

class AMapBaseLogic;
class MapMoveableUnit;

enum class MapUnitStatusEnum : int32_t { None = 0, Idle = 1, Move = 2 };

class UnitMove final : public LogicPooled<UnitMove> {
 public:
  using ForceEnum = MapBasicData::ForceEnum;
  // Spares kept before one is lent again.
  static constexpr int kKeepSpare = 10;

  // A spare walk only while more than kKeepSpare wait; else a new one.
  static std::shared_ptr<UnitMove> Get() { return Pool().GetKeeping(kKeepSpare); }

  // Takes the walk for `unit` along `route` from `startPoint`; false (the
  // record told of its end at `startPoint`) without a route or when the
  // route does not hold `startPoint`.
  bool Set(MapMoveableUnit& unit, ListInt route, int32_t startPoint, int32_t speedMS,
           bool sameLength);
  // Begins at `startMS` with the start event.
  void Start(int64_t startMS);
  // Reports every cell reached by `time`, then the final event once the
  // last is reached.
  void Run(int64_t time);
  void Stop() noexcept { running = false; }
  void Reset() noexcept;

  bool IsRunning() const noexcept { return running; }
  int32_t CurrentIndex() const noexcept { return currentIndex; }
  int32_t RunPoint() const noexcept { return runPoint; }

 private:
  // The route's cell at `index`; -1 off the route.
  int32_t CellAt(int32_t index) const;
  ForceEnum Facing(int32_t fromCell, int32_t toCell) const;

  MapMoveableUnit* moveUnit = nullptr;
  int32_t startPoint = -1;
  int32_t finalPoint = -1;
  int32_t routeLength = 0;
  int32_t startIndex = -1;
  int32_t finalIndex = -1;
  int32_t currentIndex = -1;
  int32_t nextIndex = -1;
  int32_t moveIndex = -1;
  int32_t runPoint = -1;
  int32_t speedMS = 0;
  int64_t startMS = 0;
  ListInt route;
  bool running = false;
  ForceEnum moveForce = ForceEnum::ForceNone;
  bool sameLength = false;
  float moveDis = 0;
  float totalDis = 0;
};

class MapMoveableUnit final : public LogicPooled<MapMoveableUnit> {
 public:
  using ForceEnum = MapBasicData::ForceEnum;

  // Prepares the record for a walk: its own copy of `path`, a fresh walk
  // and status Move; false (status Idle, the final event sent at
  // `startPoint`) when the walk refuses the path.
  bool SetMovePath(AMapBaseLogic& logic, int64_t unitId, const ListInt& path, int32_t startPoint,
                   int32_t speedMS, bool sameLength);
  // Status Idle; the walk goes back to its pool.
  void RecvStopMove();
  void Start(int64_t time);
  // Runs the walk while the record is in use and moving; always false.
  bool Update(int64_t time);

  void OnStartMove(int32_t current, int32_t next, ForceEnum facing);
  void OnMoveTo(int32_t current, int32_t next, ForceEnum facing);
  // Status Idle, and the final event.
  void OnStopMove(int32_t finalPoint);

  // Unit id -1, status None, the path back to the list pool; the walk stays.
  void Reset();

  int64_t GetUnitId() const noexcept { return unitId; }
  MapUnitStatusEnum GetUnitStatus() const noexcept { return UnitStatus; }
  bool IsSameLength() const noexcept { return sameLength; }
  AMapBaseLogic* GetBaseLogic() const noexcept { return BaseLogic; }
  const ListInt& GetMovePath() const noexcept { return movePath; }
  UnitMove* GetUnitMove() const noexcept { return unitMove.get(); }

 private:
  void Send(std::shared_ptr<MapB2MBaseEvent> event);

  int64_t unitId = -1;
  std::shared_ptr<UnitMove> unitMove;
  ListInt movePath;
  bool sameLength = true;
  MapUnitStatusEnum UnitStatus = MapUnitStatusEnum::None;
  AMapBaseLogic* BaseLogic = nullptr;
};
