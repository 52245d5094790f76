#pragma once

// RealValue: the value family of event-script expressions that yield
// a float. Its kinds are nested in it.
//
// Texts to reals: ParseFromString and the attribute readers accept
// optional ASCII blanks around an optional sign ('+' or '-'), decimal
// digits with at most one '.' (at least one digit in all), and an optional
// exponent ('e' or 'E', an optional sign, digits); nothing else (no group
// separators, no hexadecimal, no "NaN" or "Infinity" words, no other
// blanks). The value is the nearest float; a number beyond the float
// range gives an infinity, one too small for it a zero of its sign. Any
// other text, or none, gives 0.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "base/math/formula.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class IntegerValue;
class StringValue;
class UnitValue;

// Shapes shared by several real kinds, filled from the rows below.
template <class Row>
class RealOfPair;
template <class Row>
class RealFromValue;
template <class Row>
class RealOfTwoUnits;

struct MinRow;
struct MaxRow;
struct FromIntegerRow;
struct FromStringRow;
struct UnitAngleRow;
struct UnitDistanceRow;

class RealValue : public AbstractValue<float> {
  CL_REFLECT(RealValue)

  class VALUE;
  class RealOP;
  using MinFunction = RealOfPair<MinRow>;
  using MaxFunction = RealOfPair<MaxRow>;
  class RandomReal;
  using ConvertFromInteger = RealFromValue<FromIntegerRow>;
  using ParseFromString = RealFromValue<FromStringRow>;
  class ZoneRealAttribute;
  class UnitRealAttribute;
  using GetTowUnitAngle = RealOfTwoUnits<UnitAngleRow>;
  using GetTowUnitDistance = RealOfTwoUnits<UnitDistanceRow>;

 protected:
  RealValue() = default;
};

class RealValue::VALUE : public RealValue {
  CL_REFLECT(VALUE)
  VALUE() = default;

  explicit VALUE(float value) : Value(value) {}

  float Value = 20.0f;

  float GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Value1 OP Value2 in float arithmetic: division by zero gives an infinity
// (NaN for 0 / 0), MOD is the remainder of the truncated quotient with the
// sign of Value1 (NaN for a zero divisor). An OP outside NumericOP throws
// "NumericOP未识别的操作数: " and its number, after both operands ran.
class RealValue::RealOP : public RealValue {
  CL_REFLECT(RealOP)
  RealOP();

  CommonLang::Ref<RealValue> Value1;
  CommonLang::Formula::NumericOP OP = CommonLang::Formula::NumericOP::ADD;
  CommonLang::Ref<RealValue> Value2;

  float GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The row's pick of Value1 and Value2 (min: a when a < b or a is NaN,
// else b; max the same with a > b).
template <class Row>
class RealOfPair : public RealValue {
  CL_REFLECT(RealOfPair)
  RealOfPair();

  CommonLang::Ref<RealValue> Value1;
  CommonLang::Ref<RealValue> Value2;

  float GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// One NextDouble draw of the zone's random source per evaluation, rounded
// to the nearest float (a draw just below 1 can give 1).
class RealValue::RandomReal : public RealValue {
  CL_REFLECT(RandomReal)
  RandomReal() = default;

  float GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Value converted by the row: an integer to its nearest float, a text by
// the syntax above.
template <class Row>
class RealFromValue : public RealValue {
  CL_REFLECT(RealFromValue)
  RealFromValue();

  CommonLang::Ref<typename Row::Operand> Value;

  float GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The zone's attribute under Key read by the syntax above when it is a
// text; 0 otherwise (no attribute, not a text, not a number, Key none).
class RealValue::ZoneRealAttribute : public RealValue {
  CL_REFLECT(ZoneRealAttribute)
  ZoneRealAttribute() = default;

  CommonLang::Str Key;

  float GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// As ZoneRealAttribute on the unit's attributes; no unit gives 0.
class RealValue::UnitRealAttribute : public RealValue {
  CL_REFLECT(UnitRealAttribute)
  UnitRealAttribute();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Str Key;

  float GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The row's measure from UnitA to UnitB (direction in radians, distance);
// both are evaluated, and 0 when either is missing.
template <class Row>
class RealOfTwoUnits : public RealValue {
  CL_REFLECT(RealOfTwoUnits)
  RealOfTwoUnits();

  CommonLang::Ref<UnitValue> UnitA;
  CommonLang::Ref<UnitValue> UnitB;

  float GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Rows of the shared shapes (defined with the kinds).
struct MinRow {
  static const char* const kFullName;
  static const char* const kDesc;
  static const char* const kText;
  static float Pick(float a, float b);
};
struct MaxRow {
  static const char* const kFullName;
  static const char* const kDesc;
  static const char* const kText;
  static float Pick(float a, float b);
};
struct FromIntegerRow {
  using Operand = IntegerValue;
  static const char* const kFullName;
  static const char* const kDesc;
  static CommonLang::Ref<IntegerValue> Default();
  static float Convert(int32_t value);
};
struct FromStringRow {
  using Operand = StringValue;
  static const char* const kFullName;
  static const char* const kDesc;
  static CommonLang::Ref<StringValue> Default();
  static float Convert(const CommonLang::Str& value);
};
struct UnitAngleRow {
  static const char* const kFullName;
  static const char* const kDesc;
  static const char* const kText;
  static float Measure(const Instance::InstanceUnit& a, const Instance::InstanceUnit& b);
};
struct UnitDistanceRow {
  static const char* const kFullName;
  static const char* const kDesc;
  static const char* const kText;
  static float Measure(const Instance::InstanceUnit& a, const Instance::InstanceUnit& b);
};

// The decimal text of a real as scripts show and convert it: the fewest
// significant digits that read back to the same float; plain ("20", "-0",
// "0.1", "1234567") for 1e-4 <= |v| < 1e7, else one digit before the point
// and a signed exponent of two or more digits ("1E+07", "1.5E-05");
// "NaN", "Infinity" and "-Infinity" for the specials.
CommonLang::Str RealText(float value);

// Enters the family and its kinds into the type registry.
void RegisterRealKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
