/*
 * Answers hit questions about 2D circles, fans, rectangles, ellipses, segments, strips and
 * polygons, next to integer, angle and random helpers. Several circle tests compare squared
 * lengths on an integer grid through ScaledWithin, while the tests against edges go through
 * CollisionMath or the cross products of intersectLine. A strip with flat ends is first turned
 * into four corners by StripCorners and then handled by its sides or as a polygon. Nothing is kept
 * between calls; the random helpers advance only the generator they are given.
 */
#include "base/math/c_math.h"

#include <cmath>

#include "base/ext/c_utils.h"
#include "base/lang/exceptions.h"
#include "base/math/random.h"
#include "base/lang/numeric.h"
#include "base/math/collision_math.h"
#include "base/math/math_wrapper.h"

namespace CommonLang {

using Geometry::Vector2;

namespace {

constexpr float kFloatMax = 3.4028235e38f;

// A length scaled to the integer grid: ×10000 in float, +0.5, truncated
// toward zero (out-of-range lengths become -2^31, NaN 0).
int64_t Scaled(float length) noexcept { return TruncToS32(length * CMath::kIntScale + 0.5f); }

// Returns true iff the scaled squared distance is at most the scaled
// squared radius term. Squares are at most 2^62, so their sum fits
// unsigned 64 bits.
bool ScaledWithin(float dx, float dy, float r) noexcept {
  const int64_t x = Scaled(dx);
  const int64_t y = Scaled(dy);
  const int64_t s = Scaled(r);
  // Squaring both sides avoids a root. With dx 3, dy 4 and r 5 the grid values are 30000, 40000
  // and 50000, and 2500000000 <= 2500000000 holds, so a point exactly on the rim counts as inside.
  const uint64_t distance = static_cast<uint64_t>(x * x) + static_cast<uint64_t>(y * y);
  return distance <= static_cast<uint64_t>(s * s);
}

float Atan2f(float y, float x) noexcept { return static_cast<float>(MathAtan2(y, x)); }

// The direction rule of the fan tests: all three angles normalised, a range
// whose end lies below its start running through 0.
bool FanDirectionInRange(float e, float f, float g) noexcept {
  e = CMath::OpitimizeRadians(e);
  f = CMath::OpitimizeRadians(f);
  g = CMath::OpitimizeRadians(g);
  // The direction is lifted before the end, because the test needs g while it is still below f. In
  // degrees, a range from 350 to 20 and a direction of 10 become 350 to 380 and 370, which is a
  // hit.
  if (e < g && g < f) e += CMath::kTwoPi;
  if (g < f) g += CMath::kTwoPi;
  return f <= e && e <= g;
}

float Square(float v) noexcept { return v * v; }

}  // namespace

// ---- Integer helpers ----

int32_t CMath::sqrt(int32_t i) noexcept {
  int32_t result = 0;
  // Finds the root bit by bit, without floating point. For 10 the step at 4 leaves 6 with result
  // 4, and the step at 1 leaves 1 with result 3. The eleven steps yield at most 2047, the exact
  // floor for inputs from 0 to 4194303; negative input gives 0.
  for (int32_t bit = 1 << 20; bit != 0; bit >>= 2) {
    if (i >= result + bit) {
      i -= result + bit;
      result = result / 2 + bit;
    } else {
      result = result / 2;
    }
  }
  return result;
}

int32_t CMath::cycNum(int32_t value, int32_t d, int32_t max) noexcept {
  int32_t v = WrapAdd(value, d);
  // A zero max means no cycle, so the plain sum is returned.
  if (max == 0) return v;
  // Brings a negative sum into the cycle: 1 - 3 with max 5 is -2, which becomes 3. A sum of -5
  // becomes 5 here, and the remainder taken on the return line turns that into 0.
  if (v < 0) v = WrapAdd(max, ModNoTrap(v, max, v));
  return ModNoTrap(v, max, v);
}

int32_t CMath::cycNum(int32_t value, int32_t max) noexcept { return cycNum(value, 0, max); }

int32_t CMath::cycMod(int32_t value, int32_t div) noexcept {
  const int32_t q = DivNoTrap(value, div);
  return value < 0 ? WrapSub(q, 1) : q;
}

int32_t CMath::getDirect(int32_t value) noexcept { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

float CMath::getDirect(float value) noexcept { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }

int32_t CMath::roundMod(int32_t value, int32_t div) noexcept {
  const int32_t q = DivNoTrap(value, div);
  // With a positive divisor this rounds away from zero whenever something is left over: 7 by 3
  // gives 2 and then 3, -7 by 3 gives -2 and then -3, while 6 by 3 stays 2.
  if (ModNoTrap(value, div, 0) != 0) return WrapAdd(q, getDirect(value));
  return q;
}

int32_t CMath::roundMod(float value, float div) noexcept {
  const int32_t q = TruncToS32(value / div);
  if (std::fmod(value, div) != 0.0f) return WrapAdd(q, getDirect(TruncToS32(value)));
  return q;
}

bool CMath::isIncludeEqual(int32_t value, int32_t min, int32_t max) noexcept { return min <= value && value <= max; }

bool CMath::isInclude(int32_t value, int32_t min, int32_t max) noexcept { return min < value && value < max; }

// Half-open like an index check: max itself is out, whereas isIncludeEqual takes both ends and
// isInclude neither.
bool CMath::isInRange(int32_t value, int32_t max) noexcept { return 0 <= value && value < max; }

int64_t CMath::ccNextPOT(int64_t x) noexcept {
  // Subtracting first lets a power of two map to itself: 8 becomes 7 and ends as 8, while 5
  // becomes 4, fills to 7 and also ends as 8. The shifts copy the top bit into at most 32 places,
  // so the result is a power of two for inputs from 1 to 2^32; 0 gives 0.
  x = WrapSub<int64_t>(x, 1);
  x = x | (x >> 1);
  x = x | (x >> 2);
  x = x | (x >> 4);
  x = x | (x >> 8);
  x = x | (x >> 16);
  return WrapAdd<int64_t>(x, 1);
}

// ---- Scalars ----

float CMath::getDistanceSpeedInTime(float speed, float interval_ms) noexcept { return interval_ms / 1000.0f * speed; }

float CMath::getDistance(float x1, float y1, float x2, float y2) noexcept {
  return static_cast<float>(MathSqrt(getDistanceSquare(x1, y1, x2, y2)));
}

float CMath::getDistanceSquare(float x1, float y1, float x2, float y2) noexcept {
  const float dx = x1 - x2;
  const float dy = y1 - y2;
  return dx * dx + dy * dy;
}

// The inverse of getRate: a rate of 0.5 between 10 and 20 gives 15, and getRate turns 15 back into
// 0.5. Neither clamps, so a rate outside 0 to 1 extrapolates, and getRate needs two different
// bounds.
float CMath::getMiddleValue(float rate, float min, float max) noexcept { return (max - min) * rate + min; }

float CMath::getRate(float value, float min_v, float max_v) noexcept { return (value - min_v) / (max_v - min_v); }

float CMath::getInRange(float value, float min, float max) noexcept {
  const float upper = max < value ? max : value;
  // The lower bound is applied last and wins if the bounds are crossed: value 5 with min 10 and
  // max 3 gives 10.
  return min > upper ? min : upper;
}

// Ranges that merely touch count as intersecting. Both must be given with the smaller end first.
bool CMath::IsIntersect(float sx1, float sx2, float dx1, float dx2) noexcept { return !(sx2 < dx1 || sx1 > dx2); }

bool CMath::IsIntersect2(float sx1, float sw, float dx1, float dw) noexcept {
  return !(sx1 + sw < dx1 || dx1 + dw < sx1);
}

// ---- Angles ----

float CMath::DegreesToRadians(float degrees) noexcept { return degrees * kDegreeFactor; }

float CMath::ToPI(float angle) noexcept { return angle * kDegreeFactor; }

float CMath::RadiansToDegrees(float radians) noexcept { return radians / kDegreeFactor; }

float CMath::To360(float angle) noexcept { return angle / kDegreeFactor; }

float CMath::OpitimizeRadians(float radians) noexcept {
  while (radians < 0.0f) {
    const float next = radians + kTwoPi;
    // So far below zero that a turn no longer changes the float: the loop
    // would never end, so jump by the remainder instead.
    radians = next == radians ? std::fmod(radians, kTwoPi) : next;
  }
  // Also needed after the loop: a tiny negative angle plus one turn can round to a full turn,
  // which the remainder brings back to 0.
  return std::fmod(radians, kTwoPi);
}

float CMath::OpitimizeDegrees(float degrees) noexcept {
  // A value of exactly 360 is kept, unlike a full turn in OpitimizeRadians, which becomes 0. So
  // 720 ends at 360, -360 at 0 and -30 at 330.
  while (degrees > 360.0f) {
    const float next = degrees - 360.0f;
    degrees = next == degrees ? std::fmod(degrees, 360.0f) : next;  // beyond float steps of 360
  }
  while (degrees < 0.0f) {
    const float next = degrees + 360.0f;
    degrees = next == degrees ? std::fmod(degrees, 360.0f) : next;
  }
  return degrees;
}

int32_t CMath::RadiansFaceTo(float radians) noexcept {
  const float r = OpitimizeRadians(radians);
  // Codes 2 and 3 need an exact float match with the quarter turns. A direction a hair beside them
  // falls to 1, the half around pi, or to 0, the half around zero.
  if (r == kHalfPi) return 2;
  if (r == kThreeHalfPi) return 3;
  if (r > kHalfPi && r < kThreeHalfPi) return 1;
  return 0;
}

bool CMath::RadiansInRange(float angle, float startAngle, float endAngle) noexcept {
  // Only the bounds are normalised; the caller passes an angle already within one turn from 0. For
  // a range from 6 to 7 the end becomes about 0.717, so an angle of 0.5 is lifted to about 6.783
  // and the end back to 7, and the angle is inside.
  const float start = OpitimizeRadians(startAngle);
  float end = OpitimizeRadians(endAngle);
  if (end < start) {
    if (angle < end) angle += kTwoPi;
    end += kTwoPi;
  }
  return start <= angle && angle <= end;
}

float CMath::GetMinRadians(float src_angle, float dst_angle) noexcept {
  const float d = std::fabs(OpitimizeRadians(src_angle) - OpitimizeRadians(dst_angle));
  // Takes the shorter way round, so the result never exceeds half a turn: 0.1 and 6.2 differ by
  // 6.1, which becomes about 0.183.
  return d > kPi ? kTwoPi - d : d;
}

Ref<Array<float>> CMath::CirclePartitionDirections(int32_t partitionCount) {
  if (partitionCount < 2) return nullptr;
  auto directions = New<Array<float>>(partitionCount);
  const float step = kTwoPi / static_cast<float>(partitionCount);
  // The half step points each direction at the middle of its sector. Four sectors give 45, 135,
  // 225 and 315 degrees, in radians.
  for (int32_t i = 0; i < partitionCount; ++i) (*directions)[i] = step * 0.5f + step * static_cast<float>(i);
  return directions;
}

// ---- Scaled integer circle tests ----

bool CMath::includeRoundPoint(float sx, float sy, float sr, float px, float py) noexcept {
  return ScaledWithin(sx - px, sy - py, sr);
}

bool CMath::intersectRound(float sx, float sy, float sr, float dx, float dy, float dr) noexcept {
  return ScaledWithin(sx - dx, sy - dy, sr + dr);
}

bool CMath::includeRound2(float sx, float sy, float sr, float dx, float dy, float dr) noexcept {
  return ScaledWithin(sx - dx, sy - dy, sr - dr);
}

bool CMath::includeFanPoint(float sx, float sy, float sr, float dx, float dy, float startAngle,
                            float endAngle) noexcept {
  // The cheap distance test runs first, so the arc tangent is computed only for points within the
  // radius.
  if (!ScaledWithin(dx - sx, dy - sy, sr)) return false;
  return FanDirectionInRange(Atan2f(dy - sy, dx - sx), startAngle, endAngle);
}

// ---- Circles and fans in floating point ----

bool CMath::intersectFanRound(float sx, float sy, float sr, float dx, float dy, float dr, float startAngle,
                              float endAngle) noexcept {
  // The angles are put in numeric order before they are normalised, so swapped arguments mean the
  // same fan. A fan across zero therefore needs a negative start: in degrees, -10 to 20 spans 30,
  // but 350 to 20 is read as 20 to 350. includeFanPoint does not reorder its angles.
  const float start = startAngle < endAngle ? startAngle : endAngle;
  const float end = startAngle < endAngle ? endAngle : startAngle;
  // The angle test looks at the direction of the circle's centre alone; dr counts only in the
  // distance test.
  if (!FanDirectionInRange(Atan2f(dy - sy, dx - sx), start, end)) return false;
  // The distance test in double, on float differences.
  const double ddx = dx - sx;
  const double ddy = dy - sy;
  const double rr = sr + dr;
  return ddx * ddx + ddy * ddy <= rr * rr;
}

bool CMath::intersectLineRound(float lx1, float ly1, float lx2, float ly2, float cx, float cy,
                               float Radius) noexcept {
  return CollisionMath::CircleLineCollide(Vector2(cx, cy), Radius, Vector2(lx1, ly1), Vector2(lx2, ly2));
}

bool CMath::intersectRoundStripCapsule(float cx, float cy, float r, float lx1, float ly1, float lx2, float ly2,
                                       float line_r) noexcept {
  // A strip with round ends meets the circle when the centre lies within the sum of both radii of
  // its axis, so the circle is widened and the strip shrinks to a segment.
  return CollisionMath::CircleLineCollide(Vector2(cx, cy), r + line_r, Vector2(lx1, ly1), Vector2(lx2, ly2));
}

bool CMath::intersectRoundStripWidth(float cx, float cy, float r, float lx1, float ly1, float lx2, float ly2,
                                     float line_r) noexcept {
  // The flat-ended strip lies inside the capsule, so a miss here settles the answer early. A hit
  // does not: for a strip from (0, 0) to (10, 0) with line_r 2, a circle at (12, 0) with radius 1
  // reaches the round end but stays 1 short of the flat one.
  if (!intersectRoundStripCapsule(cx, cy, r, lx1, ly1, lx2, ly2, line_r)) return false;
  Vector2 corners[4];
  StripCorners(lx1, ly1, lx2, ly2, line_r, corners);
  return intersectRoundPolygon(cx, cy, r, corners);  // four points: never throws
}

// ---- Rectangles, ellipses, segments ----

bool CMath::includeRectPoint(float sx1, float sy1, float sx2, float sy2, float dx, float dy) noexcept {
  // Points on the border are inside. The first corner must hold the smaller coordinates, or
  // nothing matches.
  return sx1 <= dx && dx <= sx2 && sy1 <= dy && dy <= sy2;
}

bool CMath::includeRectPoint2(float sx1, float sy1, float sw, float sh, float dx, float dy) noexcept {
  return includeRectPoint(sx1, sy1, sx1 + sw, sy1 + sh, dx, dy);
}

bool CMath::intersectRect(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                          float dy2) noexcept {
  return !(sy2 < dy1 || sx2 < dx1 || sx1 > dx2 || sy1 > dy2);
}

bool CMath::intersectRect2(float sx1, float sy1, float sw, float sh, float dx1, float dy1, float dw,
                           float dh) noexcept {
  return !(sy1 + sh < dy1 || sx1 + sw < dx1 || dx1 + dw < sx1 || sy1 > dy1 + dh);
}

bool CMath::intersectRectEllipse(float xmin, float ymin, float xmax, float ymax, float x0, float y0, float rx,
                                 float ry) noexcept {
  if (includeRectPoint(xmin, ymin, xmax, ymax, x0, y0)) return true;
  // Clamps the centre to the rectangle, giving its nearest point. Each axis is minimised by
  // itself, so this is also the nearest point in the stretched measure of the ellipse.
  const float px = xmin > x0 ? xmin : (xmax < x0 ? xmax : x0);
  const float py = ymin > y0 ? ymin : (ymax < y0 ? ymax : y0);
  const float rx2 = Square(rx);
  const float ry2 = Square(ry);
  // The ellipse equation multiplied by both squared radii, which avoids a division. For a centre
  // at (0, 0), radii 4 and 2 and a rectangle from (3, 1) to (5, 2), the nearest point is (3, 1),
  // and 4 * 9 + 16 * 1 = 52 <= 64 is a hit.
  return ry2 * Square(px - x0) + rx2 * Square(py - y0) <= rx2 * ry2;
}

bool CMath::intersectRectRound(float sx, float sy, float dx, float dy, float cx, float cy, float r) noexcept {
  return intersectRectEllipse(sx, sy, dx, dy, cx, cy, r, r);
}

bool CMath::includeEllipsePoint(float x0, float y0, float rx, float ry, float dx, float dy) noexcept {
  // A point is passed as a rectangle without extent, so the clamp lands on it and only the ellipse
  // equation decides.
  return intersectRectEllipse(dx, dy, dx, dy, x0, y0, rx, ry);
}

namespace {
// (tx - x)² / lr² + (ty - y)² / sr².
float EllipseSum(float x, float y, float lr, float sr, float tx, float ty) noexcept {
  return Square(tx - x) / Square(lr) + Square(ty - y) / Square(sr);
}
}  // namespace

bool CMath::includeEllipse(float x, float y, float lr, float sr, float tx, float ty) noexcept {
  return EllipseSum(x, y, lr, sr, tx, ty) <= 1.0f;
}

bool CMath::includeEllipseLine(float x, float y, float lr, float sr, float tx, float ty) noexcept {
  // Exact float equality, with no tolerance: it holds just for points whose sum rounds to 1, such
  // as the ends of the axes.
  return EllipseSum(x, y, lr, sr, tx, ty) == 1.0f;
}

bool CMath::includeEllipseAnnulus(float x, float y, float inLr, float inSr, float outLr, float outSr, float tx,
                                  float ty) noexcept {
  // includeEllipse accepts its border, so a point on the inner ellipse is rejected and one on the
  // outer ellipse is accepted.
  return !includeEllipse(x, y, inLr, inSr, tx, ty) && includeEllipse(x, y, outLr, outSr, tx, ty);
}

bool CMath::includeEllipesFan(float x, float y, float lr, float sr, float sAngle, float eAngle, float tx,
                              float ty) noexcept {
  const float dx = tx - x;
  const float dy = ty - y;
  // This is the angle parameter of the ellipse, not the plain direction: with radii 4 and 2, the
  // offset (2, 1) gives atan2(4, 4), or 45 degrees. The fan's bounds are compared on that scale as
  // they stand, so they belong within 0 to one turn with sAngle not above eAngle.
  float angle = Atan2f(dy * lr, dx * sr);
  if (angle < 0.0f) angle += kTwoPi;
  if (angle < sAngle || angle > eAngle) return false;
  return Square(dx) / Square(lr) + Square(dy) / Square(sr) <= 1.0f;
}

bool CMath::intersectEllipses(float centerX1, float centerY1, float a1, float b1, float centerX2, float centerY2,
                              float a2, float b2) noexcept {
  const float d = getDistance(centerX1, centerY1, centerX2, centerY2);
  const float larger = (a1 > b1 ? a1 : b1) + (a2 > b2 ? a2 : b2);
  const float smaller = (a1 < b1 ? a1 : b1) + (a2 < b2 ? a2 : b2);
  return d < larger && d > smaller;
}

namespace {
// The cross product (b - a) × (c - a).
float Cross(float ax, float ay, float bx, float by, float cx, float cy) noexcept {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}
}  // namespace

bool CMath::intersectLine(float p1_x, float p1_y, float p2_x, float p2_y, float q1_x, float q1_y, float q2_x,
                          float q2_y) noexcept {
  return intersectLine(p1_x, p1_y, p2_x, p2_y, q1_x, q1_y, q2_x, q2_y, false);
}

bool CMath::intersectLine(float p1_x, float p1_y, float p2_x, float p2_y, float q1_x, float q1_y, float q2_x,
                          float q2_y, bool ignore_touch) noexcept {
  // p1 and p2 against the line through q, then q1 and q2 against p's.
  const float sideP = Cross(q1_x, q1_y, q2_x, q2_y, p1_x, p1_y) * Cross(q1_x, q1_y, q2_x, q2_y, p2_x, p2_y);
  // A positive product means that both ends lie strictly on one side of the other line, so the
  // segments cannot meet.
  if (sideP > 0.0f) return false;
  const float sideQ = Cross(p1_x, p1_y, p2_x, p2_y, q1_x, q1_y) * Cross(p1_x, p1_y, p2_x, p2_y, q2_x, q2_y);
  if (sideQ > 0.0f) return false;
  // A zero product means that an end lies on the other segment's line, which counts as a touch
  // rather than a crossing.
  if (ignore_touch && (sideP == 0.0f || sideQ == 0.0f)) return false;
  return true;
}

namespace {
// Returns true iff the segment's bounding box misses the rectangle.
bool SegmentBoxMisses(float sx1, float sy1, float sx2, float sy2, float lx1, float ly1, float lx2,
                      float ly2) noexcept {
  float minX = lx1, maxX = lx2, minY = ly1, maxY = ly2;
  if (minX > maxX) CUtils::Swap(minX, maxX);
  if (minY > maxY) CUtils::Swap(minY, maxY);
  return maxY < sy1 || minY > sy2 || minX > sx2 || maxX < sx1;
}
}  // namespace

bool CMath::intersectRectLine(float sx1, float sy1, float sx2, float sy2, float lx1, float ly1, float lx2,
                              float ly2) noexcept {
  // Must come before the side tests: intersectLine answers true for segments on one common line
  // even when they lie apart. The segment (5, 0) to (6, 0) would otherwise hit the bottom side
  // from (0, 0) to (1, 0).
  if (SegmentBoxMisses(sx1, sy1, sx2, sy2, lx1, ly1, lx2, ly2)) return false;
  return intersectLine(lx1, ly1, lx2, ly2, sx1, sy1, sx2, sy1) ||  // bottom
         intersectLine(lx1, ly1, lx2, ly2, sx2, sy1, sx2, sy2) ||  // right
         intersectLine(lx1, ly1, lx2, ly2, sx2, sy2, sx1, sy2) ||  // top
         intersectLine(lx1, ly1, lx2, ly2, sx1, sy2, sx1, sy1);    // left
}

// ---- Strips and polygons ----

void CMath::StripCorners(float lx1, float ly1, float lx2, float ly2, float line_r, Vector2 (&corners)[4]) noexcept {
  const float a = Atan2f(ly1 - ly2, lx1 - lx2);  // from the second end to the first
  const Vector2 first(lx1, ly1);
  const Vector2 second(lx2, ly2);
  // The corners follow the outline, so neighbours in the array share a side and no sides cross.
  // Both ends of side 0-1 sit beside the first point and both ends of side 2-3 beside the second.
  // line_r is half the strip's width, since it is applied to either side of the axis.
  corners[0] = CollisionMath::MoveToByRadians(first, a + kHalfPi, line_r);
  corners[1] = CollisionMath::MoveToByRadians(first, a - kHalfPi, line_r);
  corners[2] = CollisionMath::MoveToByRadians(second, a - kHalfPi, line_r);
  corners[3] = CollisionMath::MoveToByRadians(second, a + kHalfPi, line_r);
}

Ref<Array<Vector2>> CMath::toStripWidthPolygon(float lx1, float ly1, float lx2, float ly2, float line_r) {
  Vector2 corners[4];
  StripCorners(lx1, ly1, lx2, ly2, line_r, corners);
  return New<Array<Vector2>>(std::span<const Vector2>(corners));
}

bool CMath::includeStripWidthPoint(float lx1, float ly1, float lx2, float ly2, float line_r, float dx,
                                   float dy) noexcept {
  Vector2 corners[4];
  StripCorners(lx1, ly1, lx2, ly2, line_r, corners);
  return includePolygonPoint(corners, dx, dy);
}

bool CMath::includePolygonPoint(std::span<const Vector2> list, float dx, float dy) noexcept {
  return CollisionMath::PointInPolygon(Vector2(dx, dy), list);
}

bool CMath::intersectRoundPolygon(float cx, float cy, float r, std::span<const Vector2> list) {
  // Checked up front because the code below reads the first and last point.
  if (list.empty()) throw IndexOutOfRangeException();
  if (list.size() == 1) return ScaledWithin(cx - list[0].X, cy - list[0].Y, r);
  const Vector2 center(cx, cy);
  // A circle well inside the polygon touches no edge, so the centre has to be tested separately.
  if (CollisionMath::PointInPolygon(center, list)) return true;
  for (size_t i = 0; i + 1 < list.size(); ++i)
    if (CollisionMath::CircleLineCollide(center, r, list[i], list[i + 1])) return true;
  // The loop stops at the last point; this edge closes the outline back to the first.
  return CollisionMath::CircleLineCollide(center, r, list.back(), list.front());
}

bool CMath::intersectRectPolygon(float sx1, float sy1, float sx2, float sy2, std::span<const Vector2> list) {
  if (list.empty()) throw IndexOutOfRangeException();
  if (list.size() == 1) return includeRectPoint(sx1, sy1, sx2, sy2, list[0].X, list[0].Y);
  const Vector2 center((sx2 - sx1) * 0.5f + sx1, (sy2 - sy1) * 0.5f + sy1);
  // Catches a rectangle wholly inside the polygon, where no sides cross.
  if (CollisionMath::PointInPolygon(center, list)) return true;
  const Vector2 first = list.front();
  const Vector2 last = list.back();
  if (intersectRectLine(sx1, sy1, sx2, sy2, first.X, first.Y, last.X, last.Y)) return true;
  // Runs backwards over the remaining edges; the decrement in the condition keeps the unsigned
  // index from passing 0. With four points the closing edge 3-0 was tested above, and 2-3, 1-2 and
  // 0-1 follow.
  for (size_t i = list.size() - 1; i-- > 0;) {
    if (intersectRectLine(sx1, sy1, sx2, sy2, list[i].X, list[i].Y, list[i + 1].X, list[i + 1].Y)) return true;
  }
  return false;
}

bool CMath::intersectRectStripWidth(float sx1, float sy1, float sx2, float sy2, float lx1, float ly1, float lx2,
                                    float ly2, float line_r) noexcept {
  if (SegmentBoxMisses(sx1, sy1, sx2, sy2, lx1, ly1, lx2, ly2)) return false;
  Vector2 c[4];  // A, B, C, D
  StripCorners(lx1, ly1, lx2, ly2, line_r, c);
  return intersectRectLine(sx1, sy1, sx2, sy2, c[0].X, c[0].Y, c[1].X, c[1].Y) ||
         intersectRectLine(sx1, sy1, sx2, sy2, c[1].X, c[1].Y, c[2].X, c[2].Y) ||
         intersectRectLine(sx1, sy1, sx2, sy2, c[2].X, c[2].Y, c[3].X, c[3].Y) ||
         intersectRectLine(sx1, sy1, sx2, sy2, c[3].X, c[3].Y, c[0].X, c[0].Y);
}

void CMath::toBoundingBox(std::span<const Vector2> list, Vector2& min, Vector2& max) noexcept {
  // The box starts inside out so that the first finite point replaces all four bounds. An empty
  // list leaves it that way, with min above max, which a caller can test for.
  min = Vector2(kFloatMax, kFloatMax);
  max = Vector2(-kFloatMax, -kFloatMax);
  for (size_t i = list.size(); i-- > 0;) {
    const Vector2 p = list[i];
    if (p.X < min.X) min.X = p.X;
    // Not an else branch: the first point, or a lone one, has to set both min and max.
    if (p.X > max.X) max.X = p.X;
    if (p.Y < min.Y) min.Y = p.Y;
    if (p.Y > max.Y) max.Y = p.Y;
  }
}

CMath::PointOnLineResult CMath::PointOnLine(float x0, float y0, float x1, float y1, float x2, float y2) noexcept {
  // Twice the signed area of the triangle of the three points. For (0, 0), (1, 0) and (0, 1) it is
  // 1, which gives Right; swapping the last two points gives Left. Touch needs a result of exactly
  // zero.
  const float c = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
  if (c > 0.0f) return PointOnLineResult::Right;
  if (c < 0.0f) return PointOnLineResult::Left;
  return PointOnLineResult::Touch;
}

// ---- Random points and angles ----

float CMath::RandomAngle(Random& rand) { return static_cast<float>(rand.NextDouble()) * kTwoPi; }

void CMath::RandomPosInCycle(Random& rand, float x, float y, float r, float& out_x, float& out_y) {
  const float t = static_cast<float>(rand.NextDouble()) * kTwoPi;
  // The full radius is used, so the point lies on the circle's rim, not inside it.
  out_x = static_cast<float>(MathCos(t)) * r + x;
  out_y = static_cast<float>(MathSin(t)) * r + y;
}

void CMath::RandomPosInRound(Random& rand, float x, float y, float r, float& out_x, float& out_y) {
  const float t = static_cast<float>(rand.NextDouble()) * kTwoPi;
  // The distance is drawn evenly, so points crowd towards the centre: the inner half of the radius
  // gets as many as the outer half. The angle is drawn before the distance, and seeded results
  // depend on that order.
  const float s = static_cast<float>(rand.NextDouble()) * r;
  out_x = s * static_cast<float>(MathCos(t)) + x;
  out_y = s * static_cast<float>(MathSin(t)) + y;
}

}  // namespace CommonLang
