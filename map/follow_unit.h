#pragma once

// FollowUnit: a unit that trails a leader at its place (order) in the
// line; it runs the follow status for its whole life.

#include <cstdint>
#include <memory>

#include "map/base_map_unit.h"

class FollowUnit : public BaseMapUnit {
 public:
  FollowUnit(ConstructKey key, int64_t id, BaseMap& baseMap) : BaseMapUnit(key, id, baseMap) {}

  void SetFollowUnit(const std::shared_ptr<BaseMapUnit>& leaderUnit, int32_t orderValue) {
    leader = leaderUnit;
    order = orderValue;
  }
  // Null once the leader is gone.
  BaseMapUnit* Leader() const { return leader.lock().get(); }
  int32_t Order() const noexcept { return order; }
  // Milliseconds the follower waits behind its leader.
  int32_t GetWaitTime() const noexcept { return order * 200; }

 protected:
  // Switches to the follow status.
  void AfterInit() override;

 private:
  std::weak_ptr<BaseMapUnit> leader;
  int32_t order = 0;
};
