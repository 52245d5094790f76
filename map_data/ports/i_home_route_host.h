#pragma once

// The home map as its route searches see it. The home scene map (a later
// folder) implements these; tests use fakes over ASCII grids.

#include <array>
#include <cstdint>
#include <memory>

// The logic grid of a home map, read by a search on a pool worker while the
// map's owner waits for it. The owner changes block data only between
// searches; the explore bits are read under the map's own lock.
class IHomeRouteHost {
 public:
  virtual ~IHomeRouteHost() = default;

  // The eight neighbour offsets of a logic index, directions 0 to 7 (up,
  // up-right, right, down-right, down, down-left, left, up-left); element 4
  // (down) is the logic grid's width.
  virtual const std::array<int32_t, 8>& OutsideLogicPoint_8() const = 0;
  // The step cost of direction `d`.
  virtual int32_t GetOutsideG(int32_t d) const = 0;
  // These three answer false, never fail, for an index outside the grid.
  virtual bool IsLogicPointBlocked(int32_t logicPoint) const = 0;
  virtual bool IsLogicPointExplore(int32_t logicPoint) const = 0;
  // Not blocked, explored, and block-ignoring or free of buildings.
  virtual bool IsMoveablePoint(int32_t logicPoint) const = 0;

  // The offsets of a logic grid `width` cells wide, in direction order.
  static constexpr std::array<int32_t, 8> OutsideLogicPointsOf(int32_t width) {
    return {-width, 1 - width, 1, width + 1, width, width - 1, -1, -width - 1};
  }
  // 10 for the straight directions, 14 for the diagonal ones.
  static constexpr int32_t OutsideGOf(int32_t d) { return (d & 1) == 0 ? 10 : 14; }
};

// What a finished home route mission hands its listener; the home model
// derives its result record from it.
class IHomeRouteMissionResult {
 public:
  virtual ~IHomeRouteMissionResult() = default;
};

// One queued home route request, run on the route thread.
class IHomeRouteMission {
 public:
  virtual ~IHomeRouteMission() = default;

  // Runs the search; null when it yields no result.
  virtual std::shared_ptr<IHomeRouteMissionResult> FindRoute() = 0;
};
