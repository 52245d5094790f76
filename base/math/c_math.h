#pragma once

// CMath: the script-facing toolbox of stateless 2D math: integer helpers
// for cyclic indices, clamps and rates, angle conversion and
// normalisation, and containment and intersection tests between circles,
// fans (circle sectors), axis-aligned rectangles, ellipses, segments,
// strips (a segment widened to both sides) and polygons. Scripts call
// every operation by name, so names and parameter orders are fixed.
//
// Conventions: coordinates, radii and angles are 32-bit floats; angles are
// radians as atan2(dy, dx) measures them (0 along +x, pi/2 along +y).
// Polygons are spans of Geometry::Vector2, closed from the last point back
// to the first. Integer `/` truncates toward zero and `%` keeps the
// dividend's sign.
//
// Determinism: every formula is evaluated in the written order and
// precision (float unless a comment says double or 64-bit integer); the
// results take part in battle verification. Thread-safe: no state.

#include <cstdint>
#include <span>

#include "base/lang/array.h"
#include "base/math/geometry.h"

namespace CommonLang {

class Random;

class CMath {
 public:
  CMath() = default;

  static constexpr float kTwoPi = 6.2831855f;
  static constexpr float kPi = 3.1415927f;
  static constexpr float kHalfPi = 1.5707964f;
  static constexpr float kThreeHalfPi = 4.712389f;
  static constexpr float kDegreeFactor = 0.017453292f;  // pi / 180
  static constexpr float kIntScale = 10000.0f;

  enum class PointOnLineResult : int32_t { Left = 0, Right = 1, Touch = 2 };

  // ---- Integer helpers ----

  // Returns the floor of the square root of `i` for 0 <= i < 4,194,304
  // (digit by digit from the trial bit 2^20); larger inputs give 2047 and
  // negative ones 0.
  static int32_t sqrt(int32_t i) noexcept;
  // Returns (value + d) wrapped into [0, max) for max > 0; a max of 0
  // returns value + d unchanged.
  static int32_t cycNum(int32_t value, int32_t d, int32_t max) noexcept;
  static int32_t cycNum(int32_t value, int32_t max) noexcept;
  // Returns value / div, minus 1 when value is negative (-5 by 5 gives -2).
  // A zero divisor takes the quotient as 0.
  static int32_t cycMod(int32_t value, int32_t div) noexcept;
  // Returns -1, 0 or 1 by the sign of `value` (0 for not-a-number).
  static int32_t getDirect(int32_t value) noexcept;
  static float getDirect(float value) noexcept;
  // Returns value / div stepped away from zero when the remainder is not 0
  // (7 by 2 gives 4, -7 by 2 gives -4). A zero divisor gives 0.
  static int32_t roundMod(int32_t value, int32_t div) noexcept;
  // Returns the truncated quotient plus, when the float remainder is not 0,
  // the sign of `value` truncated to an int (so |value| < 1 adds nothing).
  static int32_t roundMod(float value, float div) noexcept;
  // Returns min <= value <= max.
  static bool isIncludeEqual(int32_t value, int32_t min, int32_t max) noexcept;
  // Returns min < value < max.
  static bool isInclude(int32_t value, int32_t min, int32_t max) noexcept;
  // Returns 0 <= value < max.
  static bool isInRange(int32_t value, int32_t max) noexcept;
  // Returns the smallest power of two not below `x`, exact for
  // 1 <= x <= 2^32; 0 and negative inputs give 0.
  static int64_t ccNextPOT(int64_t x) noexcept;

  // ---- Scalars ----

  // Returns interval_ms / 1000 × speed.
  static float getDistanceSpeedInTime(float speed, float interval_ms) noexcept;
  static float getDistance(float x1, float y1, float x2, float y2) noexcept;
  static float getDistanceSquare(float x1, float y1, float x2, float y2) noexcept;
  // Returns (max - min) × rate + min.
  static float getMiddleValue(float rate, float min, float max) noexcept;
  // Returns (value - min_v) / (max_v - min_v), unguarded.
  static float getRate(float value, float min_v, float max_v) noexcept;
  // Returns value clamped to [min, max]; min when min > max.
  static float getInRange(float value, float min, float max) noexcept;
  // Returns true iff the spans [sx1, sx2] and [dx1, dx2] overlap or touch.
  static bool IsIntersect(float sx1, float sx2, float dx1, float dx2) noexcept;
  // The same for spans given by start and width.
  static bool IsIntersect2(float sx1, float sw, float dx1, float dw) noexcept;

  // ---- Angles ----

  static float DegreesToRadians(float degrees) noexcept;
  static float ToPI(float angle) noexcept;
  static float RadiansToDegrees(float radians) noexcept;
  static float To360(float angle) noexcept;
  // Returns the angle in [0, 2pi): 2pi added while negative, then the float
  // remainder by 2pi.
  static float OpitimizeRadians(float radians) noexcept;
  // Returns the angle in [0, 360]: 360 taken off while above 360, then
  // added while negative (360 itself stays 360).
  static float OpitimizeDegrees(float degrees) noexcept;
  // Returns 0 (facing right), 1 (facing left), 2 (exactly pi/2) or 3
  // (exactly 3pi/2) for the normalised angle.
  static int32_t RadiansFaceTo(float radians) noexcept;
  // Returns true iff `angle` (not normalised) lies in the range from the
  // normalised start to the normalised end, which may run through 0.
  static bool RadiansInRange(float angle, float startAngle, float endAngle) noexcept;
  // Returns the smaller turn between two directions, in [0, pi].
  static float GetMinRadians(float src_angle, float dst_angle) noexcept;
  // Returns the centre directions of `partitionCount` equal sectors, the
  // first starting at 0; null when partitionCount < 2.
  static Ref<Array<float>> CirclePartitionDirections(int32_t partitionCount);

  // ---- Scaled integer circle tests (×10000, +0.5, truncated to s32,
  // squares in 64 bits) ----

  static bool includeRoundPoint(float sx, float sy, float sr, float px, float py) noexcept;
  static bool intersectRound(float sx, float sy, float sr, float dx, float dy, float dr) noexcept;
  // With dr > sr this answers whether circle s lies inside circle d.
  static bool includeRound2(float sx, float sy, float sr, float dx, float dy, float dr) noexcept;
  static bool includeFanPoint(float sx, float sy, float sr, float dx, float dy, float startAngle,
                              float endAngle) noexcept;

  // ---- Circles and fans in floating point ----

  // Tests only the direction to the circle's centre against the fan's
  // angles, not the circle against the fan's straight edges.
  static bool intersectFanRound(float sx, float sy, float sr, float dx, float dy, float dr, float startAngle,
                                float endAngle) noexcept;
  static bool intersectLineRound(float lx1, float ly1, float lx2, float ly2, float cx, float cy,
                                 float Radius) noexcept;
  // The strip with half-circle ends.
  static bool intersectRoundStripCapsule(float cx, float cy, float r, float lx1, float ly1, float lx2, float ly2,
                                         float line_r) noexcept;
  // The strip with square ends.
  static bool intersectRoundStripWidth(float cx, float cy, float r, float lx1, float ly1, float lx2, float ly2,
                                       float line_r) noexcept;

  // ---- Rectangles, ellipses, segments ----

  static bool includeRectPoint(float sx1, float sy1, float sx2, float sy2, float dx, float dy) noexcept;
  static bool includeRectPoint2(float sx1, float sy1, float sw, float sh, float dx, float dy) noexcept;
  static bool intersectRect(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2,
                            float dy2) noexcept;
  static bool intersectRect2(float sx1, float sy1, float sw, float sh, float dx1, float dy1, float dw,
                             float dh) noexcept;
  static bool intersectRectEllipse(float xmin, float ymin, float xmax, float ymax, float x0, float y0, float rx,
                                   float ry) noexcept;
  static bool intersectRectRound(float sx, float sy, float dx, float dy, float cx, float cy, float r) noexcept;
  static bool includeEllipsePoint(float x0, float y0, float rx, float ry, float dx, float dy) noexcept;
  static bool includeEllipse(float x, float y, float lr, float sr, float tx, float ty) noexcept;
  // Returns true iff the point lies exactly on the ellipse (sum exactly 1).
  static bool includeEllipseLine(float x, float y, float lr, float sr, float tx, float ty) noexcept;
  static bool includeEllipseAnnulus(float x, float y, float inLr, float inSr, float outLr, float outSr, float tx,
                                    float ty) noexcept;
  // sAngle and eAngle are not normalised: a range through 0 is passed with
  // eAngle above 2pi.
  static bool includeEllipesFan(float x, float y, float lr, float sr, float sAngle, float eAngle, float tx,
                                float ty) noexcept;
  // True only when the centre distance lies strictly between the sum of
  // the smaller radii and the sum of the larger ones.
  static bool intersectEllipses(float centerX1, float centerY1, float a1, float b1, float centerX2,
                                float centerY2, float a2, float b2) noexcept;
  // Returns true iff segments p and q meet; touching and collinear
  // segments (overlapping or not) count as meeting.
  static bool intersectLine(float p1_x, float p1_y, float p2_x, float p2_y, float q1_x, float q1_y, float q2_x,
                            float q2_y) noexcept;
  // As above; with `ignore_touch` a touch (a zero product) answers false.
  static bool intersectLine(float p1_x, float p1_y, float p2_x, float p2_y, float q1_x, float q1_y, float q2_x,
                            float q2_y, bool ignore_touch) noexcept;
  // Returns true iff the segment crosses one of the rectangle's edges; a
  // segment wholly inside answers false.
  static bool intersectRectLine(float sx1, float sy1, float sx2, float sy2, float lx1, float ly1, float lx2,
                                float ly2) noexcept;

  // ---- Strips and polygons ----

  // Returns the strip's four corners: the first end moved a quarter turn
  // each way, then the second end the other way round.
  static Ref<Array<Geometry::Vector2>> toStripWidthPolygon(float lx1, float ly1, float lx2, float ly2,
                                                          float line_r);
  static bool includeStripWidthPoint(float lx1, float ly1, float lx2, float ly2, float line_r, float dx,
                                     float dy) noexcept;
  static bool includePolygonPoint(std::span<const Geometry::Vector2> list, float dx, float dy) noexcept;
  // Throws IndexOutOfRangeException for an empty polygon.
  static bool intersectRoundPolygon(float cx, float cy, float r, std::span<const Geometry::Vector2> list);
  // Throws IndexOutOfRangeException for an empty polygon. A polygon wholly
  // inside the rectangle and not covering its centre answers false.
  static bool intersectRectPolygon(float sx1, float sy1, float sx2, float sy2,
                                   std::span<const Geometry::Vector2> list);
  // A rectangle wholly inside the strip answers false.
  static bool intersectRectStripWidth(float sx1, float sy1, float sx2, float sy2, float lx1, float ly1, float lx2,
                                      float ly2, float line_r) noexcept;
  // Sets `min` and `max` to the bounding box of `list`; an empty list
  // leaves (float max, float max) and (-float max, -float max).
  static void toBoundingBox(std::span<const Geometry::Vector2> list, Geometry::Vector2& min,
                            Geometry::Vector2& max) noexcept;
  // Returns Right for a positive cross product of (p1 - p0) and (p2 - p0),
  // Left for a negative one, else Touch.
  static PointOnLineResult PointOnLine(float x0, float y0, float x1, float y1, float x2, float y2) noexcept;

  // ---- Random points and angles: doubles drawn from `rand` in the order
  // given, each narrowed to float before it multiplies ----

  // One draw: draw × 2pi.
  static float RandomAngle(Random& rand);
  // One draw (the angle): a point on the circle.
  static void RandomPosInCycle(Random& rand, float x, float y, float r, float& out_x, float& out_y);
  // Two draws (the angle, then the distance along the radius): a point in
  // the disc, crowding toward the centre.
  static void RandomPosInRound(Random& rand, float x, float y, float r, float& out_x, float& out_y);

 private:
  static void StripCorners(float lx1, float ly1, float lx2, float ly2, float line_r,
                           Geometry::Vector2 (&corners)[4]) noexcept;
};

}  // namespace CommonLang
