/*
 * Answers collision questions on plain vectors: circle against circle, segment against segment,
 * circle against segment and point in polygon, plus one helper that moves a point along an angle.
 * Both circle-segment overloads find the nearest segment point through ClosestOnSegment and then
 * compare squared distances, so they must keep the same hit condition. Touching counts as a hit in
 * the circle and segment tests. No state is kept between calls; results leave through return
 * values and reference parameters.
 */
#include "base/math/collision_math.h"

#include "base/math/math_wrapper.h"

namespace CommonLang {

using Geometry::Vector2;

bool CollisionMath::CircleCircleIntersect(Vector2 center1, float radius1, Vector2 center2,
                                          float radius2) noexcept {
  const float r = radius1 + radius2;
  return (center2 - center1).LengthSquared() <= r * r;
}

bool CollisionMath::LineLineIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& point) noexcept {
  // Cleared before any early return, so a false answer leaves the zero vector in `point`.
  point = Vector2::Zero;
  const float denominator = (b.X - a.X) * (d.Y - c.Y) - (b.Y - a.Y) * (d.X - c.X);
  // Parallel segments stop here, before the divisions; collinear ones answer false even when they
  // overlap.
  if (denominator == 0.0f) return false;
  // Numerators in float, quotients in double.
  const float uNumerator = (b.X - a.X) * (a.Y - c.Y) - (b.Y - a.Y) * (a.X - c.X);
  // u is the position along c-d and t the position along a-b, both within [0, 1] on a hit. For
  // (0,0)-(4,0) against (1,-1)-(1,1), the denominator is 8, u is 4/8 and t is 2/8, giving the
  // point (1,0).
  const double u = static_cast<double>(uNumerator) / static_cast<double>(denominator);
  if (u > 1.0 || u < 0.0) return false;
  const float tNumerator = (a.Y - c.Y) * (d.X - c.X) - (a.X - c.X) * (d.Y - c.Y);
  const double t = static_cast<double>(tNumerator) / static_cast<double>(denominator);
  if (t < 0.0 || t > 1.0) return false;
  point = Vector2(static_cast<float>(t * static_cast<double>(b.X - a.X) + static_cast<double>(a.X)),
                  static_cast<float>(t * static_cast<double>(b.Y - a.Y) + static_cast<double>(a.Y)));
  return true;
}

namespace {

// The point of segment [start, end] nearest to `p`; false for a segment of
// zero length, which no circle touches.
bool ClosestOnSegment(Vector2 p, Vector2 start, Vector2 end, Vector2& closest) noexcept {
  const Vector2 segment = end - start;
  const float lengthSquared = segment.LengthSquared();
  if (lengthSquared <= 0.0f) return false;
  float t = Vector2::Dot(p - start, segment) / lengthSquared;
  // Clamping moves a projection beyond either end back to that endpoint, which gives the segment
  // round ends in the circle tests.
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  closest = start + t * segment;
  return true;
}

}  // namespace

bool CollisionMath::LineLineIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d) noexcept {
  Vector2 unused;
  return LineLineIntersect(a, b, c, d, unused);
}

bool CollisionMath::CircleLineCollide(Vector2 center, float radius, Vector2 lineStart, Vector2 lineEnd,
                                      CircleLineCollisionResult& result) noexcept {
  Vector2 closest;
  // A zero-length segment returns before `result` is written, so its fields keep the caller's
  // values.
  if (!ClosestOnSegment(center, lineStart, lineEnd, closest)) return false;
  result.Point = closest;
  result.Normal = center - closest;
  const float d2 = result.Normal.LengthSquared();
  if (d2 == 0.0f || d2 <= radius * radius) {
    // A centre on the segment has no direction: report a zero normal
    // rather than the not-a-number of normalising (0, 0).
    if (d2 != 0.0f) result.Normal.Normalize();
    // This is the overlap depth: radius 5 with the nearest point 3 away gives 2. It is measured
    // afresh because Normal may already have unit length.
    result.Distance = radius - (center - result.Point).Length();
    result.Collision = true;
  } else {
    // On a miss, Normal stays unnormalised and Distance is not written.
    result.Collision = false;
  }
  return result.Collision;
}

bool CollisionMath::CircleLineCollide(Vector2 center, float radius, Vector2 lineStart, Vector2 lineEnd) noexcept {
  Vector2 closest;
  if (!ClosestOnSegment(center, lineStart, lineEnd, closest)) return false;
  const Vector2 normal = center - closest;
  const float d2 = normal.LengthSquared();
  return d2 == 0.0f || d2 <= radius * radius;
}

bool CollisionMath::PointInPolygon(Vector2 center, std::span<const Vector2> list) noexcept {
  const size_t n = list.size();
  if (n == 0) return false;
  int wn = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 vi = list[i];
    const Vector2 vj = list[i + 1 == n ? 0 : i + 1];
    // Counting the start height as below and the end height by the same rule makes a vertex level
    // with the point belong to one side, so two edges meeting there don't both count one crossing.
    if (vi.Y <= center.Y) {
      if (vj.Y > center.Y && isLeft(vi, vj, center) > 0.0f) ++wn;  // upward crossing
    } else {
      if (vj.Y <= center.Y && isLeft(vi, vj, center) < 0.0f) --wn;  // downward crossing
    }
  }
  // Testing for non-zero accepts either vertex order.
  return wn != 0;
}

Vector2 CollisionMath::MoveToByRadians(Vector2 p, float degree, float distance) noexcept {
  // The angle is widened without conversion, so `degree` takes radians.
  const double rad = degree;
  const double dist = distance;
  return Vector2(p.X + static_cast<float>(MathCos(rad) * dist), p.Y + static_cast<float>(MathSin(rad) * dist));
}

}  // namespace CommonLang
