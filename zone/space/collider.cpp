/*
 * Tests a zone object against a round, fan, rectangle or thick line given in world coordinates.
 * Each public method picks how the object is represented, as its bare position, its blocking size
 * or its hit size, and passes that on to the CMath geometry. The two sized forms share one helper
 * per shape, so they differ only in the size used. Nothing is stored or changed here, so calls
 * need no particular order.
 */
#include "zone/space/collider.h"

#include "base/math/c_math.h"

namespace CommonAI::Zone::Helper {

using CommonLang::CMath;
using Instance::InstanceZoneObject;

namespace {

// The size is a parameter so that the block and hit forms cannot drift apart; a change here alters
// both.
bool BodyTouchRound(const InstanceZoneObject& o, float body, float x, float y, float r) {
  return CMath::intersectRound(x, y, r, o.X(), o.Y(), body);
}

bool BodyTouchFan(const InstanceZoneObject& o, float body, float x, float y, float distance,
                  float startAngle, float endAngle) {
  return CMath::intersectFanRound(x, y, distance, o.X(), o.Y(), body, startAngle, endAngle);
}

bool BodyTouchRect(const InstanceZoneObject& o, float s, float x1, float y1, float x2, float y2) {
  // For rectangles the body is a square with half-side s, not a circle. With s = 1 at the origin
  // the point (0.9, 0.9) is inside, though it lies about 1.27 from the centre.
  const float ox = o.X();
  const float oy = o.Y();
  return CMath::intersectRect(ox - s, oy - s, ox + s, oy + s, x1, y1, x2, y2);
}

bool BodyTouchRoundLine(const InstanceZoneObject& o, float body, float sx, float sy, float dx,
                        float dy, float line_r) {
  const float ox = o.X();
  const float oy = o.Y();
  // The end circles first: the segment step alone misses a zero-length line.
  if (CMath::intersectRound(sx, sy, line_r, ox, oy, body)) return true;
  if (CMath::intersectRound(dx, dy, line_r, ox, oy, body)) return true;
  // The line's half-width is added to the body's radius, so a plain segment can be tested. With
  // body = 1 and line_r = 0.5, an object 1.4 away from the middle of the segment touches, as 1.4 <
  // 1.5.
  return CMath::intersectLineRound(sx, sy, dx, dy, ox, oy, body + line_r);
}

bool BodyTouchRectLine(const InstanceZoneObject& o, float body, float x1, float y1, float x2,
                       float y2, float line_r) {
  // No end circles are tested here, unlike in the round line above.
  return CMath::intersectRoundStripWidth(o.X(), o.Y(), body, x1, y1, x2, y2, line_r);
}

}  // namespace

bool Collider::Object_Pos_IncludeInRound(const InstanceZoneObject& o, float x, float y, float r) {
  // Only the position counts, so a large body overlapping the round does not match while its
  // centre is outside.
  return CMath::includeRoundPoint(x, y, r, o.X(), o.Y());
}

bool Collider::Object_BlockBody_TouchRound(const InstanceZoneObject& o, float x, float y, float r) {
  return BodyTouchRound(o, o.BodyBlockSize(), x, y, r);
}

bool Collider::Object_HitBody_TouchRound(const InstanceZoneObject& o, float x, float y, float r) {
  // Same test as the block form, but with the hit size, so the two can disagree for one object.
  return BodyTouchRound(o, o.BodyHitSize(), x, y, r);
}

bool Collider::Object_Pos_IncludeInFan(const InstanceZoneObject& o, float x, float y,
                                       float distance, float startAngle, float endAngle) {
  return CMath::includeFanPoint(x, y, distance, o.X(), o.Y(), startAngle, endAngle);
}

bool Collider::Object_BlockBody_TouchFan(const InstanceZoneObject& o, float x, float y,
                                         float distance, float startAngle, float endAngle) {
  return BodyTouchFan(o, o.BodyBlockSize(), x, y, distance, startAngle, endAngle);
}

bool Collider::Object_HitBody_TouchFan(const InstanceZoneObject& o, float x, float y,
                                       float distance, float startAngle, float endAngle) {
  return BodyTouchFan(o, o.BodyHitSize(), x, y, distance, startAngle, endAngle);
}

bool Collider::Object_Pos_IncludeInRect(const InstanceZoneObject& o, float x1, float y1, float x2,
                                        float y2) {
  // The corners are passed on as given, without sorting them here.
  return CMath::includeRectPoint(x1, y1, x2, y2, o.X(), o.Y());
}

bool Collider::Object_BlockBody_TouchRect(const InstanceZoneObject& o, float x1, float y1, float x2,
                                          float y2) {
  return BodyTouchRect(o, o.BodyBlockSize(), x1, y1, x2, y2);
}

bool Collider::Object_HitBody_TouchRect(const InstanceZoneObject& o, float x1, float y1, float x2,
                                        float y2) {
  return BodyTouchRect(o, o.BodyHitSize(), x1, y1, x2, y2);
}

bool Collider::Object_BlockBody_TouchRoundLine(const InstanceZoneObject& o, float sx, float sy,
                                               float dx, float dy, float line_r) {
  return BodyTouchRoundLine(o, o.BodyBlockSize(), sx, sy, dx, dy, line_r);
}

bool Collider::Object_HitBody_TouchRoundLine(const InstanceZoneObject& o, float sx, float sy,
                                             float dx, float dy, float line_r) {
  return BodyTouchRoundLine(o, o.BodyHitSize(), sx, sy, dx, dy, line_r);
}

bool Collider::Object_BlockBody_TouchRectLine(const InstanceZoneObject& o, float x1, float y1,
                                              float x2, float y2, float line_r) {
  return BodyTouchRectLine(o, o.BodyBlockSize(), x1, y1, x2, y2, line_r);
}

bool Collider::Object_HitBody_TouchRectLine(const InstanceZoneObject& o, float x1, float y1,
                                            float x2, float y2, float line_r) {
  return BodyTouchRectLine(o, o.BodyHitSize(), x1, y1, x2, y2, line_r);
}

}  // namespace CommonAI::Zone::Helper
