// The gesture records: OneFingerValue's states and click test (radius 16:
// 16 pixels clicks, 16.01 does not), TwoFingerValue's pinch start,
// OneFingerParam's click test after drags (0.009 map units still click at
// zoom factor 1, 0.01 does not) and what its clear keeps.

#include <gtest/gtest.h>

#include <string>

#include "map_view/map_finger_core.h"
#include "map_view/one_finger_param.h"
#include "map_view/one_finger_value.h"

namespace {

// Drives the gesture records directly, with no engine or map: the tests call a record's begin,
// drag, end and clear methods and read its fields back. InSample builds the finger sample that the
// OneFingerValue tests pass in, while the OneFingerParam tests pass plain coordinates. For
// OneFingerValue the order of calls matters, since a long press or a drag counts only after
// BeginTouch, so its tests go through the states in order and also call out of order.
MapOneFingerData InSample(float x, float y) {
  MapOneFingerData data;
  data.FingerID = 1;
  data.Point.Set(x, y);
  return data;
}

TEST(InOneFingerValueTest, EndTouchByStateAndDistance) {
  enum Steps { kNone, kBegin, kDrag, kLong, kLongDrag };
  struct Case {
    Steps steps;
    float radius;
    float endX, endY;
    // What EndTouch returns. Once the touch has become a long press or a drag it is true even 424
    // pixels from the start (300 right, 300 up), so true there does not mean that the finger
    // stayed near.
    bool click;
  };
  // The radius is inclusive and holds on both axes: from (100, 100) a release at x = 116 or at y =
  // 84 is exactly 16 away. With radius 0 a release on the very same point still counts.
  const Case cases[] = {
      {kNone, 16, 0, 0, false},      {kBegin, 16, 116, 100, true},  {kBegin, 16, 116.01f, 100, false},
      {kBegin, 16, 100, 84, true},   {kBegin, 0, 100, 100, true},   {kBegin, 0, 100.01f, 100, false},
      {kDrag, 16, 400, 400, true},   {kLong, 16, 400, 400, true},   {kLongDrag, 16, 400, 400, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.steps) + " " + std::to_string(c.endX));
    OneFingerValue v;
    v.CheckClickLimitRadiu = c.radius;
    const MapOneFingerData begin = InSample(100, 100);
    if (c.steps != kNone) v.BeginTouch(begin, 1, 2, 3, 4);
    // A long press is accepted only from the Begin state, so for kLongDrag it has to come before
    // the drag.
    if (c.steps == kLong || c.steps == kLongDrag) v.BeginLongTouch(begin, 1, 2);
    if (c.steps == kDrag || c.steps == kLongDrag) v.BeginDrag(begin, 1, 2, 3, 4);
    EXPECT_EQ(v.EndTouch(InSample(c.endX, c.endY)), c.click);
  }
}

TEST(InOneFingerValueTest, StatesMoveAsTheGestureGoes) {
  OneFingerValue v;
  EXPECT_TRUE(v.IsClear());
  // On a record without a touch both calls are ignored: the status stays None.
  v.BeginDrag(InSample(1, 1), 1, 1, 1, 1);
  v.BeginLongTouch(InSample(1, 1), 1, 1);
  EXPECT_EQ(v.oneFingerStatus, OneFingerValue::OneFingerStatus_None);
  v.BeginTouch(InSample(10, 20), 1.5f, 2.5f, 7, 8);
  EXPECT_EQ(v.oneFingerStatus, OneFingerValue::OneFingerStatus_Begin);
  EXPECT_TRUE(v.beginFingerPos.Equals(10.0f, 20.0f));
  EXPECT_TRUE(v.beginMapPos.Equals(1.5f, 2.5f));
  EXPECT_TRUE(v.pressMapPos.Equals(1.5f, 2.5f));
  EXPECT_TRUE(v.cameraPos.Equals(7.0f, 8.0f));
  // BeginTouch leaves the press position at zero; the drag below is what fills it.
  EXPECT_TRUE(v.pressFingerPos.Equals(0.0f, 0.0f));
  v.BeginLongTouch(InSample(11, 21), 3, 4);
  EXPECT_EQ(v.oneFingerStatus, OneFingerValue::OneFingerStatus_Long);
  EXPECT_TRUE(v.beginLongMapPos.Equals(3.0f, 4.0f));
  v.BeginLongTouch(InSample(12, 22), 5, 6);  // only from Begin
  EXPECT_TRUE(v.beginLongMapPos.Equals(3.0f, 4.0f));
  v.BeginDrag(InSample(30, 40), 5, 6, 9, 10);
  EXPECT_EQ(v.oneFingerStatus, OneFingerValue::OneFingerStatus_LongMove);
  EXPECT_TRUE(v.pressFingerPos.Equals(30.0f, 40.0f));
  EXPECT_TRUE(v.lastPressPos.Equals(5.0f, 6.0f));
  EXPECT_TRUE(v.lastCameraPos.Equals(9.0f, 10.0f));
  // DragPower is the distance between pressMapPos and lastPressPos: from (5, 6) to (8, 10) is 3
  // and 4, hence 5.
  v.pressMapPos.Set(8, 10);
  EXPECT_FLOAT_EQ(v.DragPower(), 5);
  // This overload takes only a direction. A drag that grew out of a long press stays LongMove,
  // whereas the one begun straight from a touch further down becomes Move.
  v.BeginDrag(1.25f);
  EXPECT_EQ(v.oneFingerStatus, OneFingerValue::OneFingerStatus_LongMove);
  EXPECT_FLOAT_EQ(v.moveDirection, 1.25f);
  v.pressTime = 1;
  v.totalMoveDis = 2;
  v.Clear();
  EXPECT_TRUE(v.IsClear());
  EXPECT_EQ(v.pressTime, 0);
  EXPECT_EQ(v.totalMoveDis, 0);
  EXPECT_EQ(v.moveDirection, 0);
  EXPECT_TRUE(v.cameraPos.Equals(0.0f, 0.0f));

  OneFingerValue drag;
  drag.BeginTouch(InSample(0, 0), 0, 0, 0, 0);
  drag.BeginDrag(0.5f);
  EXPECT_EQ(drag.oneFingerStatus, OneFingerValue::OneFingerStatus_Move);
  // A point on the circle counts as inside: 3 and 4 give exactly the radius 5.
  EXPECT_TRUE(OneFingerValue::includeRoundPoint(0, 0, 5, 3, 4));
  EXPECT_FALSE(OneFingerValue::includeRoundPoint(0, 0, 5, 3, 4.001f));
}

TEST(InTwoFingerValueTest, APinchStartsAndClears) {
  TwoFingerValue two;
  EXPECT_TRUE(two.clear);
  two.StartTwoFinger(120, 2.5f);
  EXPECT_FALSE(two.clear);
  EXPECT_EQ(two.lastTwoFingerDis, 120);
  EXPECT_EQ(two.lastCameraSize, 2.5f);
  two.lastTwoFinger1Point.Set(1, 2);
  two.lastTwoFinger2Point.Set(3, 4);
  MapTwoFingerData sample;
  sample.Point1.Set(1, 2);
  sample.Point2.Set(3, 4);
  EXPECT_TRUE(two.Equals(sample));
  // Equals compares both points without a tolerance that would hide 0.0001.
  sample.Point2.Set(3, 4.0001f);
  EXPECT_FALSE(two.Equals(sample));
  two.ClearTwoFinger();
  EXPECT_TRUE(two.clear);
  EXPECT_EQ(two.lastTwoFingerDis, 0);
  EXPECT_TRUE(two.lastTwoFinger1Point.Equals(0.0f, 0.0f));
}

TEST(InOneFingerParamTest, EndTouchIsAClickUnlessTheDragWentFar) {
  struct Case {
    bool drag;
    float total;
    float zoom;
    float radius;
    float fingerX;
    bool click;
  };
  // Without a drag the finger's distance decides, with the radius included: 110 clicks, 110.5 does
  // not. After a drag the total is compared with 0.01 × zoom, that limit excluded, so at zoom 10 a
  // total of 0.09 clicks and 0.1 does not. A total of 5 without a drag is ignored.
  const Case cases[] = {
      {false, 0, 1, 10, 110, true},      {false, 0, 1, 10, 110.5f, false},
      {true, 0.009f, 1, 10, 105, true},  {true, 0.01f, 1, 10, 100, false},
      {true, 0.09f, 10, 10, 100, true},  {true, 0.1f, 10, 10, 100, false},
      {false, 5, 1, 10, 100, true},      {false, 0, 1, 0, 100, true},
      {false, 0, 1, 0, 100.001f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " " + std::to_string(c.fingerX));
    OneFingerParam p;
    p.radiu = c.radius;
    p.configScale = c.zoom;
    p.BeginTouch(1, 2, 3, 4, 100, 200, 7);
    EXPECT_FALSE(p.IsClear());
    if (c.drag) p.BeginDrag(0.5f, 1);
    // Written after BeginDrag, so that EndTouch judges exactly the case's total.
    p.totalDragDis = c.total;
    EXPECT_EQ(p.EndTouch(5, 6, c.fingerX, 200, 9), c.click);
    EXPECT_EQ(p.endMapGrid, 9);
    EXPECT_EQ(p.endX, 5);
  }
}

TEST(InOneFingerParamTest, ClearKeepsTheFingerTheCameraTargetAndTheSettings) {
  OneFingerParam p;
  p.radiu = 10;
  p.configScale = 2;
  // The field isClear and the method IsClear() are separate: after the clear the field is false
  // while the method returns true.
  p.isClear = true;
  p.BeginTouch(1, 2, 3, 4, 5, 6, 7);
  p.BeginDrag(0.25f, 1.5f);
  p.totalDragDis = 3;
  p.outBlockX = p.outBlockY = 1;
  p.EndTouch(8, 9, 5, 6, 11);
  p.ClearOneFinger();
  EXPECT_TRUE(p.IsClear());
  EXPECT_FALSE(p.isClear);
  EXPECT_FALSE(p.startDrag);
  EXPECT_EQ(p.totalDragDis, 0);
  EXPECT_EQ(p.dragSpeed, 0);
  EXPECT_EQ(p.dragDirection, 0);
  EXPECT_EQ(p.touchMapGrid, 0);
  EXPECT_EQ(p.outBlockX, 0);
  EXPECT_EQ(p.endX, 0);
  // The values from here on survive the clear, so code that reads them later still sees the last
  // touch.
  EXPECT_EQ(p.beginFingerX, 5);
  EXPECT_EQ(p.lastCameraX, 3);
  EXPECT_EQ(p.endMapGrid, 11);
  EXPECT_EQ(p.radiu, 10);
  EXPECT_EQ(p.configScale, 2);

  TwoFingerParam two;
  EXPECT_TRUE(two.clear);
  // A speed left over from an earlier pinch must not carry into the new one; StartTwoFinger sets
  // it back to 0.
  two.speed = 1;
  two.StartTwoFinger(50, 3);
  EXPECT_FALSE(two.clear);
  EXPECT_EQ(two.speed, 0);
  two.ClearTwoFinger();
  EXPECT_TRUE(two.clear);
}

}  // namespace
