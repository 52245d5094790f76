#pragma once

// A home logic grid drawn in ASCII for the home route tests:
//   '.' free, '#' blocked, '?' unexplored, 'B' explored but taken by a
//   building (not walkable, yet a route may end on it).
// Every question about a cell outside the grid answers false.

#include <array>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "map_data/ports/i_home_route_host.h"

namespace MapDataTestSupport {

class HomeRouteTestGrid : public IHomeRouteHost {
 public:
  explicit HomeRouteTestGrid(std::vector<std::string> rows)
      : mRows(std::move(rows)),
        mWidth(static_cast<int32_t>(mRows.front().size())),
        mOffsets(OutsideLogicPointsOf(mWidth)) {}

  int32_t Cell(int32_t col, int32_t row) const { return col + row * mWidth; }
  int32_t Width() const { return mWidth; }

  const std::array<int32_t, 8>& OutsideLogicPoint_8() const override { return mOffsets; }
  int32_t GetOutsideG(int32_t d) const override { return OutsideGOf(d); }
  bool IsLogicPointBlocked(int32_t cell) const override {
    mLastThread = std::this_thread::get_id();
    return At(cell) == '#';
  }
  bool IsLogicPointExplore(int32_t cell) const override {
    const char c = At(cell);
    return c != '?' && c != 0;
  }
  bool IsMoveablePoint(int32_t cell) const override {
    ++mMoveableCalls;
    if (mThrowOnWalk) throw std::runtime_error("grid unreadable");
    return At(cell) == '.';
  }

  // Makes every walkability question throw.
  void ThrowOnWalk() { mThrowOnWalk = true; }
  int32_t MoveableCalls() const { return mMoveableCalls.load(); }
  // The thread that asked last whether a cell is blocked.
  std::thread::id LastThread() const { return mLastThread.load(); }

 private:
  char At(int32_t cell) const {
    if (cell < 0 || cell >= mWidth * static_cast<int32_t>(mRows.size())) return 0;
    return mRows[static_cast<size_t>(cell / mWidth)][static_cast<size_t>(cell % mWidth)];
  }

  std::vector<std::string> mRows;
  int32_t mWidth;
  std::array<int32_t, 8> mOffsets;
  bool mThrowOnWalk = false;
  mutable std::atomic<int32_t> mMoveableCalls{0};
  mutable std::atomic<std::thread::id> mLastThread{};
};

}  // namespace MapDataTestSupport
