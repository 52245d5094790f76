/*
 * Steps a follower from Stop through Wait to Move by watching its leader's status and sending one
 * move request when the wait is over.
 */
#include "map/unit_status_follow.h"

#include "map/follow_unit.h"
#include "map/unit_location_comp.h"
#include "map/unit_status_comp.h"
#include "map_data/map_basic_data.h"

// The cast gives null for a unit that is not a FollowUnit, and Update then does nothing.
UnitStatusFollow::UnitStatusFollow(UnitStatusComp& statusComp)
    : UnitStatus(statusComp), followUnit(dynamic_cast<FollowUnit*>(&statusComp.MapUnit())) {
  if (DIS == 0) {
    if (const MapBasicData* data = statusComp.GetMapBasicData()) DIS = data->viewTiledHW;
  }
}

void UnitStatusFollow::Update(int64_t currentTimeMS, int32_t /*frame*/) {
  if (followUnit == nullptr) return;
  BaseMapUnit* leader = followUnit->Leader();
  if (leader == nullptr || leader->Location() == nullptr) return;
  const int32_t waitMS = followUnit->GetWaitTime();
  switch (state) {
    case State::Stop:
      if (leader->Status() != nullptr && leader->Status()->IsMove()) {
        state = State::Wait;
        waitTime = currentTimeMS + waitMS;
        pos = leader->Location()->Position();
      }
      break;
    case State::Wait:
      if (currentTimeMS >= waitTime) {
        state = State::Move;
        // Sampled again, since the leader may have walked on: seen moving at 1000 with a 400 ms
        // wait, its position at 1400 is the target.
        pos = leader->Location()->Position();
        waitTime = currentTimeMS + waitMS;
        if (setMoveTargetAction) setMoveTargetAction(pos, waitMS);
      }
      break;
    case State::Move:
      break;
  }
}
