#pragma once

// HomeWorkerUnit: one worker unit of the home, as far as the worker
// registry and the grid's searches see it: its id and where it stands (a
// logic cell and the map cell that holds it). Orders, avatar and moves join
// it later.
//
// Threading: main thread only.

#include <cstdint>

class PlayerHome;

class HomeWorkerUnit {
 public:
  HomeWorkerUnit(int64_t id, PlayerHome* playerHome) noexcept : mId(id), mPlayerHome(playerHome) {}
  HomeWorkerUnit(const HomeWorkerUnit&) = delete;
  HomeWorkerUnit& operator=(const HomeWorkerUnit&) = delete;

  int64_t Id() const noexcept { return mId; }
  PlayerHome* GetPlayerHome() const noexcept { return mPlayerHome; }
  // -1 until placed.
  int32_t MapGridIndex() const noexcept { return mMapGridIndex; }
  int32_t LogicGridIndex() const noexcept { return mLogicGridIndex; }

  // Places the unit on a logic cell (and so on the map cell holding it); a
  // cell off the grid stands on no map cell.
  void SetLogicGridIndex(int32_t logicGridIndex);
  // Places the unit on the middle logic cell of a map cell; a cell off the
  // map gives no logic cell.
  void SetMapGridIndex(int32_t mapGridIndex);

 private:
  int64_t mId;
  PlayerHome* mPlayerHome;
  int32_t mMapGridIndex = -1;
  int32_t mLogicGridIndex = -1;
};
