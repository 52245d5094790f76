/*
 * Evaluates script expressions that yield a float: constants, arithmetic, random numbers,
 * conversions, custom attributes and measurements between two units. A node resolves its operand
 * nodes through Eval, first operand first, and then computes on the plain values. Kinds that
 * differ only in texts and one calculation share a template, with a row struct supplying both.
 * Having no null to return, the family answers 0 for a missing zone or unit or an unreadable text,
 * so a caller cannot tell these from a real 0. String conversion and attribute reads go through
 * the same parser and so accept the same syntax.
 */
#include "zone/triggers/values/real_value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "base/binding/desc_attributes.h"
#include "base/lang/composite_format.h"
#include "base/math/math_vector.h"
#include "base/math/random.h"
#include "zone/instance/instance_zone.h"
#include "zone/triggers/kind_type.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TypeBuilder;
using CommonLang::TypeMeta;
using CommonLang::Formula::FormulaHelper;

namespace {

// A fixed ASCII set, so the result does not depend on the locale, and bytes of multi-byte
// characters, which may be negative as char, simply compare unequal.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The real a text stands for (syntax in the header); 0 for anything else.
float ParseReal(const Str& text) {
  // The view is narrowed in place without copying the text. " -2.5 " is trimmed to "-2.5" and then
  // read as a negative sign and "2.5".
  std::string_view s = text.view();
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  // The sign is taken here: from_chars takes no '+'.
  bool negative = false;
  // Only one sign is taken: "--5" leaves "-5", which has no digit at its start and so ends as 0.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // The digits are checked here; from_chars then rounds them. Out of the
  // float range it gives no value, so the position of the first
  // significant digit (intDigits before the point, or -leadingZeros after
  // it) and the exponent tell an overflow from an underflow.
  size_t i = 0;
  int intDigits = 0;     // significant digits before the point
  int leadingZeros = 0;  // zeros after the point before a significant digit
  bool anyDigit = false;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    anyDigit = true;
    // Leading zeros are not counted, so "00120" gives 3, the power of ten that bounds the number
    // from above.
    if (intDigits > 0 || s[i] != '0') ++intDigits;
  }
  if (i < s.size() && s[i] == '.') {
    // Once a digit before the point is significant, zeros after it no longer count: "1.005" keeps
    // leadingZeros at 0, while "0.0012" gives 2.
    bool significant = intDigits > 0;
    for (++i; i < s.size() && IsDigit(s[i]); ++i) {
      anyDigit = true;
      if (s[i] != '0') significant = true;
      if (!significant) ++leadingZeros;
    }
  }
  // "5." and ".5" pass, a lone "." does not. This also turns away "inf" and "nan", which
  // from_chars would accept.
  if (!anyDigit) return 0.0f;
  int exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    // The postfix increment steps over the sign whichever it is, and the comparison then records
    // whether it was a minus.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
    const size_t digitsStart = i;
    // Further digits are still consumed but stop adding up once the exponent reaches 100000.
    // "1e99999999" stops at 999999, which keeps the int from overflowing and is still far beyond
    // the float range.
    for (; i < s.size() && IsDigit(s[i]); ++i)
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    // An exponent mark without digits, as in "1e" or "1e+", makes the whole text invalid instead
    // of reading as 1.
    if (i == digitsStart) return 0.0f;
    if (negativeExponent) exponent = -exponent;
  }
  // Anything left over rejects the whole text, so "1,000" and "1.5f" give 0, not 1 or 1.5.
  if (i != s.size()) return 0.0f;

  float value = 0.0f;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // The sign of the magnitude is enough, since both ends of the float range lie far from 0.
    // "1e39" gives 1 + 39 = 40 and becomes infinity; "0.001e-50" gives -2 - 50 = -52 and becomes
    // 0.
    const int magnitude = (intDigits > 0 ? intDigits : -leadingZeros) + exponent;
    value = magnitude > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
    return 0.0f;
  }
  // The sign goes on last, so it also reaches the special results: "-1e39" gives negative infinity
  // and "-0" gives negative zero.
  return negative ? -value : value;
}

}  // namespace

CL_ABSTRACT_TYPE(RealValue, "CommonAI.Zone.ZoneEditor.EventTrigger.RealValue", IEditorValue) {
  t.Attr<DescAttribute>("小数点型");
}

// The position kinds use this for their plain operands too, so reals read the same in the texts of
// both families.
Str RealText(float value) {
  return Str(CommonLang::FloatToText(value));
}

// ---- VALUE ----

CL_TYPE(RealValue::VALUE, "CommonAI.Zone.ZoneEditor.EventTrigger.RealValue+VALUE", RealValue) {
  t.Attr<DescAttribute>("值", "值");
  CL_FIELDS(t, Value);
  t.Member("Value").Attr<DescAttribute>("值");
}

float RealValue::VALUE::GetValue(IEditorValueAdapter&, const EventArguments&) {
  return Value;
}

Str RealValue::VALUE::ToString() const {
  return RealText(Value);
}

// ---- RealOP ----

CL_TYPE(RealValue::RealOP, "CommonAI.Zone.ZoneEditor.EventTrigger.RealValue+RealOP", RealValue) {
  t.Attr<DescAttribute>("小数计算", "数学");
  CL_FIELDS(t, Value1, OP, Value2);
  t.Member("Value1").Attr<DescAttribute>("值1");
  t.Member("OP").Attr<DescAttribute>("运算符");
  t.Member("Value2").Attr<DescAttribute>("值2");
}

RealValue::RealOP::RealOP() : Value1(New<VALUE>(20.0f)), Value2(New<VALUE>(20.0f)) {}

float RealValue::RealOP::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  // The operands go into locals because C++ leaves the evaluation order of call arguments open.
  // Evaluated inside the call, two random operands could swap their draws.
  const float a = Eval(Value1, adapter, args, "Value1");
  const float b = Eval(Value2, adapter, args, "Value2");
  return FormulaHelper::Calculate(a, OP, b);
}

Str RealValue::RealOP::ToString() const {
  // The brackets around both operands keep the grouping readable when an operand is itself an
  // operation.
  return Str(CommonLang::FormatOf("({0}) {1} ({2})", Text(Value1), FormulaHelper::ToString(OP),
                                  Text(Value2)));
}

// ---- MinFunction, MaxFunction ----

const char* const MinRow::kFullName = "CommonAI.Zone.ZoneEditor.EventTrigger.RealValue+MinFunction";
const char* const MinRow::kDesc = "函数-返回最小值";
const char* const MinRow::kText = "取{0}和{1}最小值";
// A NaN on either side comes out: Pick(NaN, 3) returns a through the isnan test, and Pick(3, NaN)
// fails both tests and returns b. std::fmin would return 3 in both cases. Equal values yield b.
float MinRow::Pick(float a, float b) {
  return a < b || std::isnan(a) ? a : b;
}

const char* const MaxRow::kFullName = "CommonAI.Zone.ZoneEditor.EventTrigger.RealValue+MaxFunction";
const char* const MaxRow::kDesc = "函数-返回最大值";
const char* const MaxRow::kText = "取{0}和{1}最大值";
// The mirror of MinRow::Pick, with the same rule that a NaN operand wins.
float MaxRow::Pick(float a, float b) {
  return a > b || std::isnan(a) ? a : b;
}

template <class Row>
const TypeMeta& RealOfPair<Row>::StaticType() {
  return KindType<RealOfPair<Row>, RealValue>(Row::kFullName, [](TypeBuilder<RealOfPair<Row>>& t) {
    t.template Attr<DescAttribute>(Row::kDesc, "数学");
    t.Field("Value1", &RealOfPair::Value1);
    t.Field("Value2", &RealOfPair::Value2);
    t.Member("Value1").template Attr<DescAttribute>("值1");
    t.Member("Value2").template Attr<DescAttribute>("值2");
  });
}

template <class Row>
RealOfPair<Row>::RealOfPair() : Value1(New<VALUE>(20.0f)), Value2(New<VALUE>(20.0f)) {}

template <class Row>
float RealOfPair<Row>::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  const float a = Eval(Value1, adapter, args, "Value1");
  const float b = Eval(Value2, adapter, args, "Value2");
  // Both operands have been evaluated by now, so random draws in the one that loses still count.
  return Row::Pick(a, b);
}

template <class Row>
Str RealOfPair<Row>::ToString() const {
  return Str(CommonLang::FormatOf(Row::kText, Text(Value1), Text(Value2)));
}

// The member bodies are defined in this file, so a further row needs its own instantiation here as
// well as an entry in RegisterRealKinds.
template class RealOfPair<MinRow>;
template class RealOfPair<MaxRow>;

// ---- RandomReal ----

CL_TYPE(RealValue::RandomReal, "CommonAI.Zone.ZoneEditor.EventTrigger.RealValue+RandomReal",
        RealValue) {
  t.Attr<DescAttribute>("随机小数", "数学");
}

float RealValue::RandomReal::GetValue(IEditorValueAdapter& adapter, const EventArguments&) {
  const Instance::InstanceZone* zone = adapter.ZoneAPI();
  if (zone == nullptr) return 0.0f;
  // Narrowing to float rounds: a double such as 0.99999999 becomes exactly 1.0f, so scripts should
  // not count on staying below 1.
  return static_cast<float>(zone->RandomN()->NextDouble());
}

Str RealValue::RandomReal::ToString() const {
  return Str("介于0.0和1.0之间的随机数");
}

// ---- ConvertFromInteger, ParseFromString ----

const char* const FromIntegerRow::kFullName =
    "CommonAI.Zone.ZoneEditor.EventTrigger.RealValue+ConvertFromInteger";
const char* const FromIntegerRow::kDesc = "从整数转换";
Ref<IntegerValue> FromIntegerRow::Default() {
  return New<IntegerValue::VALUE>(10);
}
// A float holds 24 significant bits, so integers beyond 16777216 may be rounded: 16777217 becomes
// 16777216.
float FromIntegerRow::Convert(int32_t value) {
  return static_cast<float>(value);
}

const char* const FromStringRow::kFullName =
    "CommonAI.Zone.ZoneEditor.EventTrigger.RealValue+ParseFromString";
const char* const FromStringRow::kDesc = "从字符串转换";
Ref<StringValue> FromStringRow::Default() {
  return New<StringValue::VALUE>(Str("1"));
}
// Text that is not a number gives 0 and raises no error; the default "1" gives 1.
float FromStringRow::Convert(const Str& value) {
  return ParseReal(value);
}

template <class Row>
const TypeMeta& RealFromValue<Row>::StaticType() {
  return KindType<RealFromValue<Row>, RealValue>(
      Row::kFullName, [](TypeBuilder<RealFromValue<Row>>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "转换");
        t.Field("Value", &RealFromValue::Value);
        t.Member("Value").template Attr<DescAttribute>("值");
      });
}

template <class Row>
RealFromValue<Row>::RealFromValue() : Value(Row::Default()) {}

// The row fixes the type of Value, so Eval yields just what Convert takes: an int32_t for one row,
// a Str for the other.
template <class Row>
float RealFromValue<Row>::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  return Row::Convert(Eval(Value, adapter, args, "Value"));
}

template <class Row>
Str RealFromValue<Row>::ToString() const {
  return Str(CommonLang::FormatOf("从{0}转换", Text(Value)));
}

template class RealFromValue<FromIntegerRow>;
template class RealFromValue<FromStringRow>;

// ---- ZoneRealAttribute, UnitRealAttribute ----

namespace {

// Serves zones and units alike through their common GameEntity base. A null key is answered before
// the lookup, and an attribute that does not hold text counts as 0. The text "2.5" gives 2.5.
float RealAttribute(const Instance::GameEntity& entity, const Str& key) {
  if (key.IsNull()) return 0.0f;
  const CommonLang::Dyn value = entity.GetAttribute(key);
  return value.IsText() ? ParseReal(value.Text()) : 0.0f;
}

}  // namespace

CL_TYPE(RealValue::ZoneRealAttribute,
        "CommonAI.Zone.ZoneEditor.EventTrigger.RealValue+ZoneRealAttribute", RealValue) {
  t.Attr<DescAttribute>("场景用户自定义属性", "场景");
  CL_FIELDS(t, Key);
  t.Member("Key").Attr<DescAttribute>("键值");
}

float RealValue::ZoneRealAttribute::GetValue(IEditorValueAdapter& adapter, const EventArguments&) {
  const Instance::InstanceZone* zone = adapter.ZoneAPI();
  return zone == nullptr ? 0.0f : RealAttribute(*zone, Key);
}

Str RealValue::ZoneRealAttribute::ToString() const {
  return Str(CommonLang::FormatOf("场景键值[{0}]", Key));
}

CL_TYPE(RealValue::UnitRealAttribute,
        "CommonAI.Zone.ZoneEditor.EventTrigger.RealValue+UnitRealAttribute", RealValue) {
  t.Attr<DescAttribute>("单位用户自定义属性", "单位");
  CL_FIELDS(t, Unit, Key);
  t.Member("Unit").Attr<DescAttribute>("单位");
  t.Member("Key").Attr<DescAttribute>("键值");
}

RealValue::UnitRealAttribute::UnitRealAttribute() : Unit(New<UnitValue::Trigging>()) {}

float RealValue::UnitRealAttribute::GetValue(IEditorValueAdapter& adapter,
                                             const EventArguments& args) {
  const Ref<Instance::InstanceUnit> unit = Eval(Unit, adapter, args, "Unit");
  // The unit is evaluated first, and a missing one gives 0 without touching its attributes.
  return unit == nullptr ? 0.0f : RealAttribute(*unit, Key);
}

Str RealValue::UnitRealAttribute::ToString() const {
  return Str(CommonLang::FormatOf("单位({0})键值[{1}]", Text(Unit), Key));
}

// ---- GetTowUnitAngle, GetTowUnitDistance ----

const char* const UnitAngleRow::kFullName =
    "CommonAI.Zone.ZoneEditor.EventTrigger.RealValue+GetTowUnitAngle";
const char* const UnitAngleRow::kDesc = "获得两个单位的夹角(弧度)";
const char* const UnitAngleRow::kText = "GetDirect({0}, {1})";
// Unit A's coordinates go first. Keep that order, because a direction depends on which unit it is
// taken from, while a distance does not.
float UnitAngleRow::Measure(const Instance::InstanceUnit& a, const Instance::InstanceUnit& b) {
  return CommonLang::MathVector::getDegree(a.X(), a.Y(), b.X(), b.Y());
}

const char* const UnitDistanceRow::kFullName =
    "CommonAI.Zone.ZoneEditor.EventTrigger.RealValue+GetTowUnitDistance";
const char* const UnitDistanceRow::kDesc = "获得两个单位的距离";
const char* const UnitDistanceRow::kText = "GetDistance({0}, {1})";
float UnitDistanceRow::Measure(const Instance::InstanceUnit& a, const Instance::InstanceUnit& b) {
  return CommonLang::MathVector::getDistance(a.X(), a.Y(), b.X(), b.Y());
}

template <class Row>
const TypeMeta& RealOfTwoUnits<Row>::StaticType() {
  return KindType<RealOfTwoUnits<Row>, RealValue>(
      Row::kFullName, [](TypeBuilder<RealOfTwoUnits<Row>>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "2单位");
        t.Field("UnitA", &RealOfTwoUnits::UnitA);
        t.Field("UnitB", &RealOfTwoUnits::UnitB);
        t.Member("UnitA").template Attr<DescAttribute>("单位A");
        t.Member("UnitB").template Attr<DescAttribute>("单位B");
      });
}

// Both operands start as the same expression, so a fresh node measures between a unit and itself
// until one of them is changed.
template <class Row>
RealOfTwoUnits<Row>::RealOfTwoUnits()
    : UnitA(New<UnitValue::Trigging>()), UnitB(New<UnitValue::Trigging>()) {}

template <class Row>
float RealOfTwoUnits<Row>::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  const Ref<Instance::InstanceUnit> a = Eval(UnitA, adapter, args, "UnitA");
  const Ref<Instance::InstanceUnit> b = Eval(UnitB, adapter, args, "UnitB");
  // The null test comes after both evaluations, so UnitB is evaluated even when UnitA yields
  // nothing. Measure takes references and relies on this test.
  return a == nullptr || b == nullptr ? 0.0f : Row::Measure(*a, *b);
}

template <class Row>
Str RealOfTwoUnits<Row>::ToString() const {
  return Str(CommonLang::FormatOf(Row::kText, Text(UnitA), Text(UnitB)));
}

template class RealOfTwoUnits<UnitAngleRow>;
template class RealOfTwoUnits<UnitDistanceRow>;

// The pair, conversion and two-unit kinds are entered through their RealValue names, one entry for
// each instantiated row.
void RegisterRealKinds(CommonLang::CodeModule& module) {
  module.Add<RealValue, RealValue::VALUE, RealValue::RealOP, RealValue::MinFunction,
             RealValue::MaxFunction, RealValue::RandomReal, RealValue::ConvertFromInteger,
             RealValue::ParseFromString, RealValue::ZoneRealAttribute, RealValue::UnitRealAttribute,
             RealValue::GetTowUnitAngle, RealValue::GetTowUnitDistance>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
