#pragma once

// BooleanValue: the value family of event-script expressions that yield
// a bool. Its kinds are nested in it.
//
// Every kind evaluates each of its operands exactly once, in field order,
// before it forms its result: there is no short cut, so an AND whose left
// side is false still evaluates (and draws for) its right side. An
// operator value outside its enumeration throws "<enum>未识别的操作数: "
// with the value's number, after the operands were evaluated.
//
// Kinds of one shape are class templates filled from a row (the stored
// name, the editor texts and the test); the aliases below name them.

#include <cstdint>
#include <string_view>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "base/math/formula.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::Instance {
class InstanceUnit;
class ZoneRegion;
}  // namespace CommonAI::Zone::Instance

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class StringValue;
class IntegerValue;
class RealValue;
class UnitValue;
class ItemValue;
class FlagValue;
class ItemTemplateValue;

class BooleanValue : public AbstractValue<bool> {
  CL_REFLECT(BooleanValue)

  class VALUE;
  class RandomPercent;
  class BooleanOperator;
  class BooleanComparison;
  class StringComparison;

  template <class Row>
  class TextPredicate;
  struct StringContainsRow;
  struct StringStartsWithRow;
  struct StringEndsWithRow;
  using StringContains = TextPredicate<StringContainsRow>;
  using StringStartsWith = TextPredicate<StringStartsWithRow>;
  using StringEndsWith = TextPredicate<StringEndsWithRow>;

  template <class Row>
  class NumericComparison;
  struct RealComparisonRow;
  struct IntegerComparisonRow;
  using RealComparison = NumericComparison<RealComparisonRow>;
  using IntegerComparison = NumericComparison<IntegerComparisonRow>;

  template <class Row>
  class ObjectComparison;
  struct UnitComparisonRow;
  struct ItemComparisonRow;
  struct FlagComparisonRow;
  using UnitComparison = ObjectComparison<UnitComparisonRow>;
  using ItemComparison = ObjectComparison<ItemComparisonRow>;
  using FlagComparison = ObjectComparison<FlagComparisonRow>;

  class FlagEnabled;

  template <class Row>
  class RegionPredicate;
  struct FlagIsSpawnOverRow;
  struct FlagIsSpawnNoneAliveRow;
  using FlagIsSpawnOver = RegionPredicate<FlagIsSpawnOverRow>;
  using FlagIsSpawnNoneAlive = RegionPredicate<FlagIsSpawnNoneAliveRow>;

  class ZoneBooleanAttribute;
  class UnitBooleanAttribute;

  template <class Row>
  class UnitPredicate;
  struct UnitIsAlivedRow;
  struct UnitIsDeadRow;
  struct UnitExistRow;
  struct PlayerIsGuardRow;
  using UnitIsAlived = UnitPredicate<UnitIsAlivedRow>;
  using UnitIsDead = UnitPredicate<UnitIsDeadRow>;
  using UnitExist = UnitPredicate<UnitExistRow>;
  using PlayerIsGuard = UnitPredicate<PlayerIsGuardRow>;

  class UnitHasInventoryItem;
  class CurrentEventTriggerIsActive;
  class SpecifyEventTriggerIsActive;

 protected:
  BooleanValue() = default;
};

class BooleanValue::VALUE : public BooleanValue {
  CL_REFLECT(VALUE)
  VALUE() = default;

  explicit VALUE(bool value) : Value(value) {}

  bool Value = true;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// True with a chance of Percent in 100. Draws one NextDouble from the
// zone's random source, and only for a percent above 0 (not for NaN).
class BooleanValue::RandomPercent : public BooleanValue {
  CL_REFLECT(RandomPercent)
  RandomPercent();

  CommonLang::Ref<RealValue> Percent;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class BooleanValue::BooleanOperator : public BooleanValue {
  CL_REFLECT(BooleanOperator)
  BooleanOperator();

  CommonLang::Ref<BooleanValue> Condition1;
  CommonLang::Formula::BooleanOP Op = CommonLang::Formula::BooleanOP::EQUAL;
  CommonLang::Ref<BooleanValue> Condition2;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class BooleanValue::BooleanComparison : public BooleanValue {
  CL_REFLECT(BooleanComparison)
  BooleanComparison();

  CommonLang::Ref<BooleanValue> Condition1;
  CommonLang::Formula::ObjectComparisonOP Op = CommonLang::Formula::ObjectComparisonOP::EQUAL;
  CommonLang::Ref<BooleanValue> Condition2;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Exact, case-sensitive equality; a none text equals only a none text.
class BooleanValue::StringComparison : public BooleanValue {
  CL_REFLECT(StringComparison)
  StringComparison();

  CommonLang::Ref<StringValue> String1;
  CommonLang::Formula::ObjectComparisonOP Op = CommonLang::Formula::ObjectComparisonOP::EQUAL;
  CommonLang::Ref<StringValue> String2;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// A test of String against a second text (Part, stored under the row's
// field name: SubString, Prefix or Suffix), by exact runs of characters.
// An empty Part matches every text; a none text on either side gives
// false.
template <class Row>
class BooleanValue::TextPredicate : public BooleanValue {
  CL_REFLECT(TextPredicate)
  TextPredicate();

  CommonLang::Ref<StringValue> String;
  CommonLang::Ref<StringValue> Part;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

struct BooleanValue::StringContainsRow {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+StringContains";
  static constexpr const char* kDesc = "字符串是否包含";
  static constexpr const char* kPartField = "SubString";
  static constexpr const char* kPartDesc = "子字符串";
  static constexpr const char* kMethod = ".Contains";
  static bool Test(std::string_view text, std::string_view part);
};

struct BooleanValue::StringStartsWithRow {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+StringStartsWith";
  static constexpr const char* kDesc = "字符串前缀比较";
  static constexpr const char* kPartField = "Prefix";
  static constexpr const char* kPartDesc = "前缀";
  static constexpr const char* kMethod = ".StartsWith";
  static bool Test(std::string_view text, std::string_view part);
};

struct BooleanValue::StringEndsWithRow {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+StringEndsWith";
  static constexpr const char* kDesc = "字符串后缀比较";
  static constexpr const char* kPartField = "Suffix";
  static constexpr const char* kPartDesc = "后缀";
  static constexpr const char* kMethod = ".EndsWith";
  static bool Test(std::string_view text, std::string_view part);
};

// Value1 Op Value2 with no tolerance. Reals are totally ordered: NaN
// equals NaN and is below every number, -0 equals +0.
template <class Row>
class BooleanValue::NumericComparison : public BooleanValue {
  CL_REFLECT(NumericComparison)
  NumericComparison();

  CommonLang::Ref<typename Row::Operand> Value1;
  CommonLang::Formula::NumericComparisonOP Op = CommonLang::Formula::NumericComparisonOP::EQUAL;
  CommonLang::Ref<typename Row::Operand> Value2;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

struct BooleanValue::RealComparisonRow {
  using Operand = RealValue;
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+RealComparison";
  static constexpr const char* kDesc = "小数比较";
  static CommonLang::Ref<Operand> MakeDefault();
};

struct BooleanValue::IntegerComparisonRow {
  using Operand = IntegerValue;
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+IntegerComparison";
  static constexpr const char* kDesc = "整数比较";
  static CommonLang::Ref<Operand> MakeDefault();
};

// Identity of two objects (none equals none).
template <class Row>
class BooleanValue::ObjectComparison : public BooleanValue {
  CL_REFLECT(ObjectComparison)
  ObjectComparison();

  CommonLang::Ref<typename Row::Operand> Value1;
  CommonLang::Formula::ObjectComparisonOP Op = CommonLang::Formula::ObjectComparisonOP::EQUAL;
  CommonLang::Ref<typename Row::Operand> Value2;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

struct BooleanValue::UnitComparisonRow {
  using Operand = UnitValue;
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+UnitComparison";
  static constexpr const char* kDesc = "单位比较";
  static constexpr const char* kDesc1 = "单位1";
  static constexpr const char* kDesc2 = "单位2";
  static CommonLang::Ref<Operand> MakeDefault();
};

struct BooleanValue::ItemComparisonRow {
  using Operand = ItemValue;
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+ItemComparison";
  static constexpr const char* kDesc = "物品比较";
  static constexpr const char* kDesc1 = "物品1";
  static constexpr const char* kDesc2 = "物品2";
  static CommonLang::Ref<Operand> MakeDefault();
};

struct BooleanValue::FlagComparisonRow {
  using Operand = FlagValue;
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+FlagComparison";
  static constexpr const char* kDesc = "Flag比较";
  static constexpr const char* kDesc1 = "Flag1";
  static constexpr const char* kDesc2 = "Flag2";
  static CommonLang::Ref<Operand> MakeDefault();
};

// The flag's Enable; no flag gives false.
class BooleanValue::FlagEnabled : public BooleanValue {
  CL_REFLECT(FlagEnabled)
  FlagEnabled();

  CommonLang::Ref<FlagValue> Flag;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// A spawn test of a region; a flag that is no region, or none, gives false.
template <class Row>
class BooleanValue::RegionPredicate : public BooleanValue {
  CL_REFLECT(RegionPredicate)
  RegionPredicate();

  CommonLang::Ref<FlagValue> Region;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

struct BooleanValue::FlagIsSpawnOverRow {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+FlagIsSpawnOver";
  static constexpr const char* kDesc = "区域刷新点是否刷新完毕";
  static constexpr const char* kAfter = "刷新完毕";
  static bool Test(Instance::ZoneRegion& region);
};

struct BooleanValue::FlagIsSpawnNoneAliveRow {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+FlagIsSpawnNoneAlive";
  static constexpr const char* kDesc = "区域刷新点是否没有存活单位";
  static constexpr const char* kAfter = "没有存活单位";
  static bool Test(Instance::ZoneRegion& region);
};

// True when the zone's attribute under Key is a text that reads "True"
// (letter case and surrounding white space ignored); false otherwise,
// also for a none Key.
class BooleanValue::ZoneBooleanAttribute : public BooleanValue {
  CL_REFLECT(ZoneBooleanAttribute)
  ZoneBooleanAttribute() = default;

  CommonLang::Str Key;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// As ZoneBooleanAttribute on the unit's attributes; no unit gives false.
class BooleanValue::UnitBooleanAttribute : public BooleanValue {
  CL_REFLECT(UnitBooleanAttribute)
  UnitBooleanAttribute();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Str Key;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// A test of one unit (null when Unit gives none).
template <class Row>
class BooleanValue::UnitPredicate : public BooleanValue {
  CL_REFLECT(UnitPredicate)
  UnitPredicate();

  CommonLang::Ref<UnitValue> Unit;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

struct BooleanValue::UnitIsAlivedRow {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+UnitIsAlived";
  static constexpr const char* kDesc = "单位存活";
  static constexpr const char* kCategory = "单位";
  static constexpr const char* kFieldDesc = "单位";
  static constexpr const char* kBefore = "单位(";
  static constexpr const char* kAfter = ")活着";
  static bool Test(const Instance::InstanceUnit* unit);
};

// No unit counts as dead.
struct BooleanValue::UnitIsDeadRow {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+UnitIsDead";
  static constexpr const char* kDesc = "单位死亡";
  static constexpr const char* kCategory = "单位";
  static constexpr const char* kFieldDesc = "单位";
  static constexpr const char* kBefore = "单位(";
  static constexpr const char* kAfter = ")死亡";
  static bool Test(const Instance::InstanceUnit* unit);
};

struct BooleanValue::UnitExistRow {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+UnitExist";
  static constexpr const char* kDesc = "单位存在";
  static constexpr const char* kCategory = "单位";
  static constexpr const char* kFieldDesc = "单位";
  static constexpr const char* kBefore = "单位(";
  static constexpr const char* kAfter = ")存在";
  static bool Test(const Instance::InstanceUnit* unit);
};

// A player-driven unit that fights by itself.
struct BooleanValue::PlayerIsGuardRow {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanValue+PlayerIsGuard";
  static constexpr const char* kDesc = "玩家是否自动战斗";
  static constexpr const char* kCategory = "玩家";
  static constexpr const char* kFieldDesc = "玩家单位";
  static constexpr const char* kBefore = "玩家单位(";
  static constexpr const char* kAfter = ")是否自动战斗";
  static bool Test(const Instance::InstanceUnit* unit);
};

// Whether one of the unit's inventory slots holds an item of the template.
class BooleanValue::UnitHasInventoryItem : public BooleanValue {
  CL_REFLECT(UnitHasInventoryItem)
  UnitHasInventoryItem();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<ItemTemplateValue> Item;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The running script's active flag.
class BooleanValue::CurrentEventTriggerIsActive : public BooleanValue {
  CL_REFLECT(CurrentEventTriggerIsActive)
  CurrentEventTriggerIsActive() = default;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The active flag of the script of the running script's collection named
// EventName; false when there is no such script.
class BooleanValue::SpecifyEventTriggerIsActive : public BooleanValue {
  CL_REFLECT(SpecifyEventTriggerIsActive)
  SpecifyEventTriggerIsActive() = default;

  CommonLang::Str EventName;

  bool GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Made once, with the kinds' other members.
extern template class BooleanValue::TextPredicate<BooleanValue::StringContainsRow>;
extern template class BooleanValue::TextPredicate<BooleanValue::StringStartsWithRow>;
extern template class BooleanValue::TextPredicate<BooleanValue::StringEndsWithRow>;
extern template class BooleanValue::NumericComparison<BooleanValue::RealComparisonRow>;
extern template class BooleanValue::NumericComparison<BooleanValue::IntegerComparisonRow>;
extern template class BooleanValue::ObjectComparison<BooleanValue::UnitComparisonRow>;
extern template class BooleanValue::ObjectComparison<BooleanValue::ItemComparisonRow>;
extern template class BooleanValue::ObjectComparison<BooleanValue::FlagComparisonRow>;
extern template class BooleanValue::RegionPredicate<BooleanValue::FlagIsSpawnOverRow>;
extern template class BooleanValue::RegionPredicate<BooleanValue::FlagIsSpawnNoneAliveRow>;
extern template class BooleanValue::UnitPredicate<BooleanValue::UnitIsAlivedRow>;
extern template class BooleanValue::UnitPredicate<BooleanValue::UnitIsDeadRow>;
extern template class BooleanValue::UnitPredicate<BooleanValue::UnitExistRow>;
extern template class BooleanValue::UnitPredicate<BooleanValue::PlayerIsGuardRow>;

// Enters the family and its kinds into the type registry.
void RegisterBooleanKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
