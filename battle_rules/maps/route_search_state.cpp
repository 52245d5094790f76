/*
 * Lends the calling thread's reusable search state to one search at a time, or a private one while
 * that is lent out.
 */
#include "battle_rules/maps/route_search_state.h"

namespace HalvoMapBattle {

namespace {
constexpr int64_t kMaxFlatCells = int64_t{1} << 21;
}  // namespace

BorrowedRouteState::BorrowedRouteState(int64_t flatCells) {
  thread_local RouteSearchState tState;
  thread_local bool tBusy = false;
  if (!tBusy) {
    mState = &tState;
    mBusy = &tBusy;
    tBusy = true;
  } else {
    mOwn = std::make_unique<RouteSearchState>();
    mState = mOwn.get();
  }
  // Zero flat cells sends every lookup to the map.
  mState->Begin(flatCells >= 0 && flatCells <= kMaxFlatCells ? static_cast<int32_t>(flatCells) : 0);
}

BorrowedRouteState::~BorrowedRouteState() {
  mState->End();
  if (mBusy != nullptr) *mBusy = false;
}

}  // namespace HalvoMapBattle
