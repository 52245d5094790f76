/*
 * Moves, scales, turns and measures 2D points, mostly in place. Polar moves go through StepX and
 * StepY, after a speed has been turned into a distance. The target moves either land exactly on
 * the target or take one step, so a caller repeats them until they return true. Angles from
 * getDegree are radians and feed straight back into movePolar.
 */
#include "base/math/math_vector.h"

#include <cmath>

#include "base/math/math_wrapper.h"

namespace CommonLang {

namespace {

// The two offsets of a polar step: double products narrowed once.
float StepX(float degree, float distance) {
  return static_cast<float>(MathCos(degree) * static_cast<double>(distance));
}
float StepY(float degree, float distance) {
  return static_cast<float>(MathSin(degree) * static_cast<double>(distance));
}

}  // namespace

// ---- Moves ----

void MathVector::move(IVector2& v, float dx, float dy) {
  v.SetX(v.X() + dx);
  v.SetY(v.Y() + dy);
}

void MathVector::movePolar(IVector2& v, float degree, float distance) {
  move(v, StepX(degree, distance), StepY(degree, distance));
}

void MathVector::movePolar(float& x, float& y, float degree, float distance) {
  x += StepX(degree, distance);
  y += StepY(degree, distance);
}

void MathVector::movePolar(IVector2& v, float degree, float speed, float interval_ms) {
  movePolar(v, degree, getDistanceSpeedTime(speed, interval_ms));
}

void MathVector::movePolar(float& x, float& y, float degree, float speed, float interval_ms) {
  movePolar(x, y, degree, getDistanceSpeedTime(speed, interval_ms));
}

// Speed 200 over 50 ms gives 0.05 × 200 = 10.
float MathVector::getDistanceSpeedTime(float speed, float interval_ms) { return interval_ms / 1000.0f * speed; }

bool MathVector::moveTo(IVector2& v, float dx, float dy, float distance) {
  const float x = v.X();
  const float y = v.Y();
  // The tests are strict, so a gap equal to the distance still takes a step and returns false, and
  // a distance of 0 never arrives, even on the target. With distance 10, a target 8 away on both
  // axes is reached at once, though it is about 11.3 away.
  if (std::fabs(dx - x) < distance && std::fabs(dy - y) < distance) {
    v.SetX(dx);
    v.SetY(dy);
    return true;
  }
  movePolar(v, getDegree(x, y, dx, dy), distance);
  return false;
}

bool MathVector::moveTo(float& x, float& y, float dx, float dy, float distance) {
  if (std::fabs(dx - x) < distance && std::fabs(dy - y) < distance) {
    x = dx;
    y = dy;
    return true;
  }
  movePolar(x, y, getDegree(x, y, dx, dy), distance);
  return false;
}

bool MathVector::moveTo(float& x, float& y, float dx, float dy, float direction, float distance) {
  // A gap equal to the distance lands here, unlike in the overloads above. If the direction does
  // not lead to the target, repeated calls may never arrive.
  if (std::fabs(dx - x) > distance || std::fabs(dy - y) > distance) {
    movePolar(x, y, direction, distance);
    return false;
  }
  // Within one step on both axes: the last step lands on the target.
  x = dx;
  y = dy;
  return true;
}

bool MathVector::moveToX(IVector2& v, float x, float distance) {
  const float gap = x - v.X();
  if (std::fabs(gap) < distance) {
    v.SetX(x);
    return true;
  }
  // From 0 towards 25 by 10, the calls give 10, 20, then 25 with true, as the last gap of 5 is
  // below 10.
  v.SetX(gap > 0.0f ? v.X() + distance : v.X() - distance);
  return false;
}

bool MathVector::moveToY(IVector2& v, float y, float distance) {
  const float gap = y - v.Y();
  if (std::fabs(gap) < distance) {
    v.SetY(y);
    return true;
  }
  // A gap of exactly one step brings Y to the target, up to rounding, but still returns false.
  v.SetY(gap > 0.0f ? v.Y() + distance : v.Y() - distance);
  return false;
}

// ---- Scaling and rotation ----

void MathVector::scale(IVector2& v, float scale) {
  v.SetX(v.X() * scale);
  v.SetY(v.Y() * scale);
}

void MathVector::scale(IVector2& v, float scale_x, float scale_y) {
  v.SetX(v.X() * scale_x);
  v.SetY(v.Y() * scale_y);
}

void MathVector::scale(float& x, float& y, float scale_x, float scale_y) {
  x *= scale_x;
  y *= scale_y;
}

void MathVector::rotate(IVector2& v, float degree) {
  const auto c = static_cast<float>(MathCos(degree));
  const auto s = static_cast<float>(MathSin(degree));
  // Both coordinates are read before either is written, since the new Y needs the old X.
  const float x = v.X();
  const float y = v.Y();
  v.SetX(x * c - y * s);
  v.SetY(y * c + x * s);
}

void MathVector::rotate(IVector2& v, const IVector2& p0, float degree) {
  // The pivot is copied out before v is written, so v and p0 may be the same object.
  const float px = p0.X();
  const float py = p0.Y();
  rotate(v, px, py, degree);
}

void MathVector::rotate(IVector2& v, float px, float py, float degree) {
  float x = v.X();
  float y = v.Y();
  rotate(x, y, px, py, degree);
  v.SetX(x);
  v.SetY(y);
}

void MathVector::rotate(float& x, float& y, float px, float py, float degree) {
  const auto c = static_cast<float>(MathCos(degree));
  const auto s = static_cast<float>(MathSin(degree));
  // The offset from the pivot is turned and the pivot added back. Turning (3, 2) about (2, 2) by
  // pi/2 has u = 1 and w = 0 and gives about (2, 3). Regrouping the float sums can change the last
  // bits.
  const float u = x - px;
  const float w = y - py;
  x = (u * c + px) - w * s;
  y = u * s + (w * c + py);
}

// ---- Measures ----

float MathVector::getDirection(float d) { return d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f); }

float MathVector::getDistance(float x1, float y1, float x2, float y2) {
  // The squares are summed in float and only the root is double, so very large gaps overflow to
  // infinity.
  return static_cast<float>(MathSqrt(getDistanceSquare(x1, y1, x2, y2)));
}

float MathVector::getDistanceSquare(float x1, float y1, float x2, float y2) {
  const float dx = x1 - x2;
  const float dy = y1 - y2;
  return dx * dx + dy * dy;
}

float MathVector::getDistance(const IVector2& v1, const IVector2& v2) {
  return getDistance(v1.X(), v1.Y(), v2.X(), v2.Y());
}

float MathVector::getDistanceSquare(const IVector2& v1, const IVector2& v2) {
  return getDistanceSquare(v1.X(), v1.Y(), v2.X(), v2.Y());
}

float MathVector::getDegree(float dx, float dy) { return static_cast<float>(MathAtan2(dy, dx)); }

float MathVector::getDegree(float x1, float y1, float x2, float y2) {
  // Two equal finite points give atan2(0, 0), which is 0, the direction of positive X.
  return static_cast<float>(MathAtan2(y2 - y1, x2 - x1));
}

float MathVector::getDegree(const IVector2& v) { return getDegree(v.X(), v.Y()); }

float MathVector::getDegree(const IVector2& a, const IVector2& b) { return getDegree(a.X(), a.Y(), b.X(), b.Y()); }

float MathVector::vectorDot(const IVector2& v1, const IVector2& v2) {
  return vectorDot(v1.X(), v1.Y(), v2.X(), v2.Y());
}

float MathVector::vectorDot(float x1, float y1, float x2, float y2) { return x1 * x2 + y1 * y2; }

// ---- New vectors ----

Ref<Vector::Vector2> MathVector::vectorAdd(const IVector2& a, const IVector2& b) {
  return New<Vector::Vector2>(a.X() + b.X(), a.Y() + b.Y());
}

Ref<Vector::Vector2> MathVector::vectorSub(const IVector2& a, const IVector2& b) {
  return New<Vector::Vector2>(a.X() - b.X(), a.Y() - b.Y());
}

Ref<Vector::Vector2> MathVector::vectorAdd(const IVector2& a, float degree, float distance) {
  auto v = New<Vector::Vector2>(a.X(), a.Y());
  movePolar(*v, degree, distance);
  return v;
}

Ref<Vector::Vector2> MathVector::vectorAdd(const IVector2& a, float distance) {
  auto v = New<Vector::Vector2>(a.X(), a.Y());
  // From (3, 4) a distance of 5 gives about (6, 8). A vector at (0, 0) has direction 0 and so
  // moves along X.
  movePolar(*v, getDegree(*v), distance);
  return v;
}

Ref<Vector::Vector2> MathVector::vectorScale(const IVector2& a, float scale) {
  return New<Vector::Vector2>(a.X() * scale, a.Y() * scale);
}

}  // namespace CommonLang
