/*
 * Places a unit at chosen points and asks the collision tests whether its position or body touches
 * a circle, fan, rectangle, capsule or strip. Small binders fix the shape of a test, so one table
 * can hold them all as functions of the object alone. A single unit is reused for the whole table,
 * and its position and both body sizes must be set before each call. Two shorter tests cover the
 * body sizes of a new unit and a delegate that holds a capturing lambda.
 */
#include "zone/space/collider.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/math/c_math.h"
#include "zone/tests/support/stub_unit.h"

namespace CommonAI::Zone::Helper {
namespace {

using CommonLang::CMath;
using Instance::InstanceZoneObject;
using Instance::TestUnit;

using BoundTest = std::function<bool(const InstanceZoneObject&)>;

// Each helper binds a shape to a test carried by its delegate type, so the
// table also proves every test fits the delegate a range search takes.
BoundTest Round(Collider::ObjectBodyTouchRound test, float x, float y, float r) {
  // The capture copies the delegate and the numbers, because the returned function is called long
  // after these parameters are gone.
  return [=](const InstanceZoneObject& o) { return test(o, x, y, r); };
}
BoundTest Fan(Collider::ObjectBodyTouchFan test, float x, float y, float r, float sa, float ea) {
  return [=](const InstanceZoneObject& o) { return test(o, x, y, r, sa, ea); };
}
BoundTest Rect(Collider::ObjectBodyTouchRect test, float x1, float y1, float x2, float y2) {
  return [=](const InstanceZoneObject& o) { return test(o, x1, y1, x2, y2); };
}
BoundTest RoundLine(Collider::ObjectBodyTouchRoundLine test, float sx, float sy, float dx, float dy,
                    float r) {
  // Here dx and dy are the end point of the segment, not an offset from its start: the arguments
  // 3, 3, 3, 3 describe a segment of zero length.
  return [=](const InstanceZoneObject& o) { return test(o, sx, sy, dx, dy, r); };
}
BoundTest RectLine(Collider::ObjectBodyTouchRectLine test, float x1, float y1, float x2, float y2,
                   float r) {
  // The r is half the width of the strip. Around a segment on the x axis with r 1, a body of size
  // 1 touches at y 1.9 and misses at y 2.1.
  return [=](const InstanceZoneObject& o) { return test(o, x1, y1, x2, y2, r); };
}

// Rows often give block and hit different values, so a test that reads the wrong size gives the
// wrong answer. At x 10.5 with block 0 and hit 0.5, the hit body reaches a fan of radius 10 and
// the block body does not.
struct Case {
  const char* name;
  float x, y, block, hit;
  BoundTest test;
  bool expected;
};

constexpr float kHalfPi = CMath::kHalfPi;

// Round shapes compare distances in coarse steps: for a radius of 2, a point at 2.00004 still
// counts as on the rim and one at 2.0002 does not. Rectangles and capsule sides have no such
// tolerance. Code that moves a check from one kind of comparison to the other changes the answers
// at the rim.
TEST(ColliderTest, AnswersEveryShapeAtItsRims) {
  using C = Collider;
  // Position fans run from the start angle upwards and may pass through 0: from 4.712 to 0.785
  // they include the point 5, -1. Body fans accept the two angles swapped. In rectangle tests the
  // body is a square with its size as half side, so size 1 at 5, 3 touches the corner 4, 2
  // although a circle would be about 1.41 away. A capsule of zero length still acts as a circle,
  // whereas a strip of zero length touches nothing here, even at its own point.
  const std::vector<Case> cases = {
      // Position in circle: bodies never count.
      {"pos on rim of r 2", 2.0f, 0.0f, 5.0f, 5.0f, Round(C::Object_Pos_IncludeInRound, 0, 0, 2),
       true},
      {"pos 0.0002 past rim", 2.0002f, 0.0f, 5.0f, 5.0f,
       Round(C::Object_Pos_IncludeInRound, 0, 0, 2), false},
      {"pos below scale step", 2.00004f, 0.0f, 0, 0, Round(C::Object_Pos_IncludeInRound, 0, 0, 2),
       true},
      {"pos at centre of r 0", 1.0f, 1.0f, 0, 0, Round(C::Object_Pos_IncludeInRound, 1, 1, 0),
       true},
      // Bodies against a circle: touching circles touch.
      {"block bodies touch", 3.0f, 0.0f, 1.0f, 0.5f, Round(C::Object_BlockBody_TouchRound, 0, 0, 2),
       true},
      {"hit body short", 3.0f, 0.0f, 1.0f, 0.5f, Round(C::Object_HitBody_TouchRound, 0, 0, 2),
       false},
      {"block bodies apart", 3.0002f, 0.0f, 1.0f, 1.0f,
       Round(C::Object_BlockBody_TouchRound, 0, 0, 2), false},
      {"hit bodies touch", 0.0f, -3.5f, 0.0f, 1.5f, Round(C::Object_HitBody_TouchRound, 0, 0, 2),
       true},
      {"block 0 is the point", 2.0f, 0.0f, 0, 1, Round(C::Object_BlockBody_TouchRound, 0, 0, 2),
       true},
      {"block 0 past rim", 2.0002f, 0.0f, 0, 1, Round(C::Object_BlockBody_TouchRound, 0, 0, 2),
       false},
      // Position in fan.
      {"pos inside quarter", 5, 5, 0, 0, Fan(C::Object_Pos_IncludeInFan, 0, 0, 10, 0, kHalfPi),
       true},
      {"pos below quarter", 5, -5, 0, 0, Fan(C::Object_Pos_IncludeInFan, 0, 0, 10, 0, kHalfPi),
       false},
      {"pos on start edge", 5, 0, 0, 0, Fan(C::Object_Pos_IncludeInFan, 0, 0, 10, 0, kHalfPi),
       true},
      {"pos on end edge", 0, 5, 0, 0, Fan(C::Object_Pos_IncludeInFan, 0, 0, 10, 0, kHalfPi), true},
      {"pos on fan rim", 10, 0, 0, 0, Fan(C::Object_Pos_IncludeInFan, 0, 0, 10, -0.5f, 0.5f), true},
      {"pos past fan rim", 10.0002f, 0, 0, 0,
       Fan(C::Object_Pos_IncludeInFan, 0, 0, 10, -0.5f, 0.5f), false},
      {"pos in fan through 0", 5, -1, 0, 0,
       Fan(C::Object_Pos_IncludeInFan, 0, 0, 10, 4.712389f, 0.785f), true},
      {"pos outside fan through 0", -5, 0, 0, 0,
       Fan(C::Object_Pos_IncludeInFan, 0, 0, 10, 4.712389f, 0.785f), false},
      // Bodies against a fan: the direction to the centre, then the reach.
      {"body in quarter", 5, 5, 0, 0, Fan(C::Object_BlockBody_TouchFan, 0, 0, 10, 0, kHalfPi),
       true},
      {"angles swapped", 5, 5, 0, 0, Fan(C::Object_BlockBody_TouchFan, 0, 0, 10, kHalfPi, 0), true},
      {"body reaches rim", 11, 0, 1, 0, Fan(C::Object_BlockBody_TouchFan, 0, 0, 10, 0, 1), true},
      {"body short of rim", 11.0002f, 0, 1, 0, Fan(C::Object_BlockBody_TouchFan, 0, 0, 10, 0, 1),
       false},
      {"fan across pi", -5, -0.1f, 1, 0, Fan(C::Object_BlockBody_TouchFan, 0, 0, 10, 2.9f, 3.4f),
       true},
      {"edges not tested", 5, -0.5f, 1, 1, Fan(C::Object_BlockBody_TouchFan, 0, 0, 10, 0, kHalfPi),
       false},
      {"block misses fan", 10.5f, 0, 0, 0.5f, Fan(C::Object_BlockBody_TouchFan, 0, 0, 10, 0, 1),
       false},
      {"hit reaches fan", 10.5f, 0, 0, 0.5f, Fan(C::Object_HitBody_TouchFan, 0, 0, 10, 0, 1), true},
      // Rectangles include all four edges.
      {"pos inside rect", 2, 1, 5, 5, Rect(C::Object_Pos_IncludeInRect, 0, 0, 4, 2), true},
      {"pos on corner", 4, 2, 0, 0, Rect(C::Object_Pos_IncludeInRect, 0, 0, 4, 2), true},
      {"pos on low corner", 0, 0, 0, 0, Rect(C::Object_Pos_IncludeInRect, 0, 0, 4, 2), true},
      {"pos past edge", 4.0001f, 1, 5, 5, Rect(C::Object_Pos_IncludeInRect, 0, 0, 4, 2), false},
      {"square touches edge", 5, 1, 1, 0, Rect(C::Object_BlockBody_TouchRect, 0, 0, 4, 2), true},
      {"square touches corner", 5, 3, 1, 0, Rect(C::Object_BlockBody_TouchRect, 0, 0, 4, 2), true},
      {"square apart", 5.001f, 1, 1, 0, Rect(C::Object_BlockBody_TouchRect, 0, 0, 4, 2), false},
      {"hit square of 0 apart", 5, 1, 1, 0, Rect(C::Object_HitBody_TouchRect, 0, 0, 4, 2), false},
      {"hit square touches", -1.5f, -1.5f, 0, 1.5f, Rect(C::Object_HitBody_TouchRect, 0, 0, 4, 2),
       true},
      {"block 0 on edge", 4, 1, 0, 0, Rect(C::Object_BlockBody_TouchRect, 0, 0, 4, 2), true},
      {"block 0 past edge", 4.0001f, 1, 0, 0, Rect(C::Object_BlockBody_TouchRect, 0, 0, 4, 2),
       false},
      // Capsules: end circles, then the segment.
      {"touches capsule side", 5, 2, 1, 0,
       RoundLine(C::Object_BlockBody_TouchRoundLine, 0, 0, 10, 0, 1), true},
      {"off capsule side", 5, 2.001f, 1, 0,
       RoundLine(C::Object_BlockBody_TouchRoundLine, 0, 0, 10, 0, 1), false},
      {"touches start circle", -2, 0, 1, 0,
       RoundLine(C::Object_BlockBody_TouchRoundLine, 0, 0, 10, 0, 1), true},
      {"off start circle", -2.0002f, 0, 1, 0,
       RoundLine(C::Object_BlockBody_TouchRoundLine, 0, 0, 10, 0, 1), false},
      {"touches end circle", 12, 0, 1, 0,
       RoundLine(C::Object_BlockBody_TouchRoundLine, 0, 0, 10, 0, 1), true},
      // Only the end circles round to the scale step; the segment step is float.
      {"start circle scale step", -2.00004f, 0, 1, 0,
       RoundLine(C::Object_BlockBody_TouchRoundLine, 0, 0, 10, 0, 1), true},
      {"end circle scale step", 12.00004f, 0, 1, 0,
       RoundLine(C::Object_BlockBody_TouchRoundLine, 0, 0, 10, 0, 1), true},
      {"side has no scale step", 5, 2.00004f, 1, 0,
       RoundLine(C::Object_BlockBody_TouchRoundLine, 0, 0, 10, 0, 1), false},
      {"zero length hits end", 5, 3, 1, 0,
       RoundLine(C::Object_BlockBody_TouchRoundLine, 3, 3, 3, 3, 1), true},
      {"zero length on point", 3, 3, 0, 0,
       RoundLine(C::Object_BlockBody_TouchRoundLine, 3, 3, 3, 3, 1), true},
      {"zero length misses", 5.0002f, 3, 1, 0,
       RoundLine(C::Object_BlockBody_TouchRoundLine, 3, 3, 3, 3, 1), false},
      {"block off capsule", 5, 2.5f, 1, 1.5f,
       RoundLine(C::Object_BlockBody_TouchRoundLine, 0, 0, 10, 0, 1), false},
      {"hit on capsule", 5, 2.5f, 1, 1.5f,
       RoundLine(C::Object_HitBody_TouchRoundLine, 0, 0, 10, 0, 1), true},
      {"capsule past end", 11.2f, 0, 0.3f, 0,
       RoundLine(C::Object_BlockBody_TouchRoundLine, 0, 0, 10, 0, 1), true},
      // Strips end square at the segment's ends.
      {"in strip side", 5, 1.9f, 1, 0, RectLine(C::Object_BlockBody_TouchRectLine, 0, 0, 10, 0, 1),
       true},
      {"off strip side", 5, 2.1f, 1, 0, RectLine(C::Object_BlockBody_TouchRectLine, 0, 0, 10, 0, 1),
       false},
      {"strip ends square", 11.2f, 0, 0.3f, 0,
       RectLine(C::Object_BlockBody_TouchRectLine, 0, 0, 10, 0, 1), false},
      {"over strip end", 10.2f, 0, 0.3f, 0,
       RectLine(C::Object_BlockBody_TouchRectLine, 0, 0, 10, 0, 1), true},
      {"block off strip", 5, 2.5f, 1, 1.7f,
       RectLine(C::Object_BlockBody_TouchRectLine, 0, 0, 10, 0, 1), false},
      {"hit on strip", 5, 2.5f, 1, 1.7f, RectLine(C::Object_HitBody_TouchRectLine, 0, 0, 10, 0, 1),
       true},
      {"zero length strip", 3, 3, 1, 1, RectLine(C::Object_BlockBody_TouchRectLine, 3, 3, 3, 3, 1),
       false},
  };
  // Declared before the unit, so that it is destroyed after it: locals are destroyed in reverse
  // order, and the unit was made in this zone.
  auto zone = Instance::MakeTestZone();
  Ref<TestUnit> unitRef = TestUnit::Make(*zone, 1);
  TestUnit& unit = *unitRef;
  for (const Case& c : cases) {
    unit.Place(c.x, c.y);
    // Both sizes are set on each pass, even when a row has 0, or the body of the previous row
    // would carry over.
    unit.SetBodySizes(c.block, c.hit);
    // A failed row prints its name and the loop goes on, so one run shows all wrong rows.
    EXPECT_EQ(c.test(unit), c.expected) << c.name;
  }
}

// Until its sizes are set, a unit counts as a bare point in the body tests. A case that forgets to
// set them would thus pass or fail as if the unit had no extent.
TEST(ColliderTest, ObjectHasNoBodyUntilSet) {
  auto zone = Instance::MakeTestZone();
  Ref<TestUnit> unitRef = TestUnit::Make(*zone, 1);
  TestUnit& unit = *unitRef;
  EXPECT_EQ(unit.BodyBlockSize(), 0.0f);
  EXPECT_EQ(unit.BodyHitSize(), 0.0f);
}

TEST(ColliderTest, DelegateCarriesCapturingCallable) {
  auto zone = Instance::MakeTestZone();
  Ref<TestUnit> unitRef = TestUnit::Make(*zone, 1);
  TestUnit& unit = *unitRef;
  unit.Place(1, 0);
  float seen_r = 0;
  // The lambda holds a reference to seen_r, so the delegate must not be used after this function
  // returns. A plain function pointer could not hold such a capture.
  Collider::ObjectBodyTouchRound test = [&seen_r](const InstanceZoneObject& o, float x, float y,
                                                  float r) {
    seen_r = r;
    return Collider::Object_Pos_IncludeInRound(o, x, y, r);
  };
  // The unit is 1 away from the centre, inside the radius of 1.5. The recorded radius then proves
  // that the call went through the lambda and that r arrived unchanged.
  EXPECT_TRUE(test(unit, 0, 0, 1.5f));
  EXPECT_EQ(seen_r, 1.5f);
}

}  // namespace
}  // namespace CommonAI::Zone::Helper
