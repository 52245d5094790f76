/*
 * Samples points along two kinds of curve: a Bezier curve shaped by control points, and a
 * Catmull-Rom spline that runs through a list of waypoints. The GetBeiSaiErRoute overloads build a
 * three-point control list and hand it to GetBezier, which evaluates Bezier at even steps of t.
 * GetBezierRoute takes the other path, evaluating CalculateCatMullRomPoint several times between
 * each pair of neighbouring waypoints. No state is kept between calls.
 */
#include "game_utils/bei_sai_er_bezier.h"

#include <span>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/pools/list_object_pool.h"

namespace {

using BezierVector3 = Platform::Engine::Vector3;

// (1 - t) × a + t × b, per coordinate.
BezierVector3 BezierLerp(const BezierVector3& a, const BezierVector3& b, float t) {
  const float u = 1 - t;
  return {u * a.x + t * b.x, u * a.y + t * b.y, u * a.z + t * b.z};
}

// One coordinate of the spline between p1 and p2: t = 0 gives p1 and t = 1 gives p2, while p0 and
// p3 only shape the tangents. For 0, 1, 2, 3 at t = 0.5 the square and cube terms vanish, leaving
// 0.5 * (2 + 1) = 1.5.
float BezierCatMullRom(float t, float t2, float t3, float p0, float p1, float p2, float p3) {
  return 0.5f * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                 (-p0 + 3 * p1 - 3 * p2 + p3) * t3);
}

}  // namespace

CommonLang::Ref<BeiSaiErBezier::Vector3Array> BeiSaiErBezier::GetBeiSaiErRoute(const Vector3& startPoint,
                                                                               const Vector3& finalPoint,
                                                                               int32_t pointCount,
                                                                               float inflection, float padding) {
  // The factor scales the sum of the ends, so 0.5 gives the midpoint: x of 2 and 6 gives 4. Height
  // counts from startPoint alone. The curve is pulled towards this point without reaching it:
  // between ends of equal height it rises by half of padding.
  const Vector3 center{(startPoint.x + finalPoint.x) * inflection, startPoint.y + padding,
                       (startPoint.z + finalPoint.z) * inflection};
  return GetBeiSaiErRoute(startPoint, finalPoint, center, pointCount);
}

CommonLang::Ref<BeiSaiErBezier::Vector3Array> BeiSaiErBezier::GetBeiSaiErRoute(const Vector3& startPoint,
                                                                               const Vector3& finalPoint,
                                                                               const Vector3& centerPoint,
                                                                               int32_t pointCount) {
  if (pointCount < 2) return nullptr;
  // The handle gives the list back on every path out, a throw included.
  auto controls = CommonLang::ListObjectPool<Vector3>::AllocAutoRelease();
  // An item left in the list would act as a further control point and bend the curve.
  controls->Clear();
  controls->Add(startPoint);
  controls->Add(centerPoint);
  controls->Add(finalPoint);
  return GetBezier(pointCount, *controls);
}

CommonLang::Ref<BeiSaiErBezier::Vector3Array> BeiSaiErBezier::GetBezier(int32_t pointNum,
                                                                        const Vector3List& v3List) {
  if (pointNum < 0) throw CommonLang::ArgumentOutOfRangeException("pointNum", "Non-negative number required.");
  if (v3List.Count() == 0) throw CommonLang::ArgumentException("The list holds no control point.", "v3List");
  // pointNum counts steps, so the array has one point more: 4 gives t = 0, 0.25, 0.5, 0.75 and 1.
  // With 0 the loop is skipped, nothing is divided by zero, and the first control point is the
  // whole result.
  auto points = CommonLang::New<Vector3Array>(pointNum + 1);
  (*points)[0] = v3List[0];
  for (int32_t i = 1; i <= pointNum; ++i)
    (*points)[i] = Bezier(static_cast<float>(i) / static_cast<float>(pointNum), v3List);
  return points;
}

BeiSaiErBezier::Vector3 BeiSaiErBezier::Bezier(float t, const Vector3List& p) {
  if (p.Count() == 0) throw CommonLang::ArgumentException("The list holds no control point.", "p");
  const std::span<const Vector3> controls = p.Span();
  std::vector<Vector3> level(controls.begin(), controls.end());
  // De Casteljau's scheme: each pass blends neighbours and leaves one point fewer. Heights 0, 4, 0
  // at t = 0.5 become 2, 2 and then 2. A single control point is returned as it is, whatever t.
  while (level.size() > 1) {
    std::vector<Vector3> next;
    next.reserve(level.size() - 1);
    for (size_t i = 0; i + 1 < level.size(); ++i) next.push_back(BezierLerp(level[i], level[i + 1], t));
    level = std::move(next);
  }
  return level[0];
}

BeiSaiErBezier::Vector3 BeiSaiErBezier::CalculateCatMullRomPoint(float t, const Vector3& p0, const Vector3& p1,
                                                                 const Vector3& p2, const Vector3& p3) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return {BezierCatMullRom(t, t2, t3, p0.x, p1.x, p2.x, p3.x), BezierCatMullRom(t, t2, t3, p0.y, p1.y, p2.y, p3.y),
          BezierCatMullRom(t, t2, t3, p0.z, p1.z, p2.z, p3.z)};
}

CommonLang::Ref<BeiSaiErBezier::Vector3Array> BeiSaiErBezier::GetBezierRoute(
    const CommonLang::Ref<CVector3::CVector3List>& routes, int32_t partCount) {
  const CommonLang::Ref<CVector3::Vector3Array> points = CVector3::CVector3ListToVector3Array(routes);
  if (points == nullptr) throw CommonLang::ArgumentNullException("routes");
  const int32_t count = points->Length();
  std::vector<Vector3> route;
  // Without this test a negative product, as from an empty list, would turn into a huge size_t.
  if (count >= 2 && partCount > 0) route.reserve(static_cast<size_t>(count - 1) * static_cast<size_t>(partCount));
  for (int32_t idx = 0; idx + 1 < count; ++idx) {
    // The end segments have no outer neighbour, so the first or last waypoint stands in for it.
    const Vector3& p0 = (*points)[idx == 0 ? 0 : idx - 1];
    const Vector3& p1 = (*points)[idx];
    const Vector3& p2 = (*points)[idx + 1];
    const Vector3& p3 = (*points)[idx + 2 < count ? idx + 2 : count - 1];
    // Stops before t = 1, since the next segment starts at that waypoint and would repeat it.
    // Three waypoints with partCount 4 give 8 points, the last at t = 0.75 of the second segment.
    for (int32_t i = 0; i < partCount; ++i)
      route.push_back(
          CalculateCatMullRomPoint(static_cast<float>(i) / static_cast<float>(partCount), p0, p1, p2, p3));
  }
  return CommonLang::New<Vector3Array>(std::span<const Vector3>(route));
}
