#include "base/math/formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/binding/type_registry.h"
#include "base/lang/exceptions.h"

namespace CommonLang::Formula {
namespace {

using Op = NumericComparisonOP;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The message of the Exception that `fn` throws, "" when none.
template <class Fn>
std::string FailureOf(Fn fn) {
  try {
    fn();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

TEST(FormulaHelperTest, ComparesNumbersUnderEachOperator) {
  struct Case {
    int32_t a, b;
    bool expected[6];  // EQUAL, NOT_EQUAL, LESS_THAN, LESS_THAN_OR_EQUAL, GREATER_THAN, GREATER_THAN_OR_EQUAL
  };
  const Case cases[] = {
      {3, 3, {true, false, false, true, false, true}},
      {2, 3, {false, true, true, true, false, false}},
      {4, 3, {false, true, false, false, true, true}},
      {INT32_MIN, INT32_MAX, {false, true, true, true, false, false}},
  };
  for (const auto& c : cases) {
    for (int op = 0; op < 6; ++op) {
      SCOPED_TRACE(std::to_string(c.a) + " op " + std::to_string(op) + " " + std::to_string(c.b));
      EXPECT_EQ(FormulaHelper::Compare(c.a, static_cast<Op>(op), c.b), c.expected[op]);
      EXPECT_EQ(FormulaHelper::Compare(int64_t{c.a}, static_cast<Op>(op), int64_t{c.b}), c.expected[op]);
      EXPECT_EQ(FormulaHelper::Compare(static_cast<float>(c.a), static_cast<Op>(op), static_cast<float>(c.b)),
                c.expected[op]);
    }
  }
  EXPECT_TRUE(FormulaHelper::Compare(int64_t{5}, Op::GREATER_THAN, int64_t{4}));
  EXPECT_TRUE(FormulaHelper::Compare(INT64_MIN, Op::LESS_THAN, INT64_MAX));
}

TEST(FormulaHelperTest, FloatsAreTotallyOrdered) {
  struct Case {
    float a;
    Op op;
    float b;
    bool expected;
  };
  const Case cases[] = {
      {kNaN, Op::EQUAL, kNaN, true},
      {kNaN, Op::NOT_EQUAL, kNaN, false},
      {kNaN, Op::LESS_THAN, -kInf, true},
      {kNaN, Op::LESS_THAN, 0.0f, true},
      {1.0f, Op::GREATER_THAN, kNaN, true},
      {kNaN, Op::GREATER_THAN_OR_EQUAL, 0.0f, false},
      {-0.0f, Op::EQUAL, 0.0f, true},
      {-0.0f, Op::LESS_THAN, 0.0f, false},
      {-kInf, Op::LESS_THAN, kInf, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " op " + std::to_string(static_cast<int>(c.op)) + " " + std::to_string(c.b));
    EXPECT_EQ(FormulaHelper::Compare(c.a, c.op, c.b), c.expected);
  }
}

TEST(FormulaHelperTest, ComparesDynamicValues) {
  const Ref<Object> obj = New<Object>();
  struct Case {
    const char* name;
    Dyn a, b;
    bool equal;
  };
  const Case cases[] = {
      {"null null", Dyn(), Dyn(), true},
      {"null object", Dyn(), Dyn(obj), false},
      {"object null", Dyn(obj), Dyn(), false},
      {"same object", Dyn(obj), Dyn(obj), true},
      {"other object", Dyn(obj), Dyn(New<Object>()), false},
      {"two boxes of 7", ToDyn(int32_t{7}), ToDyn(int32_t{7}), true},
      {"7 s32 vs 7 s64", ToDyn(int32_t{7}), ToDyn(int64_t{7}), false},
      {"same text", Dyn("unit"), Dyn(std::string("unit")), true},
      {"enum values", ToDyn(NumericOP::MOD), ToDyn(NumericOP::MOD), true},
      {"enum vs its number", ToDyn(NumericOP::MOD), ToDyn(int32_t{4}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormulaHelper::Compare(c.a, ObjectComparisonOP::EQUAL, c.b), c.equal);
    EXPECT_EQ(FormulaHelper::Compare(c.a, ObjectComparisonOP::NOT_EQUAL, c.b), !c.equal);
  }
}

TEST(FormulaHelperTest, CalculatesBooleans) {
  using B = BooleanOP;
  const bool values[] = {false, true};
  for (bool a : values) {
    for (bool b : values) {
      SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
      EXPECT_EQ(FormulaHelper::Calculate(a, B::EQUAL, b), a == b);
      EXPECT_EQ(FormulaHelper::Calculate(a, B::NOT_EQUAL, b), a != b);
      EXPECT_EQ(FormulaHelper::Calculate(a, B::AND, b), a && b);
      EXPECT_EQ(FormulaHelper::Calculate(a, B::OR, b), a || b);
      EXPECT_EQ(FormulaHelper::Calculate(a, B::XOR, b), a != b);
    }
  }
  EXPECT_FALSE(FormulaHelper::Calculate(true, B::XOR, true));
  EXPECT_TRUE(FormulaHelper::Calculate(false, B::EQUAL, false));
}

TEST(FormulaHelperTest, IntegerArithmeticWrapsAndNeverTraps) {
  using N = NumericOP;
  struct Case {
    int32_t a;
    N op;
    int32_t b;
    int32_t expected;
  };
  const Case cases[] = {
      {2147483647, N::ADD, 1, INT32_MIN},
      {INT32_MIN, N::SUB, 1, 2147483647},
      {65536, N::MUL, 65536, 0},
      {-3, N::MUL, 5, -15},
      {7, N::DIV, -2, -3},
      {7, N::MOD, -2, 1},
      {-7, N::DIV, 2, -3},
      {-7, N::MOD, 2, -1},
      {7, N::DIV, 0, 0},
      {7, N::MOD, 0, 7},
      {-9, N::MOD, 0, -9},
      {INT32_MIN, N::DIV, -1, INT32_MIN},
      {INT32_MIN, N::MOD, -1, 0},
      {5, N::MOD, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " op " + std::to_string(static_cast<int>(c.op)) + " " + std::to_string(c.b));
    EXPECT_EQ(FormulaHelper::Calculate(c.a, c.op, c.b), c.expected);
  }
}

TEST(FormulaHelperTest, FloatArithmeticFollowsIeee) {
  using N = NumericOP;
  EXPECT_EQ(FormulaHelper::Calculate(1.5f, N::ADD, 2.25f), 3.75f);
  EXPECT_EQ(FormulaHelper::Calculate(1.5f, N::SUB, 2.25f), -0.75f);
  EXPECT_EQ(FormulaHelper::Calculate(1.5f, N::MUL, -2.0f), -3.0f);
  EXPECT_EQ(FormulaHelper::Calculate(0.1f, N::ADD, 0.2f), 0.1f + 0.2f);  // single precision, not double
  EXPECT_EQ(FormulaHelper::Calculate(1.0f, N::DIV, 0.0f), kInf);
  EXPECT_EQ(FormulaHelper::Calculate(-1.0f, N::DIV, 0.0f), -kInf);
  EXPECT_TRUE(std::isnan(FormulaHelper::Calculate(0.0f, N::DIV, 0.0f)));
  EXPECT_EQ(FormulaHelper::Calculate(-5.5f, N::MOD, 2.0f), -1.5f);
  EXPECT_EQ(FormulaHelper::Calculate(5.5f, N::MOD, -2.0f), 1.5f);
  EXPECT_TRUE(std::isnan(FormulaHelper::Calculate(5.5f, N::MOD, 0.0f)));
}

TEST(FormulaHelperTest, UnknownOperatorsFailWithTheirValue) {
  EXPECT_EQ(FailureOf([] { FormulaHelper::Compare(1, static_cast<Op>(6), 2); }), "NumericComparisonOP未识别的操作数: 6");
  EXPECT_EQ(FailureOf([] { FormulaHelper::Compare(1.0f, static_cast<Op>(255), 2.0f); }),
            "NumericComparisonOP未识别的操作数: 255");
  EXPECT_EQ(FailureOf([] { FormulaHelper::Compare(Dyn(), static_cast<ObjectComparisonOP>(2), Dyn()); }),
            "ObjectComparisonOP未识别的操作数: 2");
  EXPECT_EQ(FailureOf([] { FormulaHelper::Calculate(true, static_cast<BooleanOP>(-1), true); }),
            "BooleanOP未识别的操作数: -1");
  EXPECT_EQ(FailureOf([] { FormulaHelper::Calculate(1, static_cast<NumericOP>(5), 2); }), "NumericOP未识别的操作数: 5");
  EXPECT_EQ(FailureOf([] { FormulaHelper::Calculate(1.0f, static_cast<NumericOP>(9), 2.0f); }),
            "NumericOP未识别的操作数: 9");
}

TEST(FormulaHelperTest, DisplayWords) {
  const char* comparison[] = {"等于", "不等于", "小于", "小于或等于", "大于", "大于或等于", " nop "};
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(FormulaHelper::ToString(static_cast<NumericComparisonOP>(i)), comparison[i]);
  const char* object[] = {"等于", "不等于", " nop "};
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(FormulaHelper::ToString(static_cast<ObjectComparisonOP>(i)), object[i]);
  const char* boolean[] = {"等于", "不等于", "并且", "或者", "异或", " nop "};
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(FormulaHelper::ToString(static_cast<BooleanOP>(i)), boolean[i]);
  const char* numeric[] = {"+", "-", "*", "/", "%", " nop "};
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(FormulaHelper::ToString(static_cast<NumericOP>(i)), numeric[i]);
  EXPECT_EQ(FormulaHelper::ToString(static_cast<NumericOP>(9)), " nop ");
  EXPECT_EQ(FormulaHelper::ToString(static_cast<BooleanOP>(-1)), " nop ");
}

TEST(FormulaHelperTest, OperatorEnumsAreDescribed) {
  RegisterCommonLangTypes(TypeRegistry::Global());
  struct Case {
    const char* fullName;
    const TypeMeta* type;
    const TypeMeta* underlying;
    size_t members;
  };
  const Case cases[] = {
      {"CommonLang.Formula.NumericComparisonOP", &TypeOf<NumericComparisonOP>(), &TypeOf<uint8_t>(), 6},
      {"CommonLang.Formula.ObjectComparisonOP", &TypeOf<ObjectComparisonOP>(), &TypeOf<int32_t>(), 2},
      {"CommonLang.Formula.BooleanOP", &TypeOf<BooleanOP>(), &TypeOf<int32_t>(), 5},
      {"CommonLang.Formula.NumericOP", &TypeOf<NumericOP>(), &TypeOf<int32_t>(), 5},
      {"CommonLang.Formula.TriggerCondition", &TypeOf<TriggerCondition>(), &TypeOf<int32_t>(), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fullName);
    EXPECT_EQ(TypeRegistry::Global().FindType(c.fullName), c.type);
    EXPECT_EQ(c.type->UnderlyingType(), c.underlying);
    EXPECT_EQ(c.type->EnumMembers().size(), c.members);
  }
  EXPECT_EQ(ToDyn(NumericComparisonOP::GREATER_THAN_OR_EQUAL).ToString(), "GREATER_THAN_OR_EQUAL");
  EXPECT_EQ(ToDyn(TriggerCondition::OR).ToString(), "OR");
  EXPECT_EQ(DynCast<NumericOP>(TypeOf<NumericOP>().ParseEnum("mod", true)), NumericOP::MOD);
}

}  // namespace
}  // namespace CommonLang::Formula
