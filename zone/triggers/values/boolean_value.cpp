/*
 * Evaluates the boolean expressions built from literals, chance, logic and comparisons, describes
 * their fields to the type registry and gives their display text. A composite kind runs its
 * operands through Eval into locals first and only then combines them. SameUnder decides the
 * equality kinds, FormulaHelper the logical and numeric ones, and a Row's Test the text ones.
 * Kinds of one shape share a template whose differences come from a Row, and they are instantiated
 * here explicitly. RegisterBooleanKinds enters the whole family, including the kinds defined in
 * boolean_subject_values.cpp.
 */
#include "zone/triggers/values/boolean_value.h"

#include "base/binding/desc_attributes.h"
#include "base/ext/c_utils.h"
#include "zone/instance/instance_flag.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/triggers/kind_type.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Dyn;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TypeBuilder;
using CommonLang::TypeMeta;
using CommonLang::Formula::FormulaHelper;
using CommonLang::Formula::ObjectComparisonOP;

namespace {

// "(a)word(b)", the text of every two-operand kind.
Str Infix(const Str& a, const Str& word, const Str& b) {
  return Str("(") + a + ")" + word + "(" + b + ")";
}

// Whether `same` holds under `op`; an operator outside the enumeration
// throws whatever the operands were.
bool SameUnder(bool same, ObjectComparisonOP op) {
  // Comparing the outcome with true lets the operator keep or invert it. For the texts "a" and
  // "b", same is false: EQUAL compares false with true and gives false, while an inequality
  // operator gives true. Leaving the choice to Compare also means that no operator needs a case of
  // its own here.
  return FormulaHelper::Compare(Dyn(same), op, Dyn(true));
}

}  // namespace

// Registered as abstract, in line with the protected constructor. Operands typed Ref<BooleanValue>
// can hold any kind derived from it, and that is how conditions nest.
CL_ABSTRACT_TYPE(BooleanValue, "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue", IEditorValue) {
  t.Attr<DescAttribute>("布尔型");
}

// --- VALUE ---

CL_TYPE(BooleanValue::VALUE, "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+VALUE",
        BooleanValue) {
  t.Attr<DescAttribute>("值", "值");
  t.Field("Value", &BooleanValue::VALUE::Value).Attr<DescAttribute>("值");
}

bool BooleanValue::VALUE::GetValue(IEditorValueAdapter&, const EventArguments&) {
  return Value;
}

Str BooleanValue::VALUE::ToString() const {
  return Str(Value ? "True" : "False");
}

// --- RandomPercent ---

CL_TYPE(BooleanValue::RandomPercent,
        "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+RandomPercent", BooleanValue) {
  t.Attr<DescAttribute>("百分比几率", "几率");
  t.Field("Percent", &BooleanValue::RandomPercent::Percent).Attr<DescAttribute>("百分比几率");
}

// Percent is on a scale of 0 to 100, so a new one starts as an even chance.
BooleanValue::RandomPercent::RandomPercent() : Percent(New<RealValue::VALUE>(50.0f)) {}

bool BooleanValue::RandomPercent::GetValue(IEditorValueAdapter& adapter,
                                           const EventArguments& args) {
  const float p = Eval(Percent, adapter, args, "Percent");
  // The negated test is deliberate in its effect: every comparison with NaN is false, so writing p
  // <= 0.0f instead would let NaN through to the draw.
  if (!(p > 0.0f)) return false;  // also NaN; nothing is drawn
  Instance::InstanceZone* zone = adapter.ZoneAPI();
  if (zone == nullptr || zone->RandomN() == nullptr) return false;
  // A percent of 100 or more still takes a draw. Skipping it would shift the zone's random
  // sequence for whatever draws next from the same source.
  return CommonLang::CUtils::RandomPercent(*zone->RandomN(), p);
}

Str BooleanValue::RandomPercent::ToString() const {
  return Text(Percent) + "%几率";
}

// --- BooleanOperator ---

CL_TYPE(BooleanValue::BooleanOperator,
        "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+BooleanOperator", BooleanValue) {
  t.Attr<DescAttribute>("布尔运算", "比较");
  t.Field("Condition1", &BooleanValue::BooleanOperator::Condition1).Attr<DescAttribute>("值1");
  t.Field("Op", &BooleanValue::BooleanOperator::Op).Attr<DescAttribute>("运算符");
  t.Field("Condition2", &BooleanValue::BooleanOperator::Condition2).Attr<DescAttribute>("值2");
}

BooleanValue::BooleanOperator::BooleanOperator()
    : Condition1(New<VALUE>(true)), Condition2(New<VALUE>(true)) {}

bool BooleanValue::BooleanOperator::GetValue(IEditorValueAdapter& adapter,
                                             const EventArguments& args) {
  // Separate statements fix the order of evaluation. C++ leaves the order of function arguments
  // unspecified, so calling Eval twice inside the Calculate call could swap the operands' random
  // draws between builds. The other kinds with two operands use locals for the same effect.
  const bool a = Eval(Condition1, adapter, args, "Condition1");
  const bool b = Eval(Condition2, adapter, args, "Condition2");
  // Op is a BooleanOP here, which has logical operators such as AND; BooleanComparison takes an
  // ObjectComparisonOP and only tests for sameness.
  return FormulaHelper::Calculate(a, Op, b);
}

Str BooleanValue::BooleanOperator::ToString() const {
  return Infix(Text(Condition1), FormulaHelper::ToString(Op), Text(Condition2));
}

// --- BooleanComparison ---

CL_TYPE(BooleanValue::BooleanComparison,
        "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+BooleanComparison", BooleanValue) {
  t.Attr<DescAttribute>("布尔比较", "比较");
  t.Field("Condition1", &BooleanValue::BooleanComparison::Condition1).Attr<DescAttribute>("值1");
  t.Field("Op", &BooleanValue::BooleanComparison::Op).Attr<DescAttribute>("比较符");
  t.Field("Condition2", &BooleanValue::BooleanComparison::Condition2).Attr<DescAttribute>("值2");
}

BooleanValue::BooleanComparison::BooleanComparison()
    : Condition1(New<VALUE>(true)), Condition2(New<VALUE>(true)) {}

bool BooleanValue::BooleanComparison::GetValue(IEditorValueAdapter& adapter,
                                               const EventArguments& args) {
  const bool a = Eval(Condition1, adapter, args, "Condition1");
  const bool b = Eval(Condition2, adapter, args, "Condition2");
  // With true and false under EQUAL, a == b is false and so is the result; with two false
  // conditions it is true.
  return SameUnder(a == b, Op);
}

Str BooleanValue::BooleanComparison::ToString() const {
  return Infix(Text(Condition1), FormulaHelper::ToString(Op), Text(Condition2));
}

// --- StringComparison ---

CL_TYPE(BooleanValue::StringComparison,
        "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+StringComparison", BooleanValue) {
  t.Attr<DescAttribute>("字符串比较", "比较");
  t.Field("String1", &BooleanValue::StringComparison::String1).Attr<DescAttribute>("字符串1");
  t.Field("Op", &BooleanValue::StringComparison::Op).Attr<DescAttribute>("比较符");
  t.Field("String2", &BooleanValue::StringComparison::String2).Attr<DescAttribute>("字符串2");
}

BooleanValue::StringComparison::StringComparison()
    : String1(New<StringValue::VALUE>(Str(""))), String2(New<StringValue::VALUE>(Str(""))) {}

bool BooleanValue::StringComparison::GetValue(IEditorValueAdapter& adapter,
                                              const EventArguments& args) {
  const Str a = Eval(String1, adapter, args, "String1");
  const Str b = Eval(String2, adapter, args, "String2");
  return SameUnder(a == b, Op);  // Str: none equals only none
}

Str BooleanValue::StringComparison::ToString() const {
  return Infix(Text(String1), FormulaHelper::ToString(Op), Text(String2));
}

// --- StringContains, StringStartsWith, StringEndsWith ---

bool BooleanValue::StringContainsRow::Test(std::string_view text, std::string_view part) {
  // For the text "boss_2" and the part "_2", find returns 4, so this gives true; StringStartsWith
  // gives false and StringEndsWith true. All three compare bytes, so "Boss" is not found in that
  // text.
  return text.find(part) != std::string_view::npos;
}

bool BooleanValue::StringStartsWithRow::Test(std::string_view text, std::string_view part) {
  // A part longer than the text gives false; no length check is needed beforehand, and the same
  // goes for ends_with.
  return text.starts_with(part);
}

bool BooleanValue::StringEndsWithRow::Test(std::string_view text, std::string_view part) {
  return text.ends_with(part);
}

template <class Row>
const TypeMeta& BooleanValue::TextPredicate<Row>::StaticType() {
  using K = TextPredicate<Row>;
  return KindType<K, BooleanValue>(Row::kFullName, [](TypeBuilder<K>& t) {
    t.template Attr<DescAttribute>(Row::kDesc, "比较");
    t.Field("String", &K::String).template Attr<DescAttribute>("字符串");
    // The C++ member is Part in every row, but the registered field name comes from the row.
    // GetValue passes the same constant to Eval, so the two names cannot drift apart.
    t.Field(Row::kPartField, &K::Part).template Attr<DescAttribute>(Row::kPartDesc);
  });
}

template <class Row>
BooleanValue::TextPredicate<Row>::TextPredicate()
    : String(New<StringValue::VALUE>(Str(""))), Part(New<StringValue::VALUE>(Str(""))) {}

template <class Row>
bool BooleanValue::TextPredicate<Row>::GetValue(IEditorValueAdapter& adapter,
                                                const EventArguments& args) {
  const Str text = Eval(String, adapter, args, "String");
  const Str part = Eval(Part, adapter, args, Row::kPartField);
  // A string_view has no none state of its own, so none must be sorted out before the views are
  // taken. Both operands have already been evaluated by then.
  if (text.IsNull() || part.IsNull()) return false;
  // The views only borrow the characters, so text and part have to be named locals that outlive
  // the call.
  return Row::Test(text.view(), part.view());
}

template <class Row>
Str BooleanValue::TextPredicate<Row>::ToString() const {
  // With the operand texts A and B, StringContains reads (A).Contains(B).
  return Str("(") + Text(String) + ")" + Row::kMethod + "(" + Text(Part) + ")";
}

// The template bodies above are visible only in this file, so other users of the header link
// against these instantiations. A row without its line here fails at link time as soon as it is
// used.
template class BooleanValue::TextPredicate<BooleanValue::StringContainsRow>;
template class BooleanValue::TextPredicate<BooleanValue::StringStartsWithRow>;
template class BooleanValue::TextPredicate<BooleanValue::StringEndsWithRow>;

// --- RealComparison, IntegerComparison ---

Ref<RealValue> BooleanValue::RealComparisonRow::MakeDefault() {
  return New<RealValue::VALUE>(20.0f);
}

Ref<IntegerValue> BooleanValue::IntegerComparisonRow::MakeDefault() {
  return New<IntegerValue::VALUE>(10);
}

// Row::Operand sets the type of Value1 and Value2, so these same field lines register real
// operands for one row and integer operands for the other.
template <class Row>
const TypeMeta& BooleanValue::NumericComparison<Row>::StaticType() {
  using K = NumericComparison<Row>;
  return KindType<K, BooleanValue>(Row::kFullName, [](TypeBuilder<K>& t) {
    t.template Attr<DescAttribute>(Row::kDesc, "比较");
    t.Field("Value1", &K::Value1).template Attr<DescAttribute>("值1");
    t.Field("Op", &K::Op).template Attr<DescAttribute>("比较符");
    t.Field("Value2", &K::Value2).template Attr<DescAttribute>("值2");
  });
}

// MakeDefault runs once per operand, giving each its own object. Sharing one would make an edit of
// Value1 change Value2 as well.
template <class Row>
BooleanValue::NumericComparison<Row>::NumericComparison()
    : Value1(Row::MakeDefault()), Value2(Row::MakeDefault()) {}

template <class Row>
bool BooleanValue::NumericComparison<Row>::GetValue(IEditorValueAdapter& adapter,
                                                    const EventArguments& args) {
  // auto keeps the operand's own number type. Forcing integers into float here would make 16777217
  // equal to 16777216, since float cannot hold the first.
  const auto a = Eval(Value1, adapter, args, "Value1");
  const auto b = Eval(Value2, adapter, args, "Value2");
  return FormulaHelper::Compare(a, Op, b);
}

template <class Row>
Str BooleanValue::NumericComparison<Row>::ToString() const {
  return Infix(Text(Value1), FormulaHelper::ToString(Op), Text(Value2));
}

template class BooleanValue::NumericComparison<BooleanValue::RealComparisonRow>;
template class BooleanValue::NumericComparison<BooleanValue::IntegerComparisonRow>;

// --- UnitComparison, ItemComparison, FlagComparison ---

Ref<UnitValue> BooleanValue::UnitComparisonRow::MakeDefault() {
  return New<UnitValue::NA>();
}

Ref<ItemValue> BooleanValue::ItemComparisonRow::MakeDefault() {
  return New<ItemValue::NA>();
}

Ref<FlagValue> BooleanValue::FlagComparisonRow::MakeDefault() {
  return New<FlagValue::NA>();
}

template <class Row>
const TypeMeta& BooleanValue::ObjectComparison<Row>::StaticType() {
  using K = ObjectComparison<Row>;
  return KindType<K, BooleanValue>(Row::kFullName, [](TypeBuilder<K>& t) {
    t.template Attr<DescAttribute>(Row::kDesc, "比较");
    t.Field("Value1", &K::Value1).template Attr<DescAttribute>(Row::kDesc1);
    t.Field("Op", &K::Op).template Attr<DescAttribute>("比较符");
    t.Field("Value2", &K::Value2).template Attr<DescAttribute>(Row::kDesc2);
  });
}

template <class Row>
BooleanValue::ObjectComparison<Row>::ObjectComparison()
    : Value1(Row::MakeDefault()), Value2(Row::MakeDefault()) {}

template <class Row>
bool BooleanValue::ObjectComparison<Row>::GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) {
  const auto a = Eval(Value1, adapter, args, "Value1");
  const auto b = Eval(Value2, adapter, args, "Value2");
  // This compares which object it is, not what it contains: two separate items of the same
  // template are not equal.
  return SameUnder(a == b, Op);
}

template <class Row>
Str BooleanValue::ObjectComparison<Row>::ToString() const {
  return Infix(Text(Value1), FormulaHelper::ToString(Op), Text(Value2));
}

template class BooleanValue::ObjectComparison<BooleanValue::UnitComparisonRow>;
template class BooleanValue::ObjectComparison<BooleanValue::ItemComparisonRow>;
template class BooleanValue::ObjectComparison<BooleanValue::FlagComparisonRow>;

// A kind joins the registry through this list; describing it with CL_TYPE or KindType does not add
// it here. The template kinds appear under their header aliases, so a new row needs an alias as
// well as an entry.
void RegisterBooleanKinds(CommonLang::CodeModule& module) {
  module.Add<
      BooleanValue, BooleanValue::VALUE, BooleanValue::RandomPercent, BooleanValue::BooleanOperator,
      BooleanValue::BooleanComparison, BooleanValue::StringComparison, BooleanValue::StringContains,
      BooleanValue::StringStartsWith, BooleanValue::StringEndsWith, BooleanValue::RealComparison,
      BooleanValue::IntegerComparison, BooleanValue::UnitComparison, BooleanValue::ItemComparison,
      BooleanValue::FlagComparison, BooleanValue::FlagEnabled, BooleanValue::FlagIsSpawnOver,
      BooleanValue::FlagIsSpawnNoneAlive, BooleanValue::ZoneBooleanAttribute,
      BooleanValue::UnitBooleanAttribute, BooleanValue::UnitIsAlived, BooleanValue::UnitIsDead,
      BooleanValue::UnitExist, BooleanValue::UnitHasInventoryItem, BooleanValue::PlayerIsGuard,
      BooleanValue::CurrentEventTriggerIsActive, BooleanValue::SpecifyEventTriggerIsActive>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
