#pragma once

// IntegerValue: the value family of event-script expressions that yield
// an int32_t. Its kinds are nested in it: literals, arithmetic, random
// draws, conversions, the loop index, zone counters and attributes, unit
// attributes and statistics, and counts of units inside a region.
//
// Every kind yields 0 when the unit (or region) it reads is missing, and
// then evaluates nothing further; only UnitInventoryItemCount evaluates
// both its operands first. Force numbers are evaluated as integers and
// narrowed to a force (the value modulo 256).

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "base/math/formula.h"
#include "zone/data/unit_info.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// Operands of other families are made in the kinds' constructors, so this
// header needs only their names.
class StringValue;
class RealValue;
class BooleanValue;
class UnitValue;
class FlagValue;
class ItemTemplateValue;

// A unit read that differs from its siblings only by its row: the stored
// name, the editor texts, the display pattern ({0}: the unit) and the
// reading itself.
template <class Row>
class UnitIntProperty;

namespace integer_rows {
struct UnitTemplateID;
struct UnitHP;
struct UnitMaxHP;
struct UnitLevel;
struct UnitForce;
struct UnitDeadCount;
struct UnitKillPlayerCount;
}  // namespace integer_rows

class IntegerValue : public AbstractValue<int32_t> {
  CL_REFLECT(IntegerValue)

  class VALUE;
  class IntegerOP;
  class MinFunction;
  class MaxFunction;
  class RandomInt;
  class ConvertFromReal;
  class ParseFromString;
  class PickingIteratorInt32;
  class TotalTimeSEC;
  class TotalForceDeadCount;
  class ZoneTotalUnitCount;
  class ZoneTotalForceUnitCount;
  class ZoneIntegerAttribute;
  class UnitIntegerAttribute;
  using UnitTemplateID = UnitIntProperty<integer_rows::UnitTemplateID>;
  using UnitHP = UnitIntProperty<integer_rows::UnitHP>;
  using UnitMaxHP = UnitIntProperty<integer_rows::UnitMaxHP>;
  using UnitLevel = UnitIntProperty<integer_rows::UnitLevel>;
  using UnitForce = UnitIntProperty<integer_rows::UnitForce>;
  using UnitDeadCount = UnitIntProperty<integer_rows::UnitDeadCount>;
  class UnitKillUnitCount;
  using UnitKillPlayerCount = UnitIntProperty<integer_rows::UnitKillPlayerCount>;
  class UnitInventoryItemCount;
  class RegionUnitCount;
  class RegionForceUnitCount;
  class RegionForceTypeUnitCount;
  class RegionExpectUnitCount;

 protected:
  IntegerValue() = default;
};

class IntegerValue::VALUE : public IntegerValue {
  CL_REFLECT(VALUE)
  VALUE() = default;

  explicit VALUE(int32_t value) : Value(value) {}

  int32_t Value = 10;

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::IntegerOP : public IntegerValue {
  CL_REFLECT(IntegerOP)
  IntegerOP() = default;

  CommonLang::Ref<IntegerValue> Value1 = CommonLang::New<IntegerValue::VALUE>(10);
  CommonLang::Formula::NumericOP OP = CommonLang::Formula::NumericOP::ADD;
  CommonLang::Ref<IntegerValue> Value2 = CommonLang::New<IntegerValue::VALUE>(10);

  // Wraps around on overflow; DIV by 0 gives 0, MOD by 0 the dividend.
  // Throws CommonLang::Exception for an operator outside NumericOP.
  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::MinFunction : public IntegerValue {
  CL_REFLECT(MinFunction)
  MinFunction() = default;

  CommonLang::Ref<IntegerValue> Value1 = CommonLang::New<IntegerValue::VALUE>(10);
  CommonLang::Ref<IntegerValue> Value2 = CommonLang::New<IntegerValue::VALUE>(10);

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::MaxFunction : public IntegerValue {
  CL_REFLECT(MaxFunction)
  MaxFunction() = default;

  CommonLang::Ref<IntegerValue> Value1 = CommonLang::New<IntegerValue::VALUE>(10);
  CommonLang::Ref<IntegerValue> Value2 = CommonLang::New<IntegerValue::VALUE>(10);

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::RandomInt : public IntegerValue {
  CL_REFLECT(RandomInt)
  RandomInt() = default;

  CommonLang::Ref<IntegerValue> Min = CommonLang::New<IntegerValue::VALUE>(0);
  // Exclusive.
  CommonLang::Ref<IntegerValue> Max = CommonLang::New<IntegerValue::VALUE>(10);

  // Evaluates Max, then Min, then takes one draw Next(Min, Max) from the
  // zone's random source (which throws when Max < Min).
  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::ConvertFromReal : public IntegerValue {
  CL_REFLECT(ConvertFromReal)
  ConvertFromReal();

  CommonLang::Ref<RealValue> Value;

  // Truncates toward zero; NaN gives 0, +inf and values below the s32
  // range give -2147483648, finite values above it 2147483647.
  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::ParseFromString : public IntegerValue {
  CL_REFLECT(ParseFromString)
  ParseFromString();

  CommonLang::Ref<StringValue> Value;

  // ReadDecimal of the text.
  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::PickingIteratorInt32 : public IntegerValue {
  CL_REFLECT(PickingIteratorInt32)
  PickingIteratorInt32() = default;

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::TotalTimeSEC : public IntegerValue {
  CL_REFLECT(TotalTimeSEC)
  TotalTimeSEC() = default;

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::TotalForceDeadCount : public IntegerValue {
  CL_REFLECT(TotalForceDeadCount)
  TotalForceDeadCount() = default;

  CommonLang::Ref<IntegerValue> SelectForce = CommonLang::New<IntegerValue::VALUE>(0);

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::ZoneTotalUnitCount : public IntegerValue {
  CL_REFLECT(ZoneTotalUnitCount)
  ZoneTotalUnitCount() = default;

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::ZoneTotalForceUnitCount : public IntegerValue {
  CL_REFLECT(ZoneTotalForceUnitCount)
  ZoneTotalForceUnitCount() = default;

  CommonLang::Ref<IntegerValue> SelectForce = CommonLang::New<IntegerValue::VALUE>(0);

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::ZoneIntegerAttribute : public IntegerValue {
  CL_REFLECT(ZoneIntegerAttribute)
  ZoneIntegerAttribute() = default;

  CommonLang::Str Key;

  // The attribute when it is a text that ReadDecimal reads; 0 otherwise.
  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::UnitIntegerAttribute : public IntegerValue {
  CL_REFLECT(UnitIntegerAttribute)
  UnitIntegerAttribute();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Str Key;

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

template <class Row>
class UnitIntProperty : public IntegerValue {
  CL_REFLECT(UnitIntProperty)
  UnitIntProperty();

  CommonLang::Ref<UnitValue> Unit;

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::UnitKillUnitCount : public IntegerValue {
  CL_REFLECT(UnitKillUnitCount)
  UnitKillUnitCount();

  UnitInfo::UnitType KillType = UnitInfo::UnitType::TYPE_MONSTER;
  CommonLang::Ref<UnitValue> Unit;

  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::UnitInventoryItemCount : public IntegerValue {
  CL_REFLECT(UnitInventoryItemCount)
  UnitInventoryItemCount();

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<ItemTemplateValue> Item;

  // Evaluates Unit, then Item; 0 when either is missing.
  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::RegionUnitCount : public IntegerValue {
  CL_REFLECT(RegionUnitCount)
  RegionUnitCount();

  CommonLang::Ref<FlagValue> Region;

  // 0 when Region yields nothing or a flag that is not a region.
  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::RegionForceUnitCount : public IntegerValue {
  CL_REFLECT(RegionForceUnitCount)
  RegionForceUnitCount();

  CommonLang::Ref<FlagValue> Region;
  CommonLang::Ref<IntegerValue> Force = CommonLang::New<IntegerValue::VALUE>(0);

  // Force is evaluated only when Region yields a region.
  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::RegionForceTypeUnitCount : public IntegerValue {
  CL_REFLECT(RegionForceTypeUnitCount)
  RegionForceTypeUnitCount();

  CommonLang::Ref<FlagValue> Region;
  CommonLang::Ref<IntegerValue> Force = CommonLang::New<IntegerValue::VALUE>(0);
  UnitInfo::UnitType ObjType = UnitInfo::UnitType::TYPE_PLAYER;

  // Counts the units of template type ObjType and that force.
  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class IntegerValue::RegionExpectUnitCount : public IntegerValue {
  CL_REFLECT(RegionExpectUnitCount)
  RegionExpectUnitCount();

  CommonLang::Ref<FlagValue> Region;
  CommonLang::Ref<BooleanValue> Condition;

  // The units inside the region, in the zone's order, for which Condition
  // holds with the unit as the iterating unit of a copy of `args` (the
  // caller's arguments are left as they are). 0 when the adapter is not a
  // running script, and then nothing is evaluated.
  int32_t GetValue(IEditorValueAdapter& adapter, const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Text read as a decimal s32: optional white space around it, an optional
// sign, digits; 0 for a null or empty text, any other character, or a
// number outside the s32 range.
int32_t ReadDecimal(const CommonLang::Str& text);

// Enters the family and its kinds into the type registry.
void RegisterIntegerKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
