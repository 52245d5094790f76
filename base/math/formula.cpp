/*
 * Evaluates operators chosen as data and gives their display words. Comparisons are first reduced
 * to a three-way result, which Holds then tests against the operator; the Calculate overloads
 * switch on the operator directly. Evaluation throws for an operator value outside its enum, while
 * ToString falls back to a placeholder word, so a text can still be built from bad data.
 */
#include "base/math/formula.h"

#include <string>

#include "base/binding/type_builder.h"
#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"

namespace CommonLang::Formula {

// The names listed here repeat the enumerators in the header, and are the ones data uses.
CL_ENUM(NumericComparisonOP, "CommonLang.Formula.NumericComparisonOP", EQUAL, NOT_EQUAL, LESS_THAN,
        LESS_THAN_OR_EQUAL, GREATER_THAN, GREATER_THAN_OR_EQUAL) {}

CL_ENUM(ObjectComparisonOP, "CommonLang.Formula.ObjectComparisonOP", EQUAL, NOT_EQUAL) {}

CL_ENUM(BooleanOP, "CommonLang.Formula.BooleanOP", EQUAL, NOT_EQUAL, AND, OR, XOR) {}

CL_ENUM(NumericOP, "CommonLang.Formula.NumericOP", ADD, SUB, MUL, DIV, MOD) {}

CL_ENUM(TriggerCondition, "CommonLang.Formula.TriggerCondition", AND, OR) {}

namespace {

template <class E>
[[noreturn]] void ThrowUnknown(const char* prefix, E op) {
  // The number is appended in decimal: an operator value of 9 ends the message with "9". The cast
  // is needed because a scoped enum doesn't convert to an integer by itself.
  throw Exception(prefix + std::to_string(static_cast<int64_t>(op)));
}

}  // namespace

bool FormulaHelper::Holds(int c, NumericComparisonOP op) {
  // Only the sign of `c` matters. Comparing 3 with 5 as floats gives 0 - 1 = -1, so LESS_THAN and
  // NOT_EQUAL hold and GREATER_THAN doesn't.
  switch (op) {
    case NumericComparisonOP::EQUAL: return c == 0;
    case NumericComparisonOP::NOT_EQUAL: return c != 0;
    case NumericComparisonOP::LESS_THAN: return c < 0;
    case NumericComparisonOP::LESS_THAN_OR_EQUAL: return c <= 0;
    case NumericComparisonOP::GREATER_THAN: return c > 0;
    case NumericComparisonOP::GREATER_THAN_OR_EQUAL: return c >= 0;
  }
  // Reached only by a value that matches no case, since every case returns.
  ThrowUnknown("NumericComparisonOP未识别的操作数: ", op);
}

bool FormulaHelper::Compare(const Dyn& a, ObjectComparisonOP op, const Dyn& b) {
  switch (op) {
    // Null is settled before Equals is called on `a`, so a null `a` equals only a null `b`.
    case ObjectComparisonOP::EQUAL: return a.IsNull() ? b.IsNull() : a.Equals(b);
    case ObjectComparisonOP::NOT_EQUAL: return !Compare(a, ObjectComparisonOP::EQUAL, b);
  }
  ThrowUnknown("ObjectComparisonOP未识别的操作数: ", op);
}

bool FormulaHelper::Calculate(bool a, BooleanOP op, bool b) {
  switch (op) {
    case BooleanOP::EQUAL: return a == b;
    case BooleanOP::NOT_EQUAL: return a != b;
    case BooleanOP::AND: return a && b;
    case BooleanOP::OR: return a || b;
    // For two bools, exclusive or is the same test as NOT_EQUAL.
    case BooleanOP::XOR: return a != b;
  }
  ThrowUnknown("BooleanOP未识别的操作数: ", op);
}

int32_t FormulaHelper::Calculate(int32_t a, NumericOP op, int32_t b) {
  switch (op) {
    case NumericOP::ADD: return WrapAdd(a, b);
    case NumericOP::SUB: return WrapSub(a, b);
    case NumericOP::MUL: return WrapMul(a, b);
    case NumericOP::DIV: return DivNoTrap(a, b);
    // The third argument is the result for a zero divisor, so 7 MOD 0 gives 7.
    case NumericOP::MOD: return ModNoTrap(a, b, a);
  }
  ThrowUnknown("NumericOP未识别的操作数: ", op);
}

float FormulaHelper::Calculate(float a, NumericOP op, float b) {
  switch (op) {
    case NumericOP::ADD: return a + b;
    case NumericOP::SUB: return a - b;
    case NumericOP::MUL: return a * b;
    case NumericOP::DIV: return a / b;
    // The result takes the sign of `a`: -7 MOD 3 is -1, not 2.
    case NumericOP::MOD: return std::fmod(a, b);
  }
  ThrowUnknown("NumericOP未识别的操作数: ", op);
}

Str FormulaHelper::ToString(NumericComparisonOP op) {
  switch (op) {
    case NumericComparisonOP::EQUAL: return Str("等于");
    case NumericComparisonOP::NOT_EQUAL: return Str("不等于");
    case NumericComparisonOP::LESS_THAN: return Str("小于");
    case NumericComparisonOP::LESS_THAN_OR_EQUAL: return Str("小于或等于");
    case NumericComparisonOP::GREATER_THAN: return Str("大于");
    case NumericComparisonOP::GREATER_THAN_OR_EQUAL: return Str("大于或等于");
  }
  return Str(" nop ");
}

Str FormulaHelper::ToString(ObjectComparisonOP op) {
  switch (op) {
    case ObjectComparisonOP::EQUAL: return Str("等于");
    case ObjectComparisonOP::NOT_EQUAL: return Str("不等于");
  }
  return Str(" nop ");
}

Str FormulaHelper::ToString(BooleanOP op) {
  switch (op) {
    case BooleanOP::EQUAL: return Str("等于");
    case BooleanOP::NOT_EQUAL: return Str("不等于");
    case BooleanOP::AND: return Str("并且");
    case BooleanOP::OR: return Str("或者");
    case BooleanOP::XOR: return Str("异或");
  }
  return Str(" nop ");
}

Str FormulaHelper::ToString(NumericOP op) {
  switch (op) {
    case NumericOP::ADD: return Str("+");
    case NumericOP::SUB: return Str("-");
    case NumericOP::MUL: return Str("*");
    case NumericOP::DIV: return Str("/");
    case NumericOP::MOD: return Str("%");
  }
  return Str(" nop ");
}

}  // namespace CommonLang::Formula
