#pragma once

// Orders of position objects around a point, for sorting query results.
// Compare answers -1 when `a` comes first, 1 when `b` does, and 0 when the
// keys are equal or either key is not a number; which of two equal
// objects comes first is up to the (stable) sort. The call form on
// pointers serves List<T*>::Sort.

#include <cstdint>

#include "base/math/i_vector2.h"

namespace CommonAI::Zone::Instance {

namespace sorter_detail {
// The squared distance from (x, y) to `o`.
float SquaredDistance(float x, float y, const CommonLang::IPositionObject& o) noexcept;
// The gap between the circle of radius `r` at (x, y) and `o`'s body.
float BodyGap(float x, float y, float r, const CommonLang::IPositionObject& o) noexcept;
// -1 when ka < kb, 1 when ka > kb, else 0 (also for a key that is NaN).
int32_t Ascending(float ka, float kb) noexcept;
}  // namespace sorter_detail

// Nearest first by centre distance.
struct ObjectSorterNearest {
  float X = 0.0f;
  float Y = 0.0f;
  int32_t Compare(const CommonLang::IPositionObject& a, const CommonLang::IPositionObject& b) const {
    return sorter_detail::Ascending(sorter_detail::SquaredDistance(X, Y, a),
                                    sorter_detail::SquaredDistance(X, Y, b));
  }
  template <class T>
  int32_t operator()(const T* a, const T* b) const {
    return Compare(*a, *b);
  }
};

// Farthest first by centre distance.
struct ObjectSorterFarthest {
  float X = 0.0f;
  float Y = 0.0f;
  int32_t Compare(const CommonLang::IPositionObject& a, const CommonLang::IPositionObject& b) const {
    return sorter_detail::Ascending(sorter_detail::SquaredDistance(X, Y, b),
                                    sorter_detail::SquaredDistance(X, Y, a));
  }
  template <class T>
  int32_t operator()(const T* a, const T* b) const {
    return Compare(*a, *b);
  }
};

// Nearest first by the gap between a circle of radius R at (X, Y) and the
// object's body (RadiusSize).
struct ObjectBodySorterNearest {
  float X = 0.0f;
  float Y = 0.0f;
  float R = 0.0f;
  int32_t Compare(const CommonLang::IPositionObject& a, const CommonLang::IPositionObject& b) const {
    return sorter_detail::Ascending(sorter_detail::BodyGap(X, Y, R, a),
                                    sorter_detail::BodyGap(X, Y, R, b));
  }
  template <class T>
  int32_t operator()(const T* a, const T* b) const {
    return Compare(*a, *b);
  }
};

// Farthest first by the same gap.
struct ObjectBodySorterFarthest {
  float X = 0.0f;
  float Y = 0.0f;
  float R = 0.0f;
  int32_t Compare(const CommonLang::IPositionObject& a, const CommonLang::IPositionObject& b) const {
    return sorter_detail::Ascending(sorter_detail::BodyGap(X, Y, R, b),
                                    sorter_detail::BodyGap(X, Y, R, a));
  }
  template <class T>
  int32_t operator()(const T* a, const T* b) const {
    return Compare(*a, *b);
  }
};

}  // namespace CommonAI::Zone::Instance
