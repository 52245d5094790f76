#pragma once

// MathVector: the static 2D movement and angle helpers that moves are made
// of: polar steps, steps towards a target, scaling and rotation, measures,
// and pushing overlapping round bodies apart. Positions are an IVector2
// (read and written through X and Y) or two floats passed by reference.
//
// Determinism: sine, cosine and arc tangent are taken in double on the
// float inputs; a polar step narrows each double product to float once and
// adds in float; a rotation narrows cosine and sine first and then works
// in float; differences are float subtractions made before widening.
// Threading: no state; the caller must not share the points with another
// thread during a call.

#include <cstdint>
#include <memory>
#include <type_traits>

#include "base/lang/object.h"
#include "base/math/i_vector2.h"
#include "base/math/vector2.h"

namespace CommonLang {

class MathVector {
 public:
  MathVector() = delete;

  // ---- Moves ----

  // X += dx, then Y += dy.
  static void move(IVector2& v, float dx, float dy);
  static void movePolar(IVector2& v, float degree, float distance);
  static void movePolar(float& x, float& y, float degree, float distance);
  // Moves by the distance `speed` (per second) covers in `interval_ms`.
  static void movePolar(IVector2& v, float degree, float speed, float interval_ms);
  static void movePolar(float& x, float& y, float degree, float speed, float interval_ms);
  // Returns interval_ms / 1000 × speed.
  static float getDistanceSpeedTime(float speed, float interval_ms);

  // Lands on (dx, dy) and returns true when both axis gaps are strictly
  // below `distance`; otherwise takes one polar step of `distance` towards
  // the target and returns false. The arrival test is per axis.
  static bool moveTo(IVector2& v, float dx, float dy, float distance);
  static bool moveTo(float& x, float& y, float dx, float dy, float distance);
  // Steps `distance` along the given `direction` (not towards the target)
  // and returns false while either axis gap exceeds `distance`; otherwise
  // lands on (dx, dy) and returns true.
  static bool moveTo(float& x, float& y, float dx, float dy, float direction, float distance);
  // Moves X towards `x` by `distance`, landing on it (and returning true)
  // when the gap is strictly below `distance`. Y is untouched.
  static bool moveToX(IVector2& v, float x, float distance);
  static bool moveToY(IVector2& v, float y, float distance);

  // ---- Scaling and rotation ----

  static void scale(IVector2& v, float scale);
  static void scale(IVector2& v, float scale_x, float scale_y);
  static void scale(float& x, float& y, float scale_x, float scale_y);
  // Turns v about the origin by `degree` radians.
  static void rotate(IVector2& v, float degree);
  // Turns v about the pivot `p0`.
  static void rotate(IVector2& v, const IVector2& p0, float degree);
  static void rotate(IVector2& v, float px, float py, float degree);
  static void rotate(float& x, float& y, float px, float py, float degree);

  // ---- Measures ----

  // Returns 1 when d > 0, -1 when d < 0, else 0 (also for NaN).
  static float getDirection(float d);
  static float getDistance(float x1, float y1, float x2, float y2);
  static float getDistanceSquare(float x1, float y1, float x2, float y2);
  static float getDistance(const IVector2& v1, const IVector2& v2);
  static float getDistanceSquare(const IVector2& v1, const IVector2& v2);
  // Returns the direction of the vector (dx, dy).
  static float getDegree(float dx, float dy);
  // Returns the direction from (x1, y1) to (x2, y2).
  static float getDegree(float x1, float y1, float x2, float y2);
  static float getDegree(const IVector2& v);
  // Returns the direction from a to b.
  static float getDegree(const IVector2& a, const IVector2& b);
  static float vectorDot(const IVector2& v1, const IVector2& v2);
  static float vectorDot(float x1, float y1, float x2, float y2);

  // ---- New vectors (never from the reuse queue; arguments unchanged) ----

  static Ref<Vector::Vector2> vectorAdd(const IVector2& a, const IVector2& b);
  static Ref<Vector::Vector2> vectorSub(const IVector2& a, const IVector2& b);
  // Returns a copy of a moved by a polar step.
  static Ref<Vector::Vector2> vectorAdd(const IVector2& a, float degree, float distance);
  // Returns a copy of a moved `distance` further from the origin along its
  // own direction.
  static Ref<Vector::Vector2> vectorAdd(const IVector2& a, float distance);
  static Ref<Vector::Vector2> vectorScale(const IVector2& a, float scale);

  // ---- Pushing round bodies apart ----

  // Moves `obj` one polar step, then, while depth < max_depth, pushes every
  // other body of `vectors` (in its order) that overlaps `obj` straight
  // away from it by the overlap, each pushed body pushing its own
  // neighbours in turn (depth + 1). Bodies are compared by identity; the
  // collection is never changed, only positions. `vectors` is a range of
  // IRoundObject pointers or references (raw pointers, Refs, or objects).
  // The work grows with the count to the power of max_depth in the worst
  // case; callers keep max_depth small.
  template <class Range>
  static void moveImpact(Range& vectors, IRoundObject& obj, float angle, float distance, int32_t depth,
                         int32_t max_depth) {
    movePolar(obj, angle, distance);
    if (depth >= max_depth) return;
    for (auto& element : vectors) {
      IRoundObject& e = RoundOf(element);
      if (&e == &obj) continue;
      const float overlap = getDistance(e, obj) - e.RadiusSize() - obj.RadiusSize();
      if (overlap < 0.0f) moveImpact(vectors, e, getDegree(obj, e), -overlap, depth + 1, max_depth);
    }
  }

 private:
  template <class E>
  static IRoundObject& RoundOf(E& element) {
    if constexpr (std::is_base_of_v<IRoundObject, std::remove_cv_t<E>>) {
      return element;
    } else {
      return *element;
    }
  }
};

}  // namespace CommonLang
