/*
 * Collects the units that an attack shape touches and that the launcher may attack.
 * GetShapeAttackable stores the reason and weapon in members, then lets Accepts test the zone's
 * units one by one, and finally cuts the result to the allowed number. The shape, sizes and
 * direction must be set on the helper beforehand. A nested call on the same helper would replace
 * the reason and weapon the outer scan is using.
 */
#include "zone/instance/attack_range_helper.h"

#include "base/ext/c_utils.h"
#include "base/math/c_math.h"
#include "base/math/math_vector.h"
#include "base/pools/list_object_pool.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/object_sorters.h"
#include "zone/space/collider.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Helper {

using CommonLang::CMath;
using CommonLang::MathVector;
using Instance::InstanceUnit;

namespace {

// The single-precision quarter turn the sideways strip is laid along.
constexpr float kQuarterTurn = 1.5707964f;

// The centre line of a strip; its half width is passed to the collider separately.
struct Segment {
  float x1, y1, x2, y2;
};

// From c moved `from` to c moved `to` along `d`.
Segment Along(float x, float y, float d, float from, float to) {
  Segment s{x, y, x, y};
  if (from != 0.0f) MathVector::movePolar(s.x1, s.y1, d, from);
  if (to != 0.0f) MathVector::movePolar(s.x2, s.y2, d, to);
  return s;
}

}  // namespace

AttackRangeHelper::AttackRangeHelper(InstanceUnit& launcher)
    : mLauncherUnit(&launcher), mParent(&launcher.Parent()) {}

bool AttackRangeHelper::Accepts(InstanceUnit& u, float x, float y) {
  const float hit = u.BodyHitSize();
  // Deferred so that it runs only after the geometry test has passed. A scene's rule is therefore
  // asked only about units within the shape.
  const auto attackable = [&] {
    return mParent->IsAttackable(*mLauncherUnit, &u, ExpectTarget, mAttackReason, mWeapon);
  };
  const auto round = [&] { return CMath::intersectRound(x, y, BodySize, u.X(), u.Y(), hit); };
  switch (Shape) {
    // The fan opens equally to both sides: Direction 1.0 with FanAngle 0.5 covers 0.75 to 1.25.
    case AttackShape::Fan:
      return CMath::intersectFanRound(x, y, BodySize, u.X(), u.Y(), hit,
                                      Direction - FanAngle * 0.5f, Direction + FanAngle * 0.5f) &&
             attackable();
    case AttackShape::Strip:
    case AttackShape::StripRay:
    case AttackShape::StripRayTouchEnd: {
      // Strip is centred on the point and the rays start at it: with Distance 10, Strip runs from
      // 5 behind to 5 ahead, a ray from 0 to 10.
      const Segment s = Shape == AttackShape::Strip
                            ? Along(x, y, Direction, -Distance * 0.5f, Distance * 0.5f)
                            : Along(x, y, Direction, 0.0f, Distance);
      return Collider::Object_HitBody_TouchRoundLine(u, s.x1, s.y1, s.x2, s.y2,
                                                     StripWide * 0.5f) &&
             attackable();
    }
    case AttackShape::RectStrip:
    case AttackShape::RectStripRay: {
      const Segment s = Shape == AttackShape::RectStrip
                            ? Along(x, y, Direction, -Distance * 0.5f, Distance * 0.5f)
                            : Along(x, y, Direction, 0.0f, Distance);
      return Collider::Object_HitBody_TouchRectLine(u, s.x1, s.y1, s.x2, s.y2,
                                                    StripWide * 0.5f) &&
             attackable();
    }
    // The line lies across the facing, so the two sizes swap roles: StripWide 6 and Distance 2
    // reach 3 to each side, 1 ahead and 1 behind.
    case AttackShape::WideStrip: {
      const Segment s =
          Along(x, y, Direction + kQuarterTurn, -StripWide * 0.5f, StripWide * 0.5f);
      return Collider::Object_HitBody_TouchRectLine(u, s.x1, s.y1, s.x2, s.y2, Distance * 0.5f) &&
             attackable();
    }
    case AttackShape::Circle:
      // A ring when the band is narrower than the radius: BodySize 10 and StripWide 3 leave a hole
      // of radius 7. A unit wholly inside the hole is missed, and a body larger than the hole
      // cannot be. With a band of 10 or more there is no hole and the full disc counts.
      if (StripWide < BodySize) {
        mCircleInR = BodySize - StripWide;
        // Attackability before the hollow test, as a scene's rule may
        // count the calls.
        return round() && attackable() &&
               (hit > mCircleInR || !CMath::includeRound2(x, y, mCircleInR, u.X(), u.Y(), hit));
      }
      return round() && attackable();
    case AttackShape::LineToTarget:
    case AttackShape::LineToStart:
    case AttackShape::Single:
      return false;
    case AttackShape::Round:
    // A shape value without its own case is treated as Round.
    default:
      return round() && attackable();
  }
}

// Appends to the list without clearing it, and the cap counts what was already there: 2 earlier
// entries plus 5 found with max_affect 3 leave 3 of the 7. Zero or less means no cap.
void AttackRangeHelper::GetShapeAttackable(CommonLang::List<InstanceUnit*>& list,
                                           AttackReason reason, ITemplateData* weapon, float X,
                                           float Y, float, float, int32_t max_affect) {
  mWeapon = weapon;
  mAttackReason = reason;
  const bool collects = Shape != AttackShape::LineToTarget &&
                        Shape != AttackShape::LineToStart && Shape != AttackShape::Single;
  // Kept apart from the caller's list so that the nearest-only cut below cannot drop earlier
  // entries.
  auto found = CommonLang::ListObjectPool<InstanceUnit*>::AllocAutoRelease();
  // Indexed afresh each step: a scene's rule that changes the registry
  // rebuilds the snapshot in place.
  Instance::InstanceZoneObjectMap::UnitList& units = mParent->AllUnits();
  for (int32_t i = 0; collects && i < units.Count(); ++i) {
    InstanceUnit* u = units[i].get();
    // Only a unit whose info forbids targeting is skipped; one without info is still tested.
    if (u->Info() != nullptr && !u->Info()->IsCanBeTarget) continue;
    if (Accepts(*u, X, Y)) found->Add(u);
  }
  // This ray stops at the first body it meets: of 4 units found, sorting puts the nearest in front
  // and the other 3 are removed.
  if (Shape == AttackShape::StripRayTouchEnd && found->Count() >= 2) {
    found->Sort(Instance::ObjectBodySorterNearest{X, Y, StripWide * 0.5f});
    found->RemoveRange(1, found->Count() - 1);
  }
  for (int32_t i = 0; i < found->Count(); ++i) list.Add((*found)[i]);
  if (max_affect > 0 && list.Count() > max_affect) {
    // Shuffling first makes the cut a random choice instead of favouring registry order. It
    // happens only above the cap, so smaller results take no draw from the zone's generator here.
    CommonLang::CUtils::RandomList(*mParent->RandomN(), list);
    list.RemoveRange(max_affect, list.Count() - max_affect);
  }
}

}  // namespace CommonAI::Zone::Helper
