#pragma once

// Operator enums of editor conditions and small calculations, and
// FormulaHelper, which evaluates them and names them for trigger texts.
// The enums are described types ("CommonLang.Formula.NumericOP", ...), so
// data names them and they print their member names. Every operation is a
// pure function of its arguments.

#include <cmath>
#include <concepts>
#include <cstdint>

#include "base/binding/dyn.h"
#include "base/binding/type_builder.h"
#include "base/binding/type_of.h"
#include "base/lang/equality.h"
#include "base/lang/str.h"

namespace CommonLang::Formula {

enum class NumericComparisonOP : uint8_t {
  EQUAL = 0,
  NOT_EQUAL = 1,
  LESS_THAN = 2,
  LESS_THAN_OR_EQUAL = 3,
  GREATER_THAN = 4,
  GREATER_THAN_OR_EQUAL = 5,
};
CL_ENUM_DECLARE(NumericComparisonOP);

enum class ObjectComparisonOP : int32_t {
  EQUAL = 0,
  NOT_EQUAL = 1,
};
CL_ENUM_DECLARE(ObjectComparisonOP);

enum class BooleanOP : int32_t {
  EQUAL = 0,
  NOT_EQUAL = 1,
  AND = 2,
  OR = 3,
  XOR = 4,
};
CL_ENUM_DECLARE(BooleanOP);

enum class NumericOP : int32_t {
  ADD = 0,
  SUB = 1,
  MUL = 2,
  DIV = 3,
  MOD = 4,
};
CL_ENUM_DECLARE(NumericOP);

// Whether every trigger event of a unit trigger must fire, or one.
enum class TriggerCondition : int32_t {
  AND = 0,
  OR = 1,
};
CL_ENUM_DECLARE(TriggerCondition);

class FormulaHelper {
 public:
  // Compares `a` with `b` under `op`. Floats are totally ordered: NaN
  // equals NaN and is below every number; -0 equals +0. Throws Exception
  // for an operator value outside the enum.
  template <class T>
  static bool Compare(const T& a, NumericComparisonOP op, const T& b) {
    return Holds(CompareValues(a, b), op);
  }
  // EQUAL: both null, or `a`'s own equality with `b` (boxed values: same
  // type and value); NOT_EQUAL its negation. Throws Exception for an
  // operator value outside the enum.
  static bool Compare(const Dyn& a, ObjectComparisonOP op, const Dyn& b);

  // Throw Exception for an operator value outside the enum.
  static bool Calculate(bool a, BooleanOP op, bool b);
  // Wraps around in two's complement; DIV by 0 gives 0, MOD by 0 gives
  // `a`; -2147483648 DIV -1 gives -2147483648 and MOD -1 gives 0.
  static int32_t Calculate(int32_t a, NumericOP op, int32_t b);
  // IEEE arithmetic; MOD is the remainder of the truncated quotient (NaN
  // when `b` is 0).
  static float Calculate(float a, NumericOP op, float b);

  // The display word of an operator; " nop " for a value outside the enum.
  static Str ToString(NumericComparisonOP op);
  static Str ToString(ObjectComparisonOP op);
  static Str ToString(BooleanOP op);
  static Str ToString(NumericOP op);

 private:
  // Returns whether the three-way result `c` satisfies `op`.
  static bool Holds(int c, NumericComparisonOP op);

  template <class T>
  static int CompareValues(const T& a, const T& b) {
    if constexpr (std::floating_point<T>) {
      if (std::isnan(a)) return std::isnan(b) ? 0 : -1;
      if (std::isnan(b)) return 1;
      return (b < a) - (a < b);  // -0 == +0
    } else {
      return Comparer<T>().Compare(a, b);
    }
  }
};

}  // namespace CommonLang::Formula
