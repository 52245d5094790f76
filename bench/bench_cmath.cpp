// The hot geometry tests: CMath's scaled circle test and fan test, the
// winding-number polygon test on 8 vertices, and MathVector::moveImpact
// among 50 round bodies; each beside a naive float-only version (which
// gives different answers on the edges, but shows what the fixed rules
// cost). Reported as time per call.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/math/c_math.h"
#include "base/math/collision_math.h"
#include "base/math/geometry.h"
#include "base/math/math_vector.h"

namespace {

using CommonLang::CMath;
using CommonLang::CollisionMath;
using CommonLang::Geometry::Vector2;

// Deterministic points in [-range, range).
std::vector<Vector2> Points(size_t n, float range, uint32_t seed) {
  std::vector<Vector2> out(n);
  for (auto& p : out) {
    // Unsigned arithmetic wraps modulo 2^32, so the same seed yields the same points on each
    // platform. The top 24 bits fit a float exactly; dividing by 2^24 gives [0, 1), then doubling
    // and subtracting 1 gives [-1, 1). With seed >> 8 at 12582912 and range 20: 0.75, then 0.5,
    // then 10.
    seed = seed * 1664525u + 1013904223u;
    p.X = (static_cast<float>(seed >> 8) / 16777216.0f * 2 - 1) * range;
    seed = seed * 1664525u + 1013904223u;
    p.Y = (static_cast<float>(seed >> 8) / 16777216.0f * 2 - 1) * range;
  }
  return out;
}

// Must stay a power of two: the loops wrap their index with & (kPoints - 1), so 1023 is followed
// by 0 without a division in the timed code.
constexpr size_t kPoints = 1024;

void BM_IncludeRoundPoint(benchmark::State& state) {
  const auto pts = Points(kPoints, 20, 1);
  size_t i = 0;
  for (auto _ : state) {
    const Vector2 p = pts[i++ & (kPoints - 1)];
    benchmark::DoNotOptimize(CMath::includeRoundPoint(1.5f, -2.0f, 10.0f, p.X, p.Y));
  }
}

void BM_IncludeRoundPointNaiveFloat(benchmark::State& state) {
  const auto pts = Points(kPoints, 20, 1);
  size_t i = 0;
  for (auto _ : state) {
    const Vector2 p = pts[i++ & (kPoints - 1)];
    // The distance stays squared, so the radius 10 appears as 100 and no square root is taken.
    const float dx = 1.5f - p.X, dy = -2.0f - p.Y;
    benchmark::DoNotOptimize(dx * dx + dy * dy <= 100.0f);
  }
}

void BM_IntersectFanRound(benchmark::State& state) {
  const auto pts = Points(kPoints, 20, 2);
  size_t i = 0;
  for (auto _ : state) {
    const Vector2 p = pts[i++ & (kPoints - 1)];
    benchmark::DoNotOptimize(CMath::intersectFanRound(0, 0, 15, p.X, p.Y, 1, 5.5f, 0.8f));
  }
}

void BM_IntersectFanRoundNaiveFloat(benchmark::State& state) {
  const auto pts = Points(kPoints, 20, 2);
  size_t i = 0;
  for (auto _ : state) {
    const Vector2 p = pts[i++ & (kPoints - 1)];
    // atan2 returns angles in [-pi, pi], so the fan's start 5.5 is written as 5.5 - 2 pi =
    // -0.7831853. The fan from 5.5 through zero to 0.8 thus becomes one plain interval.
    const float a = std::atan2(p.Y, p.X);
    const bool inAngle = a >= -0.7831853f && a <= 0.8f;
    // 256 is (15 + 1) squared, the fan's radius plus the body's. The body's radius widens the
    // reach but not the angle, which is tested for the centre alone.
    benchmark::DoNotOptimize(inAngle && p.X * p.X + p.Y * p.Y <= 256.0f);
  }
}

const std::vector<Vector2> kOctagon = {{10, 0}, {7, 7}, {0, 10}, {-7, 7}, {-10, 0}, {-7, -7}, {0, -10}, {7, -7}};

void BM_PointInPolygon8(benchmark::State& state) {
  // Range 12 against an octagon reaching 10 gives a mix of points inside and outside.
  const auto pts = Points(kPoints, 12, 3);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CollisionMath::PointInPolygon(pts[i++ & (kPoints - 1)], kOctagon));
  }
}

// The even-odd crossing test, for comparison.
bool CrossingTest(Vector2 p, const std::vector<Vector2>& poly) {
  bool inside = false;
  // j trails i and starts at the last vertex, so the closing edge is tested too. An empty polygon
  // skips the loop and gives false.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    // The strict comparison on both ends counts a shared vertex once and skips level edges, which
    // also keeps the division below from a zero divisor. For p = (0, 0) in the octagon, edge (10,
    // 0)-(7, 7) crosses at x = 10 and flips the flag; edge (-7, 7)-(-10, 0) crosses at -10, left
    // of p, and does not.
    if ((poly[i].Y > p.Y) != (poly[j].Y > p.Y) &&
        p.X < (poly[j].X - poly[i].X) * (p.Y - poly[i].Y) / (poly[j].Y - poly[i].Y) + poly[i].X)
      inside = !inside;
  }
  return inside;
}

void BM_PointInPolygon8NaiveCrossing(benchmark::State& state) {
  const auto pts = Points(kPoints, 12, 3);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(CrossingTest(pts[i++ & (kPoints - 1)], kOctagon));
}

class Body : public CommonLang::IRoundObject {
 public:
  float X() const override { return x; }
  void SetX(float value) override { x = value; }
  float Y() const override { return y; }
  void SetY(float value) override { y = value; }
  float RadiusSize() const override { return 1.0f; }
  float x = 0, y = 0;
};

// 50 bodies scattered over 20 × 20 units (crowded enough that pushes chain);
// each call starts from the same layout, with body 0 stepping by 1.
void BM_MoveImpact50(benchmark::State& state) {
  const auto start = Points(50, 10, 4);
  std::vector<Body> bodies(50);
  const auto maxDepth = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    // The reset runs inside the timed loop, so copying 50 positions is part of the reported time.
    for (size_t i = 0; i < bodies.size(); ++i) {
      bodies[i].x = start[i].X;
      bodies[i].y = start[i].Y;
    }
    CommonLang::MathVector::moveImpact(bodies, bodies[0], 0.5f, 1.0f, 0, maxDepth);
    benchmark::DoNotOptimize(bodies.data());
  }
}

}  // namespace

BENCHMARK(BM_IncludeRoundPoint);
BENCHMARK(BM_IncludeRoundPointNaiveFloat);
BENCHMARK(BM_IntersectFanRound);
BENCHMARK(BM_IntersectFanRoundNaiveFloat);
BENCHMARK(BM_PointInPolygon8);
BENCHMARK(BM_PointInPolygon8NaiveCrossing);
BENCHMARK(BM_MoveImpact50)->Arg(1)->Arg(2)->Arg(3);

BENCHMARK_MAIN();
