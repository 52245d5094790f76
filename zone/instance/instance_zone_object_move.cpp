// The movement steps of a zone object. None of them re-reads the area or
// files the object in the object grid; callers that need that call
// changeArea or setPos.
//
// Every step length is MoveHelper::GetDistance(intervalMS, speedSEC) in
// f32; angles go through the math wrapper and are narrowed to f32 before
// they are used.

#include <algorithm>
#include <cmath>

#include "base/math/c_math.h"
#include "base/math/math_wrapper.h"
#include "base/math/vector2.h"
#include "base/pools/list_object_pool.h"
#include "zone/data/config.h"
#include "zone/data/template_records.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_object.h"
#include "zone/space/collider.h"
#include "zone/space/move_helper.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using Helper::AstarManhattan;
using Helper::MoveHelper;

namespace {

constexpr float kPi = 3.1415927f;

using CommonLang::MathAtan2F;
using CommonLang::MathCosF;
using CommonLang::MathSinF;

// Measured centre to centre; callers set it against the sum of both body sizes to get an overlap
// or a gap.
float CentreDistance(const InstanceZoneObject& a, const InstanceZoneObject& b) {
  return CommonLang::CMath::getDistance(a.X(), a.Y(), b.X(), b.Y());
}

}  // namespace

// ---- Free moves ----

void InstanceZoneObject::flyTo(float direction, float speedSEC, int32_t intervalMS) {
  // Tests neither map nor objects and leaves mDirection alone. Angles are in radians from the x
  // axis, so a step of 2 at angle 0 adds 2 to x and nothing to y.
  const float step = MoveHelper::GetDistance(intervalMS, speedSEC);
  mPos.x += MathCosF(direction) * step;
  mPos.y += MathSinF(direction) * step;
}

bool InstanceZoneObject::flyToTarget(float x, float y, float speedSEC, int32_t intervalMS) {
  const float step = MoveHelper::GetDistance(intervalMS, speedSEC);
  const float dx = x - mPos.x;
  const float dy = y - mPos.y;
  // Tested per axis, so the reach is a square and not a circle: with a step of 1, a target 0.9
  // away on both axes, about 1.27 off, is reached in one call. Landing exactly on the target keeps
  // the object from overshooting it and swinging back and forth. The comparison is strict, so a
  // step of zero does not arrive even when the object already stands on the target.
  if (std::fabs(dx) < step && std::fabs(dy) < step) {
    mPos.x = x;
    mPos.y = y;
    return true;
  }
  const float angle = MathAtan2F(dy, dx);
  mPos.x += MathCosF(angle) * step;
  mPos.y += MathSinF(angle) * step;
  return false;
}

bool InstanceZoneObject::faceAndFlyToTarget(float x, float y, float speedSEC, int32_t intervalMS) {
  const float dx = x - mPos.x;
  const float dy = y - mPos.y;
  // On the target there is no direction to face, so mDirection keeps its value instead of taking
  // the 0 that atan2 gives for two zeros.
  const bool faces = !(x == mPos.x && y == mPos.y);
  float angle = 0.0f;
  if (faces) {
    angle = MathAtan2F(dy, dx);
    mDirection = angle;
  }
  const float step = MoveHelper::GetDistance(intervalMS, speedSEC);
  if (std::fabs(dx) < step && std::fabs(dy) < step) {
    mPos.x = x;
    mPos.y = y;
    return true;
  }
  // A positive step has already returned above when the object stands on the target, so this runs
  // only for a step that is not positive.
  if (!faces) angle = MathAtan2F(dy, dx);
  mPos.x += MathCosF(angle) * step;
  mPos.y += MathSinF(angle) * step;
  return false;
}

void InstanceZoneObject::flyToTargetTunning(float x, float y, float speedSEC, float tunningSpeedSEC,
                                            int32_t intervalMS) {
  MoveHelper::MoveToTargetTunning(mPos.x, mPos.y, mDirection, x, y, speedSEC, tunningSpeedSEC,
                                  intervalMS);
}

bool InstanceZoneObject::IsInReboundArea() {
  return mZone->IsInSceneBorder(mPos);
}

float InstanceZoneObject::ReboundFlyTo(float direction, float speedSEC, int32_t intervalMS) {
  const float step = MoveHelper::GetDistance(intervalMS, speedSEC);
  float dx = MathCosF(direction) * step;
  float dy = MathSinF(direction) * step;
  // The move applied below is dx and dy as they stand after this call, not necessarily the step
  // worked out above.
  const float ret = mZone->CollidesSceneBorder(mPos, step, direction, dx, dy);
  mPos.x += dx;
  mPos.y += dy;
  return ret;
}

void InstanceZoneObject::moveTo(float angle, float speedSEC, int32_t intervalMS) {
  flyTo(angle, speedSEC, intervalMS);
}

bool InstanceZoneObject::jumpTo(float direction, float speedSEC, int32_t intervalMS, bool) {
  // A direction has no end point to reach, so the answer is false on every call; the unnamed flag
  // has no effect here.
  flyTo(direction, speedSEC, intervalMS);
  return false;
}

bool InstanceZoneObject::jumpToTarget(float x, float y, float speedSEC, int32_t intervalMS, bool) {
  const float step = MoveHelper::GetDistance(intervalMS, speedSEC);
  const float dx = x - mPos.x;
  const float dy = y - mPos.y;
  if (std::fabs(dx) < step && std::fabs(dy) < step) {
    // Adds the offset where flyToTarget assigns the target, so f32 rounding can leave the position
    // a hair off x and y.
    mPos.x += dx;
    mPos.y += dy;
    return true;
  }
  const float angle = MathAtan2F(dy, dx);
  mPos.x += MathCosF(angle) * step;
  mPos.y += MathSinF(angle) * step;
  return false;
}

// ---- Block moves ----

MoveBlockResult InstanceZoneObject::moveBlock(float dx, float dy) {
  // This body looks at neither the map nor other objects. The moveBlockTo forms make their moves
  // through this call and build on its result, so flags reported here reach their callers.
  mPos.x += dx;
  mPos.y += dy;
  return MoveBlockResult::Default;
}

MoveBlockResult InstanceZoneObject::moveBlockTo(float angle, float speedSEC, int32_t intervalMS) {
  const float step = MoveHelper::GetDistance(intervalMS, speedSEC);
  return moveBlock(MathCosF(angle) * step, MathSinF(angle) * step);
}

MoveBlockResult InstanceZoneObject::moveBlockTo(float x, float y, float speedSEC,
                                                int32_t intervalMS) {
  // Without this exit, a zero step on the target would fail the strict test below and not report
  // arrival.
  if (mPos.x == x && mPos.y == y) return MoveBlockResult(MoveResult::MOVE_RESULT_ARRIVED);
  const float step = MoveHelper::GetDistance(intervalMS, speedSEC);
  const float dx = x - mPos.x;
  const float dy = y - mPos.y;
  if (std::fabs(dx) < step && std::fabs(dy) < step) {
    MoveBlockResult r = moveBlock(dx, dy);
    r.result |= MoveResult::MOVE_RESULT_ARRIVED;
    return r;
  }
  const float angle = MathAtan2F(dy, dx);
  return moveBlock(MathCosF(angle) * step, MathSinF(angle) * step);
}

MoveBlockResult InstanceZoneObject::moveBlockTo(float x, float y, float speedSEC,
                                                int32_t intervalMS, float fDistance) {
  // fDistance is a stopping range: with 3, an object 2.9 away has arrived without moving, while
  // one exactly 3 away still steps. Zero or less turns the range off.
  if (fDistance > 0.0f && CommonLang::CMath::getDistance(mPos.x, mPos.y, x, y) < fDistance) {
    return MoveBlockResult(MoveResult::MOVE_RESULT_ARRIVED);
  }
  if (x == mPos.x && std::fabs(y - mPos.y) < 0.000001f)
    return MoveBlockResult(MoveResult::MOVE_RESULT_ARRIVED);
  const float step = MoveHelper::GetDistance(intervalMS, speedSEC);
  const float dx = x - mPos.x;
  const float dy = y - mPos.y;
  if (std::fabs(dx) < step && std::fabs(dy) < step) {
    MoveBlockResult r = moveBlock(dx, dy);
    // A move that already carries RESULTS_MOVE_END is not marked as arrived as well; the form
    // without fDistance adds the mark regardless.
    if (!r.HasFlag(MoveResult::RESULTS_MOVE_END)) r.result |= MoveResult::MOVE_RESULT_ARRIVED;
    return r;
  }
  const CommonLang::TVector2 old = mPos;
  const float angle = MathAtan2F(dy, dx);
  MoveBlockResult r = moveBlock(MathCosF(angle) * step, MathSinF(angle) * step);
  const float minStep = mZone->MinStep();
  // Judges the move that moveBlock really made, not the step asked for. With a MinStep of 0.1, a
  // net change of 0.05 on both axes sets the flag, but 0.05 on one and 0.2 on the other does not.
  // The flag is added to whatever moveBlock reported.
  if (std::fabs(mPos.x - old.x) < minStep && std::fabs(mPos.y - old.y) < minStep) {
    r.result |= MoveResult::MOVE_RESULT_MIN_STEP;
  }
  return r;
}

MoveBlockResult InstanceZoneObject::MoveBlockToTargetFace(InstanceZoneObject& targetUnit,
                                                          float speedSEC, int32_t intervalMS) {
  // The goal lies along the target's facing, 0.4 closer than the distance at which both bodies
  // just touch: sizes 1 and 0.5 put it 1.1 from the target's centre. The mover's own facing is not
  // changed here, unlike in MoveBlockToTarget.
  const float d = targetUnit.BodyBlockSize() + BodyBlockSize() - 0.4f;
  const float td = targetUnit.Direction();
  const float gx = targetUnit.X() + MathCosF(td) * d;
  const float gy = targetUnit.Y() + MathSinF(td) * d;
  return moveBlockTo(gx, gy, speedSEC, intervalMS);
}

MoveBlockResult InstanceZoneObject::MoveBlockToTarget(InstanceZoneObject& targetUnit,
                                                      float speedSEC, int32_t intervalMS,
                                                      float skillRange) {
  // Exactly zero stands for no range given and is replaced by 0.6 of both sizes together: 1 and
  // 0.5 give 0.9.
  if (skillRange == 0.0f) skillRange = (targetUnit.BodyBlockSize() + BodyBlockSize()) * 0.6f;
  const float td = targetUnit.Direction();
  const float tx = targetUnit.X();
  const float ty = targetUnit.Y();
  const float fx = tx + MathCosF(td) * skillRange;
  const float fy = ty + MathSinF(td) * skillRange;
  const float bx = tx + MathCosF(td + kPi) * skillRange;
  const float by = ty + MathSinF(td + kPi) * skillRange;
  const float toFront = CommonLang::CMath::getDistance(mPos.x, mPos.y, fx, fy);
  const float toBack = CommonLang::CMath::getDistance(mPos.x, mPos.y, bx, by);
  // Heads for the nearer of the points before and behind the target, and a tie goes to the front.
  // For a target at the origin facing 0 with a range of 2, these are (2, 0) and (-2, 0); a mover
  // at (5, 0) takes the first and faces pi, which looks back at the target. Behind it, the
  // target's own direction does the same. The facing is set at once, before the point is reached.
  if (toFront <= toBack) {
    faceTo(td + kPi);
    return moveBlockTo(fx, fy, speedSEC, intervalMS);
  }
  faceTo(td);
  return moveBlockTo(bx, by, speedSEC, intervalMS);
}

// ---- Impact moves ----

MoveImpactResult InstanceZoneObject::moveImpact(float angle, float speedSEC, int32_t intervalMS) {
  const float step = MoveHelper::GetDistance(intervalMS, speedSEC);
  // Too short a step leaves the object in place and tests no collision, so no touch or block flag
  // comes back with it.
  if (std::fabs(step) < mZone->MinStep()) return MoveImpactResult::MOVE_RESULT_MIN_STEP;
  return moveImpactInner(angle, step, 0);
}

MoveImpactResult InstanceZoneObject::moveImpactDistance(float angle, float distance) {
  // Only the size counts, not the sign: ElasticOtherObject passes a negative distance to back away
  // along the angle.
  if (std::fabs(distance) < mZone->MinStep()) return MoveImpactResult::MOVE_RESULT_MIN_STEP;
  return moveImpactInner(angle, distance, 0);
}

// Unlike flyToTarget, this does not take the last part of the way: with a step of 1 and the target
// 0.5 off on one axis, the object stays where it is, and the caller gets the same MIN_STEP as for
// too short a step.
MoveImpactResult InstanceZoneObject::moveImpactTo(float x, float y, float speedSEC,
                                                  int32_t intervalMS) {
  const float step = MoveHelper::GetDistance(intervalMS, speedSEC);
  if (std::fabs(step) < mZone->MinStep()) return MoveImpactResult::MOVE_RESULT_MIN_STEP;
  const float dx = x - mPos.x;
  const float dy = y - mPos.y;
  // Within one step the target counts as reached.
  if (std::fabs(dx) < step && std::fabs(dy) < step) return MoveImpactResult::MOVE_RESULT_MIN_STEP;
  return moveImpactInner(MathAtan2F(dy, dx), step, 0);
}

// Takes the step first and settles contacts afterwards: a body that may be pushed is moved away by
// a nested call, and other contacts put this object back at its old position. depth counts the
// pushes in a chain, and GLOBAL_MOVE_IMPACT_DEPTH bounds it, so bodies in a crowd cannot push each
// other without end. Flags gather in ret over the whole walk; those of nested pushes are not
// merged in.
MoveImpactResult InstanceZoneObject::moveImpactInner(float angle, float distance, uint32_t depth) {
  MoveImpactResult ret = MoveImpactResult::MOVE_SMOOTH;
  const CommonLang::TVector2 old = mPos;
  const float dx = MathCosF(angle) * distance;
  const float dy = MathSinF(angle) * distance;
  // With map collision on, the position is left to TryMoveToMapBorder; only the other branch adds
  // dx and dy here.
  if (IntersectMap()) {
    switch (mZone->TryMoveToMapBorder(*this, mPos.x, mPos.y, dx, dy)) {
      case AstarManhattan::TryMoveToMapBorderResult::TOUCH:
        ret |= MoveImpactResult::MOVE_RESULT_TOUCH_MAP;
        break;
      case AstarManhattan::TryMoveToMapBorderResult::BLOCK:
        // Returns before objects are looked at, so a step the map blocks pushes nobody.
        return ret | MoveImpactResult::MOVE_RESULT_TOUCH_MAP |
               MoveImpactResult::MOVE_RESULT_BLOCK_MAP;
      default:
        break;
    }
  } else {
    mPos.x += dx;
    mPos.y += dy;
  }

  if (IntersectObj()) {
    const Config& cfg = mZone->CFG();
    mZone->ForEachNearObjects<InstanceZoneObject>(
        mPos.x, mPos.y, [&](InstanceZoneObject* o, bool& cancel) {
          if (o == this || !o->IntersectObj() || !mZone->TouchObject2(*this, *o, 0.0f)) return;
          ret |= MoveImpactResult::MOVE_RESULT_TOUCH_OBJ;
          const float sumSize = BodyBlockSize() + o->BodyBlockSize();
          // Equal weights can be pushed: a mover of weight 5 shifts another 5 but is blocked by a
          // 6. A static body blocks whatever its weight.
          if (!o->IsStaticBlockable && o->Weight() <= Weight()) {
            // With a limit of 2, calls at depth 0 and 1 push, and one at depth 2 is put back as if
            // the body were too heavy, though without the slide below.
            if (depth < cfg.GLOBAL_MOVE_IMPACT_DEPTH) {
              // The pushed object clears the whole overlap of both bodies.
              const float pushAngle = MathAtan2F(o->Y() - mPos.y, o->X() - mPos.x);
              // Sizes 1 and 0.5 with centres 1.2 apart push o by 0.3, straight away from this
              // object. Calling the inner step directly passes by the MinStep test, so a tiny
              // overlap is cleared too. The result is dropped: this object keeps its step even if
              // o could not give way.
              o->moveImpactInner(pushAngle, sumSize - CentreDistance(*this, *o), depth + 1);
              return;
            }
            // Undoes this object's own step only; bodies pushed earlier in the walk stay where
            // they went.
            mPos = old;
            ret |= MoveImpactResult::MOVE_RESULT_BLOCK_OBJ;
            cancel = true;
            return;
          }
          mPos = old;
          ret |= MoveImpactResult::MOVE_RESULT_BLOCK_OBJ;
          cancel = true;
          // Still touching at the old position means the two overlapped before the step, and going
          // back alone would leave them stuck. The slide runs from o towards this object: with
          // sizes 1 and 0.5, a factor of 0.9 and centres 1.2 apart it is 1.35 - 1.2 = 0.15.
          // moveLinearMap stops it at the map but tests no objects.
          if (mZone->TouchObject2(*this, *o, 0.0f)) {
            const float slide = sumSize * cfg.OBJECT_CHECK_BLOCK_SIZE - CentreDistance(*this, *o);
            moveLinearMap(slide, MathAtan2F(mPos.y - o->Y(), mPos.x - o->X()));
          }
        });
    return ret;
  }
  // Reached only by movers with object collision off. If they collide with the map, a static
  // blocker still stops them and the whole step is undone.
  if (IntersectMap() && mZone->intersectNearStaticBlockable(*this) != nullptr) {
    mPos = old;
    ret |= MoveImpactResult::MOVE_RESULT_TOUCH_OBJ | MoveImpactResult::MOVE_RESULT_BLOCK_OBJ;
  }
  return ret;
}

// ---- Linear moves ----

bool InstanceZoneObject::moveLinearMap(float distance, float angle) {
  const float c = MathCosF(angle);
  const float s = MathSinF(angle);
  const float ex = mPos.x + c * distance;
  const float ey = mPos.y + s * distance;
  float tx = 0.0f;
  float ty = 0.0f;
  float td = 0.0f;
  const auto& finder = mZone->PathFinder();
  // Without a path finder the line counts as free and the full distance is taken.
  if (finder != nullptr && finder->GetLineTouchPoint(mPos.x, mPos.y, ex, ey, tx, ty, td)) {
    const float minStep = mZone->MinStep();
    // Stops one MinStep before the touch point, so the object does not stand on the border itself:
    // moving along x with a MinStep of 0.1, a touch at 5 ends at 4.9.
    mPos.x = tx - c * minStep;
    mPos.y = ty - s * minStep;
    return true;
  }
  mPos.x = ex;
  mPos.y = ey;
  return false;
}

MoveBlockResult InstanceZoneObject::moveLinear(float distance, float angle, bool ignore_map,
                                               bool ignore_obj) {
  // The map shortens the line first, then the first body on what is left may shorten it again.
  // mPos is written only at the end, so distances taken from this object until then are measured
  // from the start point.
  MoveBlockResult ret;
  const float c = MathCosF(angle);
  const float s = MathSinF(angle);
  const float x0 = mPos.x;
  const float y0 = mPos.y;
  const float reqX = x0 + c * distance;
  const float reqY = y0 + s * distance;
  float ex = reqX;
  float ey = reqY;

  if (!ignore_map) {
    float tx = 0.0f;
    float ty = 0.0f;
    float td = 0.0f;
    const auto& finder = mZone->PathFinder();
    if (finder != nullptr && finder->GetLineTouchPoint(x0, y0, reqX, reqY, tx, ty, td)) {
      ret.result |= MoveResult::MOVE_RESULT_TOUCH_MAP_ALL;
      if (tx == reqX && ty == reqY) {
        ret.result |= MoveResult::MOVE_RESULT_BLOCK_MAP;
        return ret;
      }
      const float minStep = mZone->MinStep();
      ex = tx - c * minStep;
      ey = ty - s * minStep;
    }
  }

  {
    // The handle gives the list back on every way out, a throwing query
    // included.
    auto list = CommonLang::ListObjectPool<InstanceZoneObject*>::AllocAutoRelease();
    const float r = BodyBlockSize();
    // With objects on, other bodies touching the sweep count. With objects off but the map on,
    // only static blockers with object collision do. With both off the list stays empty and the
    // line runs to its requested end.
    if (!ignore_obj) {
      mZone->getObjectsRoundLineRange<InstanceZoneObject>(
          [this](const InstanceZoneObject& o, float sx, float sy, float dx, float dy,
                 float line_r) {
            // The mover's own body always touches its sweep.
            return &o != this &&
                   Helper::Collider::Object_BlockBody_TouchRoundLine(o, sx, sy, dx, dy, line_r);
          },
          x0, y0, ex, ey, r, *list);
    } else if (!ignore_map) {
      mZone->getObjectsRoundLineRange<InstanceZoneObject>(
          [this](const InstanceZoneObject& o, float sx, float sy, float dx, float dy,
                 float line_r) {
            return &o != this && o.IsStaticBlockable && o.IntersectObj() &&
                   Helper::Collider::Object_BlockBody_TouchRoundLine(o, sx, sy, dx, dy, line_r);
          },
          x0, y0, ex, ey, r, *list);
    }
    if (list->Count() > 0) {
      list->Sort(ObjectBodySorterNearest{x0, y0, r});
      ret.result |= MoveResult::MOVE_RESULT_BLOCK_OBJ;
      // Only the first entry after the sort decides how far the mover gets, and it is the one
      // reported in ret.obj.
      InstanceZoneObject* obj = (*list)[0];
      ret.obj = obj;
      // The gap between the two bodies: centres 5 apart with sizes 1 and 0.5 leave 3.5. Bodies
      // that overlap already would give a negative gap, which max turns into no move at all. For a
      // body to the side of the line, this ends a little before contact.
      const float free = std::max(CentreDistance(*this, *obj) - r - obj->BodyBlockSize(), 0.0f);
      if (ignore_map) {
        ex = x0 + c * free;
        ey = y0 + s * free;
      } else {
        // The shortened move begins again at the start point and is run against the map once more,
        // instead of reusing the end found above.
        ex = x0;
        ey = y0;
        mZone->TryMoveToMapBorder(*this, ex, ey, c * free, s * free);
      }
    }
  }

  mPos.x = ex;
  mPos.y = ey;
  // When nothing cut the line, ex and ey are still plain copies of reqX and reqY, so an exact
  // comparison works without a tolerance.
  if (ex == reqX && ey == reqY) ret.result |= MoveResult::MOVE_RESULT_ARRIVED;
  return ret;
}

// ---- Blink ----

bool InstanceZoneObject::moveBlink(const BlinkMove& blink,
                                   const CommonLang::Vector::Vector2* targetPos,
                                   InstanceZoneObject* targetUnit) {
  using Type = BlinkMove::BlinkMoveType;
  // A check is dropped when either the blink or the object itself opts out of it.
  const bool ignore_map = blink.NoneTouchMap || !IntersectMap();
  const bool ignore_obj = blink.NoneTouchObj || !IntersectObj();
  // Reads mPos when called, so it has to run before a case places the object on its target; a
  // refused blink then leaves the object where it was.
  const auto inRange = [&](const InstanceZoneObject& t) {
    return RangeSensing().IncludeRange(mPos.x, mPos.y, blink.Distance, t.X(), t.Y());
  };
  switch (blink.MType) {
    case Type::MoveToForward:
      moveLinear(blink.Distance, mDirection + blink.DirectionOffset, ignore_map, ignore_obj);
      // True says that the blink was carried out, not that it got its full length: the result of
      // moveLinear is dropped.
      return true;
    case Type::MoveToBackward:
      moveLinear(-1.0f * blink.Distance, mDirection + blink.DirectionOffset, ignore_map,
                 ignore_obj);
      return true;
    case Type::MoveToTargetPos: {
      // Both are needed: the unit is used for the range test and the position for direction and
      // length.
      if (targetPos == nullptr || targetUnit == nullptr || !inRange(*targetUnit)) return false;
      const float angle =
          MathAtan2F(targetPos->y - mPos.y, targetPos->x - mPos.x) + blink.DirectionOffset;
      const float d =
          std::max(CommonLang::CMath::getDistance(mPos.x, mPos.y, targetPos->x, targetPos->y),
                   blink.Distance);
      moveLinear(d, angle, ignore_map, ignore_obj);
      return true;
    }
    case Type::MoveToTargetUnitFace: {
      if (targetUnit == nullptr || !inRange(*targetUnit)) return false;
      const float td = targetUnit->Direction();
      // Jumps to the target's centre first, so the way there is not swept; only the short move out
      // along the target's facing is. If nothing cuts it, sizes 1 and 0.5 end 1.5 in front.
      mPos.x = targetUnit->X();
      mPos.y = targetUnit->Y();
      faceTo(td + kPi + blink.DirectionOffset);
      moveLinear(BodyBlockSize() + targetUnit->BodyBlockSize(), td, ignore_map, ignore_obj);
      return true;
    }
    case Type::MoveToTargetUnitBack: {
      if (targetUnit == nullptr || !inRange(*targetUnit)) return false;
      const float td = targetUnit->Direction();
      mPos.x = targetUnit->X();
      mPos.y = targetUnit->Y();
      turn(kPi);
      moveLinear(-(BodyBlockSize() + targetUnit->BodyBlockSize()), td, ignore_map, ignore_obj);
      return true;
    }
    default:  // the horizon and unit-face kinds are moved by derived kinds
      return false;
  }
}

// ---- Elastic push ----

bool InstanceZoneObject::ElasticOtherObjects() {
  if (!IntersectObj()) return false;
  bool gaveWay = false;
  // A push never changes the registry, but a kind's hook might: walk a copy.
  const InstanceZone::InstanceZoneObjectMap::UnitList& live = mZone->AllUnits();
  // The copied references also keep a unit alive if a push leads to its removal.
  const std::vector<CommonLang::Ref<InstanceUnit>> units(live.begin(), live.end());
  for (const CommonLang::Ref<InstanceUnit>& u : units) {
    // Touch is tested when the unit's turn comes, because earlier pushes in this loop may have
    // moved it or this object.
    if (u.get() == this || !u->IntersectObj() || !mZone->TouchObject2(*this, *u, 0.0f)) continue;
    if (ElasticOtherObject(*u)) gaveWay = true;
  }
  return gaveWay;
}

bool InstanceZoneObject::ElasticOtherObject(InstanceZoneObject& o) {
  // Drawn on every call, so the sequence does not depend on the positions.
  const float r = static_cast<float>(mParentRandom->NextDouble());
  // Centres on the same spot give no direction, so the draw chooses one: 0.25 becomes a quarter
  // turn.
  const float d = CentreDistance(*this, o);
  const float angle =
      d > 0.0f ? MathAtan2F(o.Y() - mPos.y, o.X() - mPos.x) : r * CommonLang::CMath::kTwoPi;
  const float overlap = BodyBlockSize() + o.BodyBlockSize() - d;
  // The angle points from this object to o, so a positive distance sends o away and the negative
  // one below backs this object off. Sizes 1 and 0.5 with centres 1.2 apart give 0.3 either way.
  // An overlap shorter than MinStep moves neither, yet the return value still tells which of the
  // two was to give way.
  if (o.Moveable() && o.Weight() <= Weight()) {
    o.moveImpactDistance(angle, overlap);
    return false;
  }
  moveImpactDistance(angle, -overlap);
  return true;
}

}  // namespace CommonAI::Zone::Instance
