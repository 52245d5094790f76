#pragma once

// CollisionMath: stateless intersection tests on Geometry value types:
// circle/circle, segment/segment (with the crossing point), circle/segment
// (with a contact record), point in polygon (winding number), and a polar
// offset of a point.
//
// Determinism: 32-bit float throughout, except where a comment says double;
// the order of every operation is part of the result. Nothing allocates.

#include <span>

#include "base/math/geometry.h"

namespace CommonLang {

class CollisionMath {
 public:
  CollisionMath() = delete;

  // The contact of a circle with a segment, filled by CircleLineCollide.
  struct CircleLineCollisionResult {
    bool Collision = false;
    // The point of the segment nearest the circle's centre.
    Geometry::Vector2 Point;
    // The unit direction from Point to the centre; zero when the centre
    // lies on the segment.
    Geometry::Vector2 Normal;
    // The penetration depth: radius minus the centre's distance from Point.
    float Distance = 0.0f;
  };

  // Returns true iff the circles overlap or touch.
  static bool CircleCircleIntersect(Geometry::Vector2 center1, float radius1, Geometry::Vector2 center2,
                                    float radius2) noexcept;

  // Returns true iff segment a–b meets segment c–d (end points included;
  // parallel and collinear segments never do). `point` receives the
  // crossing, or (0, 0) when there is none.
  static bool LineLineIntersect(Geometry::Vector2 a, Geometry::Vector2 b, Geometry::Vector2 c,
                                Geometry::Vector2 d, Geometry::Vector2& point) noexcept;
  static bool LineLineIntersect(Geometry::Vector2 a, Geometry::Vector2 b, Geometry::Vector2 c,
                                Geometry::Vector2 d) noexcept;

  // Returns true iff the circle meets the segment, and fills `result`. A
  // segment whose ends coincide never collides and leaves `result` as it
  // was; without a collision only `result.Collision` (false), `Point` and
  // `Normal` change.
  static bool CircleLineCollide(Geometry::Vector2 center, float radius, Geometry::Vector2 lineStart,
                                Geometry::Vector2 lineEnd, CircleLineCollisionResult& result) noexcept;
  static bool CircleLineCollide(Geometry::Vector2 center, float radius, Geometry::Vector2 lineStart,
                                Geometry::Vector2 lineEnd) noexcept;

  // Returns true iff `center` lies inside the polygon `list` (closed from
  // the last vertex to the first), by winding number; either orientation.
  // A point on an edge gets nothing from that edge. Empty gives false.
  static bool PointInPolygon(Geometry::Vector2 center, std::span<const Geometry::Vector2> list) noexcept;

  // Returns the cross product of P0→P1 and P0→P2: positive when P2 lies
  // left of the directed line P0→P1, 0 when collinear, negative right.
  static constexpr float isLeft(Geometry::Vector2 P0, Geometry::Vector2 P1, Geometry::Vector2 P2) noexcept {
    return (P1.X - P0.X) * (P2.Y - P0.Y) - (P1.Y - P0.Y) * (P2.X - P0.X);
  }

  // Returns `p` moved by `distance` along the angle `degree` (radians);
  // each offset is a double product narrowed to float before the addition.
  static Geometry::Vector2 MoveToByRadians(Geometry::Vector2 p, float degree, float distance) noexcept;
};

}  // namespace CommonLang
