#pragma once

// BeiSaiErBezier: curved routes sampled as arrays of engine 3D vectors, for
// the fly-to-UI arcs and the reward particles. A quadratic Bezier with a
// raised middle control point, a Bezier of any degree (de Casteljau) and a
// Catmull-Rom route through a list of points. Stateless; all float
// arithmetic, so the same input gives the same points everywhere.
//
// Failures: a negative point count, an empty control-point list, an absent
// route list or an absent vector in it throw CommonLang::Argument...
// exceptions. The quadratic routes give null, not an error, for fewer than
// two segments.
//
// Threading: any thread; the scratch list comes from the calling thread's
// list pool and goes back to it on every path out.

#include <cstdint>

#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "game_utils/c_vector.h"
#include "platform/engine/placement.h"

class BeiSaiErBezier {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using Vector3Array = CommonLang::Array<Vector3>;
  using Vector3List = CommonLang::List<Vector3>;

  BeiSaiErBezier() = delete;

  // The quadratic Bezier from startPoint to finalPoint whose middle
  // control point is ((s.x + f.x) × inflection, s.y + padding,
  // (s.z + f.z) × inflection): the start's height plus padding, not the
  // average height. pointCount + 1 points; null when pointCount < 2.
  static CommonLang::Ref<Vector3Array> GetBeiSaiErRoute(const Vector3& startPoint, const Vector3& finalPoint,
                                                        int32_t pointCount, float inflection, float padding);
  // The same through centerPoint as the middle control point.
  static CommonLang::Ref<Vector3Array> GetBeiSaiErRoute(const Vector3& startPoint, const Vector3& finalPoint,
                                                        const Vector3& centerPoint, int32_t pointCount);

  // pointNum + 1 points of the Bezier over v3List: the first control point,
  // then Bezier(i / pointNum) for i = 1..pointNum, so the last point is the
  // last control point. Throws ArgumentOutOfRangeException for a negative
  // pointNum and ArgumentException for an empty v3List.
  static CommonLang::Ref<Vector3Array> GetBezier(int32_t pointNum, const Vector3List& v3List);

  // The point at t of the Bezier over the control points p (de Casteljau:
  // (1 - t) × a + t × b of neighbours, level by level). Throws
  // ArgumentException for an empty p.
  static Vector3 Bezier(float t, const Vector3List& p);

  // The Catmull-Rom point at t between p1 (t = 0) and p2 (t = 1).
  static Vector3 CalculateCatMullRomPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                          const Vector3& p3);

  // partCount points per segment of the Catmull-Rom route through routes,
  // at t = i / partCount, i = 0..partCount - 1: (count - 1) × partCount
  // points (none for fewer than two points or partCount ≤ 0). The first
  // and last segments repeat their end point as the outer neighbour. The
  // route starts at the first point and ends one step short of the last.
  // Throws ArgumentNullException for an absent list or element.
  static CommonLang::Ref<Vector3Array> GetBezierRoute(const CommonLang::Ref<CVector3::CVector3List>& routes,
                                                      int32_t partCount);
};
