/*
 * Searches a path when the agent is initialised, then consumes it way point by way point, one step
 * per BeginUpdate. The remaining path, way_points, is the shared state: the search fills it, the
 * step shortens it, and lost control, blocked terrain, a forced position or arrival clears it,
 * which ends the agent. No update searches again, so a dropped path stays dropped.
 */
#include "zone_client/agents/actor_move_agent.h"

#include "base/math/math_vector.h"
#include "base/math/math_wrapper.h"
#include "base/lang/numeric.h"
#include "zone/space/move_helper.h"
#include "zone_client/actor/zone_actor.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

using CommonAI::Zone::Helper::MoveHelper;
using CommonLang::MathVector;
using CommonLang::Ref;

ActorMoveAgent::ActorMoveAgent(float toX, float toY, float endDistance, UnitActionStatus moveState, bool autoAdjust,
                               Ref<CommonLang::Object> userData)
    : target(toX, toY),
      mEndDistance(endDistance),
      mMoveState(moveState),
      mUserData(std::move(userData)),
      auto_adjust(autoAdjust) {}

ActorMoveAgent::~ActorMoveAgent() = default;

bool ActorMoveAgent::IsFinish() const {
  const ZoneActor* actor = Owner();
  if (actor == nullptr) return false;
  // Compares squares to spare the root: with an end distance of 2, an offset of (1, 1) gives 2 <=
  // 4. An agent can end without being finished, for instance when blocked.
  return MathVector::getDistanceSquare(actor->X(), actor->Y(), target.x, target.y) <= mEndDistance * mEndDistance;
}

void ActorMoveAgent::OnInit(ZoneActor& actor) {
  mDoEventToken = actor.AddOnDoEvent(
      [this](ZoneObject& object, const CommonAI::Zone::ObjectEvent& e) { Owner_OnDoEvent(object, e); });
  AddOnEnd([this](AbstractAgent&) { Unsubscribe(); });
  Start();
}

void ActorMoveAgent::OnDispose() { Unsubscribe(); }

// Both the end handler and OnDispose come here; zeroing the token, where 0 means not subscribed,
// makes the second call a no-op.
void ActorMoveAgent::Unsubscribe() {
  if (mDoEventToken == 0 || Owner() == nullptr) return;
  Owner()->RemoveOnDoEvent(mDoEventToken);
  mDoEventToken = 0;
}

bool ActorMoveAgent::SearchPath() {
  const ZoneActor& actor = *Owner();
  way_points = nullptr;
  mResult = Layer().FindPathResult(actor.X(), actor.Y(), target.x, target.y, way_points);
  if (mResult != FindPathResult::Cross) way_points = nullptr;
  return mResult == FindPathResult::Cross;
}

// Overwrites target for good, even if the search that follows fails. The touch point is shifted
// toward the actor by mEndDistance: actor at x 0, touch at 10 and end distance 2 give 8.
bool ActorMoveAgent::PullTarget(float sx, float sy, float dx, float dy) {
  const auto& finder = Layer().PathFinder();
  if (finder == nullptr) return false;
  float tx = 0.0f;
  float ty = 0.0f;
  float distance = 0.0f;
  if (!finder->GetLineTouchPoint(sx, sy, dx, dy, tx, ty, distance)) return false;
  const ZoneActor& actor = *Owner();
  target.x = tx;
  target.y = ty;
  MathVector::moveTo(target.x, target.y, actor.X(), actor.Y(), mEndDistance);
  return true;
}

void ActorMoveAgent::Start() {
  const ZoneActor& actor = *Owner();
  if (MathVector::getDistance(actor.X(), actor.Y(), target.x, target.y) <= mEndDistance) {
    mResult = FindPathResult::Destination;
    way_points = nullptr;
    return;
  }
  if (SearchPath() || !auto_adjust) return;
  const auto& finder = Layer().PathFinder();
  auto cellExists = [&finder](float x, float y) {
    // Zero sizes, and NaN through the negated comparison, are turned away before the division; x
    // 7.5 with cell width 2 then gives column 3.
    if (finder == nullptr || !(finder->CellW() > 0.0f) || !(finder->CellH() > 0.0f)) return false;
    const int32_t bx = CommonLang::TruncToS32(static_cast<double>(x / finder->CellW()));
    const int32_t by = CommonLang::TruncToS32(static_cast<double>(y / finder->CellH()));
    return finder->GetMapNode(bx, by) != nullptr;
  };
  // From the target back to the actor first, then the other way.
  if (PullTarget(target.x, target.y, actor.X(), actor.Y()) && cellExists(target.x, target.y) && SearchPath()) return;
  // If the first attempt moved the target, this line runs to the moved point, not to the one
  // requested.
  if (!PullTarget(actor.X(), actor.Y(), target.x, target.y)) return;
  if (cellExists(target.x, target.y)) SearchPath();
}

void ActorMoveAgent::BeginUpdate(int32_t intervalMS) {
  ZoneActor& actor = *Owner();
  if (!actor.IsCanControlMove()) way_points = nullptr;
  if (way_points == nullptr) return;
  cur_pos.x = actor.X();
  cur_pos.y = actor.Y();
  cur_dir = actor.Direction();
  const float step = MoveHelper::GetDistance(intervalMS, actor.MoveSpeedSEC());
  const float d = MathVector::getDistance(cur_pos.x, cur_pos.y, way_points->PosX(), way_points->PosY());
  // With step 5 and a way point 3 away, the point is dropped and the remaining 2 go toward the
  // following one. At most one point is passed this way per update.
  if (MathVector::moveTo(cur_pos.x, cur_pos.y, way_points->PosX(), way_points->PosY(), step)) {
    MWayPoint* next = way_points->Next();
    way_points = next != nullptr ? std::static_pointer_cast<MWayPoint>(way_points->next()) : nullptr;
    // An overshoot carries on toward the following point.
    if (step > d && way_points != nullptr)
      MathVector::moveTo(cur_pos.x, cur_pos.y, way_points->PosX(), way_points->PosY(), step - d);
  } else {
    const float toward = CommonLang::MathAtan2F(way_points->PosY() - cur_pos.y, way_points->PosX() - cur_pos.x);
    cur_dir = MoveHelper::DirectionChange(toward, cur_dir, actor.TurnSpeedSEC(), intervalMS);
  }
  // Tested before sending, so a blocked position never reaches SendUpdatePos, though cur_pos keeps
  // it.
  if (Layer().TryTouchMap(actor, cur_pos.x, cur_pos.y)) {
    way_points = nullptr;
    return;
  }
  actor.SendUpdatePos(cur_pos.x, cur_pos.y, cur_dir, mMoveState);
  // Only the last point may be cut short by the end distance; stopping early at others would end
  // the walk midway.
  if (way_points != nullptr && way_points->Next() == nullptr &&
      MathVector::getDistance(cur_pos.x, cur_pos.y, way_points->PosX(), way_points->PosY()) <= mEndDistance)
    way_points = nullptr;
}

void ActorMoveAgent::Owner_OnDoEvent(ZoneObject& object, const CommonAI::Zone::ObjectEvent& e) {
  // The zone moved the actor itself.
  if (&object == Owner() && dynamic_cast<const CommonAI::Zone::UnitForceSyncPosEvent*>(&e) != nullptr)
    way_points = nullptr;
}

// Tries the step on local copies, so neither the actor nor cur_pos changes.
bool ActorMoveAgent::TryStep() const {
  if (way_points == nullptr) return false;
  const ZoneActor& actor = *Owner();
  float x = actor.X();
  float y = actor.Y();
  MathVector::moveTo(x, y, way_points->PosX(), way_points->PosY(),
                     MoveHelper::GetDistance(Layer().CurrentIntervalMS(), actor.MoveSpeedSEC()));
  return !Layer().TryTouchMap(actor, x, y);
}

}  // namespace CommonAIClient
