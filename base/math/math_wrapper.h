#pragma once

// The one door to the transcendental functions and the square root of the
// base library's geometry. Battles are re-run on other devices to verify
// their results, so every caller goes through these (double precision in
// and out; callers narrow to float where their formula says), and a
// portable implementation can replace the platform's library here alone.

#include <cmath>

namespace CommonLang {

inline double MathSin(double radians) noexcept { return std::sin(radians); }
inline double MathCos(double radians) noexcept { return std::cos(radians); }
// Returns the angle of the vector (x, y): atan2(y, x), in [-pi, pi].
inline double MathAtan2(double y, double x) noexcept { return std::atan2(y, x); }
// Returns the square root; exact to the last bit by IEEE-754, so a float
// argument narrowed back gives the correctly rounded float root.
inline double MathSqrt(double v) noexcept { return std::sqrt(v); }

// Float forms: the double result narrowed to float, as most formulas want.
inline float MathSinF(float radians) noexcept { return static_cast<float>(MathSin(radians)); }
inline float MathCosF(float radians) noexcept { return static_cast<float>(MathCos(radians)); }
inline float MathAtan2F(float y, float x) noexcept { return static_cast<float>(MathAtan2(y, x)); }

}  // namespace CommonLang
