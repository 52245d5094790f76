#pragma once

// ActorMoveAgent: walks the actor to a target point along a path found on
// the layer's terrain, reporting each step to the zone through the actor
// (ZoneActor::SendUpdatePos). It is over as soon as its path is dropped:
// arrived, blocked, stopped, forced to a position by the zone, or the actor
// lost control of its movement.
//
// Threading: the thread that steps the layer.

#include <cstdint>

#include "base/lang/object.h"
#include "base/math/t_vector2.h"
#include "zone/messages/zone_events.h"
#include "zone/space/astar_manhattan.h"
#include "zone_client/agents/abstract_agent.h"
#include "zone_client/layer/zone_object.h"

namespace CommonAIClient {

class ActorMoveAgent : public AbstractAgent {
 public:
  using FindPathResult = CommonAI::Zone::Helper::AstarManhattan::FindPathResult;
  using MWayPoint = CommonAI::Zone::Helper::AstarManhattan::MWayPoint;
  using UnitActionStatus = CommonAI::Zone::UnitActionStatus;

  ActorMoveAgent(float toX, float toY, float endDistance, UnitActionStatus moveState, bool autoAdjust,
                 CommonLang::Ref<CommonLang::Object> userData = nullptr);
  ~ActorMoveAgent() override;

  float TargetX() const noexcept { return target.x; }
  float TargetY() const noexcept { return target.y; }
  float EndDistance() const noexcept { return mEndDistance; }
  UnitActionStatus MoveState() const noexcept { return mMoveState; }
  const CommonLang::Ref<CommonLang::Object>& UserData() const noexcept { return mUserData; }
  FindPathResult Result() const noexcept { return mResult; }
  // The next way point of the remaining path, null without one.
  MWayPoint* WayPoints() const noexcept { return way_points.get(); }
  const CommonLang::TVector2& CurrentPos() const noexcept { return cur_pos; }
  float CurrentDirection() const noexcept { return cur_dir; }

  // No path left.
  bool IsEnd() const override { return way_points == nullptr; }
  bool IsDuplicate() const override { return false; }
  // The actor is within EndDistance of the target.
  bool IsFinish() const;

  // Drops the path.
  void Stop() { way_points = nullptr; }
  // Whether the next step would land on free terrain; false without a path.
  bool TryStep() const;

 protected:
  void OnInit(ZoneActor& actor) override;
  void OnDispose() override;
  void BeginUpdate(int32_t intervalMS) override;

 private:
  // The path search, with the optional pull-back of the target.
  void Start();
  bool SearchPath();
  // Pulls the target back to the nearest block touch on the line from
  // (sx, sy) to (dx, dy); false when the line touches nothing.
  bool PullTarget(float sx, float sy, float dx, float dy);
  void Owner_OnDoEvent(ZoneObject& object, const CommonAI::Zone::ObjectEvent& e);
  void Unsubscribe();

  CommonLang::TVector2 target;
  float mEndDistance;
  UnitActionStatus mMoveState;
  CommonLang::Ref<CommonLang::Object> mUserData;
  bool auto_adjust;
  FindPathResult mResult = FindPathResult::NoWay;
  CommonLang::Ref<MWayPoint> way_points;
  CommonLang::TVector2 cur_pos;
  float cur_dir = 0.0f;
  uint64_t mDoEventToken = 0;
};

}  // namespace CommonAIClient
