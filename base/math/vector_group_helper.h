#pragma once

// VectorGroupHelper: lays a group of points out around a centre with a
// given spacing: hexagonal rings (beehive), one circle (cycle), concentric
// circles (round), a centred square grid (square), or a random scatter
// that only pushes crowded points apart.
//
// `vectors` is any sized range whose elements are, or point to (raw
// pointer, Ref), objects implementing IVector2; positions are written
// through their X and Y setters, in the range's order. Elements are
// compared by identity. `center` is read once (X then Y) and never written.
//
// Determinism: float arithmetic in the written order; cosine and sine in
// double on the float angle, narrowed to float before they multiply.
// Threading: no state; the elements must not be used by another thread
// during a placement.

#include <cstdint>
#include <iterator>
#include <ranges>
#include <type_traits>

#include "base/lang/numeric.h"
#include "base/math/i_vector2.h"
#include "base/math/math_vector.h"
#include "base/math/math_wrapper.h"
#include "base/math/random.h"

namespace CommonLang {

class VectorGroupHelper {
 public:
  VectorGroupHelper() = delete;

  static constexpr float kPi = 3.1415927f;
  static constexpr float kTwoPi = 6.2831855f;
  static constexpr float kPiDiv3 = 1.0471976f;
  static constexpr float kTwoPiDiv3 = 2.0943952f;
  // The float 2pi widened to double, for the random angles.
  static constexpr double kRandomTurn = 6.2831854820251465;

  // Element 0 on the centre, then rings of 6i points: ring i side k runs
  // from angle k·pi/3 along the direction k·pi/3 + 2pi/3.
  template <class Range>
  static void DistributeSpacingSizeBeehive(const IVector2& center, Range& vectors, float spacing_size) {
    const float cx = center.X();
    const float cy = center.Y();
    const float s = spacing_size;
    auto it = std::ranges::begin(vectors);
    const auto end = std::ranges::end(vectors);
    if (it == end) return;
    Place(*it, cx, cy);
    ++it;
    for (int32_t i = 1; it != end; ++i) {
      const float ring = static_cast<float>(i) * s;
      for (int32_t k = 0; k < 6 && it != end; ++k) {
        const float a1 = static_cast<float>(k) * kPiDiv3;
        const float a2 = a1 + kTwoPiDiv3;
        const float cos1 = Cos(a1), sin1 = Sin(a1);
        const float cos2 = Cos(a2), sin2 = Sin(a2);
        for (int32_t l = 0; l < i && it != end; ++l, ++it) {
          const float along = static_cast<float>(l) * s;
          Place(*it, (cx + ring * cos1) + along * cos2, (cy + ring * sin1) + along * sin2);
        }
      }
    }
  }

  // Every point on one circle whose circumference is count × spacing.
  template <class Range>
  static void DistributeSpacingSizeCycle(const IVector2& center, Range& vectors, float spacing_size) {
    const float cx = center.X();
    const float cy = center.Y();
    const auto n = static_cast<float>(std::ranges::distance(vectors));
    const float radius = ((n * spacing_size) / kPi) * 0.5f;
    int32_t b = 0;
    for (auto& element : vectors) {
      const float a = (kTwoPi / n) * static_cast<float>(b++);
      Place(element, cx + radius * Cos(a), cy + radius * Sin(a));
    }
  }

  // Element 0 on the centre, then circles of radius r × spacing holding
  // trunc(2pi r) points each. A spacing of 0, infinity or NaN gives rings
  // that hold nothing: the remaining elements then go on the centre.
  template <class Range>
  static void DistributeSpacingSizeRound(const IVector2& center, Range& vectors, float spacing_size) {
    const float cx = center.X();
    const float cy = center.Y();
    const float s = spacing_size;
    auto it = std::ranges::begin(vectors);
    const auto end = std::ranges::end(vectors);
    if (it == end) return;
    Place(*it, cx, cy);
    ++it;
    for (int32_t r = 1; it != end; ++r) {
      const float radius = static_cast<float>(r) * s;
      const int32_t m = RoundRingCount(radius, s);
      if (m <= 0) {
        for (; it != end; ++it) Place(*it, cx, cy);
        return;
      }
      const float step = kTwoPi / static_cast<float>(m);
      for (int32_t j = 0; j < m && it != end; ++j, ++it) {
        const float a = step * static_cast<float>(j);
        Place(*it, cx + radius * Cos(a), cy + radius * Sin(a));
      }
    }
  }

  // A grid of round(√count) columns centred on the centre; a last partial
  // row follows on the +y side, from the lowest x.
  template <class Range>
  static void DistributeSpacingSizeSquare(const IVector2& center, Range& vectors, float spacing_size) {
    const float cx = center.X();
    const float cy = center.Y();
    const float s = spacing_size;
    const auto count = static_cast<int32_t>(std::ranges::distance(vectors));
    if (count == 0) return;
    const int32_t cols = SquareColumns(count);
    const int32_t rows = count / cols;
    const float x0 = cx + (static_cast<float>(cols - 1) * s) * (-0.5f);
    const float y0 = cy + (static_cast<float>(rows - 1) * s) * (-0.5f);
    int32_t e = 0;
    for (auto& element : vectors) {
      const int32_t row = e / cols;
      const int32_t col = e - row * cols;
      Place(element, x0 + static_cast<float>(col) * s, y0 + static_cast<float>(row) * s);
      ++e;
    }
  }

  // For each element in order: one double drawn from `random` (also when
  // nothing moves) gives an angle, and every other element nearer than
  // twice the spacing is pushed straight away until it is that far.
  // Pushed elements push no further. `center` is not used.
  template <class Range>
  static void DistributeSpacingSizeRandom(const IVector2& /*center*/, Range& vectors, float spacing_size,
                                          Random& random) {
    for (auto& element : vectors) {
      const double r = random.NextDouble();
      const auto angle = static_cast<float>(r * kRandomTurn);
      MoveImpactInner(vectors, VectorOf(element), spacing_size, angle, 0.0f, 0, 1);
    }
  }

  // One push step of `obj` and its chain: MathVector::moveImpact with
  // every body's radius equal to the spacing.
  template <class Range>
  static void MoveImpactInner(Range& vectors, IVector2& obj, float spacing_size, float angle, float distance,
                              int32_t depth, int32_t max_depth) {
    MathVector::movePolar(obj, angle, distance);
    if (depth >= max_depth) return;
    const float reach = spacing_size + spacing_size;
    for (auto& element : vectors) {
      IVector2& e = VectorOf(element);
      if (&e == &obj) continue;
      const float gap = MathVector::getDistance(e, obj) - reach;
      if (gap < 0.0f)
        MoveImpactInner(vectors, e, spacing_size, MathVector::getDegree(obj, e), -gap, depth + 1, max_depth);
    }
  }

  // Sets (cx, cy) to the middle of the group's bounding box; (0, 0) for an
  // empty group.
  template <class Range>
  static void GetCenterOf(Range& vectors, float& cx, float& cy) {
    if (std::ranges::begin(vectors) == std::ranges::end(vectors)) {
      cx = 0.0f;
      cy = 0.0f;
      return;
    }
    float minX = 3.4028235e38f, minY = 3.4028235e38f;
    float maxX = -3.4028235e38f, maxY = -3.4028235e38f;
    for (auto& element : vectors) {
      const IVector2& v = VectorOf(element);
      const float x = v.X();
      const float y = v.Y();
      if (x < minX) minX = x;
      if (x > maxX) maxX = x;
      if (y < minY) minY = y;
      if (y > maxY) maxY = y;
    }
    cx = minX + (maxX - minX) * 0.5f;
    cy = minY + (maxY - minY) * 0.5f;
  }

 private:
  template <class E>
  static IVector2& VectorOf(E& element) {
    if constexpr (std::is_base_of_v<IVector2, std::remove_cv_t<E>>) {
      return element;
    } else {
      return *element;
    }
  }
  template <class E>
  static void Place(E& element, float x, float y) {
    IVector2& v = VectorOf(element);
    v.SetX(x);
    v.SetY(y);
  }
  static float Cos(float a) { return static_cast<float>(MathCos(a)); }
  static float Sin(float a) { return static_cast<float>(MathSin(a)); }

  // trunc(((radius + radius) × pi) / spacing): 0 for a spacing of 0,
  // infinity or NaN.
  static int32_t RoundRingCount(float radius, float spacing_size) {
    return TruncToS32(((radius + radius) * kPi) / spacing_size);
  }
  static int32_t SquareColumns(int32_t count) {
    // √count is never a half, so any rounding to nearest agrees.
    return TruncToS32(MathSqrt(static_cast<double>(count)) + 0.5);
  }
};

}  // namespace CommonLang
