/*
 * Evaluates event-script expressions that yield a 32-bit integer: literals, arithmetic,
 * conversions, and counts or properties of the zone, its units and its regions. GetValue evaluates
 * child expressions through Eval, asks the resulting object, and falls back to 0 when the zone,
 * unit, item or region is missing, so a 0 may mean either "none" or "nothing to ask". Simple unit
 * properties share the UnitIntProperty template, with one row struct each; kinds with further
 * fields are written out. ToString describes the expression without evaluating it.
 */
#include "zone/triggers/values/integer_value.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "base/binding/desc_attributes.h"
#include "base/binding/type_of.h"
#include "base/ext/text_scan_internal.h"
#include "base/lang/numeric.h"
#include "base/math/random.h"
#include "zone/data/item_template.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_region.h"
#include "zone/triggers/kind_type.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/item_template_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_unit.h"
#include "zone/units/unit_statistic.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::Formula::FormulaHelper;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using Instance::ZoneRegion;

namespace {

// The pattern arrives as a plain pointer, so fmt::runtime is needed to skip fmt's compile-time
// check. A pattern that names an argument not passed, such as {1} here, throws fmt::format_error
// when the text is built.
Str Format(const char* pattern, const Str& a) {
  return Str(fmt::format(fmt::runtime(pattern), a.str()));
}
Str Format(const char* pattern, const Str& a, const Str& b) {
  return Str(fmt::format(fmt::runtime(pattern), a.str(), b.str()));
}

Str Number(int32_t value) {
  return Str(std::to_string(value));
}

// A force number as the zone keys forces: the value modulo 256.
uint8_t ForceOf(int32_t value) {
  // The unsigned cast wraps: 258 becomes 2 and -1 becomes 255.
  return static_cast<uint8_t>(value);
}

Str TypeName(UnitInfo::UnitType type) {
  // A value with no name in the enum's metadata gives a null name; its number is shown instead, so
  // the display text is never left without a type.
  const Str name = CommonLang::TypeOf<UnitInfo::UnitType>().EnumName(static_cast<int64_t>(type));
  return name.IsNull() ? Number(static_cast<int32_t>(type)) : name;
}

// An attribute that holds a decimal text; anything else reads as 0.
int32_t ReadAttribute(const Instance::GameEntity& owner, const Str& key) {
  // A null key gives 0 without asking the owner.
  if (key.IsNull()) return 0;
  const CommonLang::Dyn value = owner.GetAttribute(key);
  // Text "12" reads as 12. A stored value that is not text gives 0, even if it is itself a number,
  // so a script cannot tell it from a stored "0".
  return value.IsText() ? ReadDecimal(value.Text()) : 0;
}

// The region the expression yields; null for nothing or another kind of
// flag.
Ref<ZoneRegion> RegionOf(const Ref<FlagValue>& region, IEditorValueAdapter& adapter,
                         const EventArguments& args) {
  // The cast passes null through, so callers need only one null test for both a missing flag and a
  // flag of another class.
  return std::dynamic_pointer_cast<ZoneRegion>(Eval(region, adapter, args, "Region"));
}

}  // namespace

// Sits outside the unnamed namespace, so other source files can link to it. ReadAttribute and
// ParseFromString both use it, which keeps their reading of text identical.
int32_t ReadDecimal(const Str& text) {
  int32_t value = 0;
  // The parsed value is used only after the parser reports success; null text never reaches the
  // parser. Text "abc" therefore gives 0.
  if (text.IsNull() || !CommonLang::text_scan::TryParseInt32(text.view(), value)) return 0;
  return value;
}

CL_ABSTRACT_TYPE(IntegerValue, "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue", IEditorValue) {
  t.Attr<DescAttribute>("整形");
}

// --- Literal and arithmetic ---

CL_TYPE(IntegerValue::VALUE, "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+VALUE",
        IntegerValue) {
  t.Attr<DescAttribute>("值", "值");
  CL_FIELDS(t, Value);
}

// The leaf of an expression tree: it evaluates nothing further, so adapter and arguments go
// unused.
int32_t IntegerValue::VALUE::GetValue(IEditorValueAdapter&, const EventArguments&) {
  return Value;
}

Str IntegerValue::VALUE::ToString() const {
  return Number(Value);
}

CL_TYPE(IntegerValue::IntegerOP, "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+IntegerOP",
        IntegerValue) {
  t.Attr<DescAttribute>("整形计算", "数学");
  CL_FIELDS(t, Value1, OP, Value2);
}

int32_t IntegerValue::IntegerOP::GetValue(IEditorValueAdapter& adapter,
                                          const EventArguments& args) {
  // Both operands are evaluated, left then right, before the operator is looked at. No operator
  // can skip the second operand, so any random draw or other effect in it takes place regardless
  // of the first value.
  const int32_t a = Eval(Value1, adapter, args, "Value1");
  const int32_t b = Eval(Value2, adapter, args, "Value2");
  return FormulaHelper::Calculate(a, OP, b);
}

Str IntegerValue::IntegerOP::ToString() const {
  // Each operand gets its own parentheses, so nested operations stay unambiguous: an operation
  // used as Value1 appears whole inside the first pair.
  return Str("(") + Text(Value1) + ") " + FormulaHelper::ToString(OP) + " (" + Text(Value2) + ")";
}

CL_TYPE(IntegerValue::MinFunction, "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+MinFunction",
        IntegerValue) {
  t.Attr<DescAttribute>("函数-返回最小值", "数学");
  CL_FIELDS(t, Value1, Value2);
}

int32_t IntegerValue::MinFunction::GetValue(IEditorValueAdapter& adapter,
                                            const EventArguments& args) {
  // Named locals fix the order of evaluation. Written as arguments of std::min, the two Eval calls
  // could run in either order, and operands that draw random numbers would then give results that
  // vary by compiler.
  const int32_t a = Eval(Value1, adapter, args, "Value1");
  const int32_t b = Eval(Value2, adapter, args, "Value2");
  return std::min(a, b);
}

Str IntegerValue::MinFunction::ToString() const {
  return Format("取{0}和{1}最小值", Text(Value1), Text(Value2));
}

CL_TYPE(IntegerValue::MaxFunction, "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+MaxFunction",
        IntegerValue) {
  t.Attr<DescAttribute>("函数-返回最大值", "数学");
  CL_FIELDS(t, Value1, Value2);
}

int32_t IntegerValue::MaxFunction::GetValue(IEditorValueAdapter& adapter,
                                            const EventArguments& args) {
  // Same fixed order as in MinFunction: Value1 is evaluated first, whichever operand turns out
  // larger.
  const int32_t a = Eval(Value1, adapter, args, "Value1");
  const int32_t b = Eval(Value2, adapter, args, "Value2");
  return std::max(a, b);
}

Str IntegerValue::MaxFunction::ToString() const {
  return Format("取{0}和{1}最大值", Text(Value1), Text(Value2));
}

CL_TYPE(IntegerValue::RandomInt, "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+RandomInt",
        IntegerValue) {
  t.Attr<DescAttribute>("随机整形", "数学");
  CL_FIELDS(t, Min, Max);
}

int32_t IntegerValue::RandomInt::GetValue(IEditorValueAdapter& adapter,
                                          const EventArguments& args) {
  // Max before Min: kept for result parity (both may draw).
  const int32_t max = Eval(Max, adapter, args, "Max");
  const int32_t min = Eval(Min, adapter, args, "Min");
  InstanceZone* zone = adapter.ZoneAPI();
  // Tested after both bounds were evaluated, so any effects of their expressions have already
  // happened when the result falls back to 0.
  if (zone == nullptr) return 0;
  // Draws from the zone's own generator. Each evaluation advances it, so adding, removing or
  // reordering calls changes the later draws in that zone.
  return zone->RandomN()->Next(min, max);
}

Str IntegerValue::RandomInt::ToString() const {
  // The text tells the script writer that the upper bound is excluded: bounds 1 and 5 are shown as
  // 1~5, meaning 1 to 4.
  return Format("{0}~{1}(不包括)随机数", Text(Min), Text(Max));
}

// --- Conversions and the loop index ---

CL_TYPE(IntegerValue::ConvertFromReal,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+ConvertFromReal", IntegerValue) {
  t.Attr<DescAttribute>("从小数转换", "转换");
  CL_FIELDS(t, Value);
}

// The default literal 20.0 makes a fresh value evaluate to 20.
IntegerValue::ConvertFromReal::ConvertFromReal() : Value(New<RealValue::VALUE>(20.0f)) {}

int32_t IntegerValue::ConvertFromReal::GetValue(IEditorValueAdapter& adapter,
                                                const EventArguments& args) {
  // Drops the fraction instead of rounding, so 2.9 gives 2.
  return CommonLang::TruncToS32(Eval(Value, adapter, args, "Value"));
}

Str IntegerValue::ConvertFromReal::ToString() const {
  return Format("从{0}转换", Text(Value));
}

CL_TYPE(IntegerValue::ParseFromString,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+ParseFromString", IntegerValue) {
  t.Attr<DescAttribute>("从字符串转换", "转换");
  CL_FIELDS(t, Value);
}

// The default text "1" makes a fresh value evaluate to 1.
IntegerValue::ParseFromString::ParseFromString() : Value(New<StringValue::VALUE>(Str("1"))) {}

int32_t IntegerValue::ParseFromString::GetValue(IEditorValueAdapter& adapter,
                                                const EventArguments& args) {
  // Unparsable or null text becomes 0 in ReadDecimal, so a script sees no error from a bad string.
  return ReadDecimal(Eval(Value, adapter, args, "Value"));
}

Str IntegerValue::ParseFromString::ToString() const {
  return Format("从{0}转换", Text(Value));
}

CL_TYPE(IntegerValue::PickingIteratorInt32,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+PickingIteratorInt32", IntegerValue) {
  t.Attr<DescAttribute>("迭代中的整形", "循环迭代");
}

// The answer comes entirely from the arguments passed in, so it is meaningful only where the
// caller has filled IteratingInt32 for the current step.
int32_t IntegerValue::PickingIteratorInt32::GetValue(IEditorValueAdapter&,
                                                     const EventArguments& args) {
  return args.IteratingInt32;
}

Str IntegerValue::PickingIteratorInt32::ToString() const {
  return Str("迭代中的整形");
}

// --- The zone ---

CL_TYPE(IntegerValue::TotalTimeSEC,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+TotalTimeSEC", IntegerValue) {
  t.Attr<DescAttribute>("游戏运行时间(秒)", "场景");
}

int32_t IntegerValue::TotalTimeSEC::GetValue(IEditorValueAdapter& adapter, const EventArguments&) {
  InstanceZone* zone = adapter.ZoneAPI();
  // Without a zone the time reads as 0, the same as at the start of a run.
  return zone != nullptr ? zone->PassTimeSEC() : 0;
}

Str IntegerValue::TotalTimeSEC::ToString() const {
  return Str("游戏运行时间(秒)");
}

CL_TYPE(IntegerValue::TotalForceDeadCount,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+TotalForceDeadCount", IntegerValue) {
  t.Attr<DescAttribute>("阵营总共死亡数量", "场景");
  CL_FIELDS(t, SelectForce);
}

int32_t IntegerValue::TotalForceDeadCount::GetValue(IEditorValueAdapter& adapter,
                                                    const EventArguments& args) {
  // The force expression is evaluated before the zone is tested, so it runs even when the result
  // falls back to 0. A value of 257 asks for force 1.
  const uint8_t force = ForceOf(Eval(SelectForce, adapter, args, "SelectForce"));
  InstanceZone* zone = adapter.ZoneAPI();
  return zone != nullptr ? zone->GetTotalForceDead(force) : 0;
}

Str IntegerValue::TotalForceDeadCount::ToString() const {
  return Format("{0}阵营总共死亡数量", Text(SelectForce));
}

CL_TYPE(IntegerValue::ZoneTotalUnitCount,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+ZoneTotalUnitCount", IntegerValue) {
  t.Attr<DescAttribute>("场景内所有单位数量", "场景");
}

int32_t IntegerValue::ZoneTotalUnitCount::GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments&) {
  InstanceZone* zone = adapter.ZoneAPI();
  // Takes the zone's own total; no force or unit type narrows it, unlike ZoneTotalForceUnitCount.
  return zone != nullptr ? zone->GetAllUnitsCount() : 0;
}

Str IntegerValue::ZoneTotalUnitCount::ToString() const {
  return Str("场景内所有单位数量");
}

CL_TYPE(IntegerValue::ZoneTotalForceUnitCount,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+ZoneTotalForceUnitCount",
        IntegerValue) {
  t.Attr<DescAttribute>("场景内某阵营单位数量", "场景");
  CL_FIELDS(t, SelectForce);
}

int32_t IntegerValue::ZoneTotalForceUnitCount::GetValue(IEditorValueAdapter& adapter,
                                                        const EventArguments& args) {
  // Goes through ForceOf like the other force kinds, so the same script number selects the same
  // force in each of them.
  const uint8_t force = ForceOf(Eval(SelectForce, adapter, args, "SelectForce"));
  InstanceZone* zone = adapter.ZoneAPI();
  return zone != nullptr ? zone->GetForceUnitsCount(force) : 0;
}

Str IntegerValue::ZoneTotalForceUnitCount::ToString() const {
  return Format("场景内阵营{0}单位数量", Text(SelectForce));
}

CL_TYPE(IntegerValue::ZoneIntegerAttribute,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+ZoneIntegerAttribute", IntegerValue) {
  t.Attr<DescAttribute>("场景用户自定义属性", "场景");
  CL_FIELDS(t, Key);
}

// Key is a plain string and not an expression, so there is nothing to evaluate and the arguments
// go unused.
int32_t IntegerValue::ZoneIntegerAttribute::GetValue(IEditorValueAdapter& adapter,
                                                     const EventArguments&) {
  InstanceZone* zone = adapter.ZoneAPI();
  // Both the zone and a unit can be passed as a GameEntity, which lets this kind and
  // UnitIntegerAttribute follow the same rules for missing keys and non-text values.
  return zone != nullptr ? ReadAttribute(*zone, Key) : 0;
}

Str IntegerValue::ZoneIntegerAttribute::ToString() const {
  return Format("场景键值[{0}]", Key);
}

// --- Units ---

CL_TYPE(IntegerValue::UnitIntegerAttribute,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+UnitIntegerAttribute", IntegerValue) {
  t.Attr<DescAttribute>("单位用户自定义属性", "单位 - 属性");
  CL_FIELDS(t, Unit, Key);
}

IntegerValue::UnitIntegerAttribute::UnitIntegerAttribute() : Unit(New<UnitValue::Trigging>()) {}

int32_t IntegerValue::UnitIntegerAttribute::GetValue(IEditorValueAdapter& adapter,
                                                     const EventArguments& args) {
  const Ref<InstanceUnit> unit = Eval(Unit, adapter, args, "Unit");
  // The unit is tested here because ReadAttribute takes a reference and cannot receive null.
  return unit != nullptr ? ReadAttribute(*unit, Key) : 0;
}

Str IntegerValue::UnitIntegerAttribute::ToString() const {
  return Format("单位({0})键值[{1}]", Text(Unit), Key);
}

namespace integer_rows {

// Stringizes the kind, so UnitHP gives a name ending in "IntegerValue+UnitHP". The name passed
// must match the row, since it becomes the name the type is registered under.
#define INTEGER_KIND_NAME(Kind) "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+" #Kind

// The pattern for the rows below: four constants for registration and display, plus Read, which
// UnitIntProperty calls with a unit already known to exist. kDisplay takes exactly one argument,
// {0}, the text of the unit expression.
struct UnitTemplateID {
  static constexpr const char* kFullName = INTEGER_KIND_NAME(UnitTemplateID);
  static constexpr const char* kDesc = "单位模板ID";
  static constexpr const char* kCategory = "单位 - 属性";
  static constexpr const char* kDisplay = "单位({0})模板ID";
  static int32_t Read(const InstanceUnit& u) { return u.Info()->TemplateID(); }
};

struct UnitHP {
  static constexpr const char* kFullName = INTEGER_KIND_NAME(UnitHP);
  static constexpr const char* kDesc = "单位血量";
  static constexpr const char* kCategory = "单位 - 属性";
  static constexpr const char* kDisplay = "单位({0}).HP";
  // The explicit cast brings the hit points to the 32-bit result type; UnitMaxHP does the same, so
  // the two can be compared in a script.
  static int32_t Read(const InstanceUnit& u) { return static_cast<int32_t>(u.CurrentHP()); }
};

struct UnitMaxHP {
  static constexpr const char* kFullName = INTEGER_KIND_NAME(UnitMaxHP);
  static constexpr const char* kDesc = "单位最大血量";
  static constexpr const char* kCategory = "单位 - 属性";
  static constexpr const char* kDisplay = "单位({0}).MaxHP";
  static int32_t Read(const InstanceUnit& u) { return static_cast<int32_t>(u.MaxHP()); }
};

struct UnitLevel {
  static constexpr const char* kFullName = INTEGER_KIND_NAME(UnitLevel);
  static constexpr const char* kDesc = "单位等级";
  static constexpr const char* kCategory = "单位 - 属性";
  static constexpr const char* kDisplay = "单位({0}).Level";
  static int32_t Read(const InstanceUnit& u) { return u.Level(); }
};

struct UnitForce {
  static constexpr const char* kFullName = INTEGER_KIND_NAME(UnitForce);
  static constexpr const char* kDesc = "单位阵营";
  static constexpr const char* kCategory = "单位 - 属性";
  static constexpr const char* kDisplay = "单位({0}).阵营";
  // Returns the unit's force as it stands, without ForceOf: that conversion is for numbers coming
  // from a script, not for values read from a unit.
  static int32_t Read(const InstanceUnit& u) { return u.Force(); }
};

struct UnitDeadCount {
  static constexpr const char* kFullName = INTEGER_KIND_NAME(UnitDeadCount);
  static constexpr const char* kDesc = "单位-死亡次数";
  static constexpr const char* kCategory = "单位 - 统计";
  static constexpr const char* kDisplay = "({0})死亡次数";
  static int32_t Read(const InstanceUnit& u) {
    // A unit may have no statistics object; it then counts as having no deaths instead of being
    // dereferenced through null.
    return u.Statistic() != nullptr ? u.Statistic()->DeadCount() : 0;
  }
};

struct UnitKillPlayerCount {
  static constexpr const char* kFullName = INTEGER_KIND_NAME(UnitKillPlayerCount);
  static constexpr const char* kDesc = "单位-总共杀死玩家数量";
  static constexpr const char* kCategory = "单位 - 统计";
  static constexpr const char* kDisplay = "{0}总共杀死玩家数量";
  static int32_t Read(const InstanceUnit& u) {
    // Same guard as in UnitDeadCount, so a unit without statistics reports 0 kills.
    return u.Statistic() != nullptr ? u.Statistic()->KillPlayerCount() : 0;
  }
};

#undef INTEGER_KIND_NAME

}  // namespace integer_rows

template <class Row>
const CommonLang::TypeMeta& UnitIntProperty<Row>::StaticType() {
  // The name and texts come from Row, while the field is registered as "Unit" for each row, so the
  // property kinds all have the same shape.
  return KindType<UnitIntProperty<Row>, IntegerValue>(
      Row::kFullName, [](CommonLang::TypeBuilder<UnitIntProperty<Row>>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, Row::kCategory);
        t.Field("Unit", &UnitIntProperty::Unit);
      });
}

// A fresh property value refers to the triggering unit until another expression is chosen.
template <class Row>
UnitIntProperty<Row>::UnitIntProperty() : Unit(New<UnitValue::Trigging>()) {}

template <class Row>
int32_t UnitIntProperty<Row>::GetValue(IEditorValueAdapter& adapter, const EventArguments& args) {
  const Ref<InstanceUnit> unit = Eval(Unit, adapter, args, "Unit");
  // The one null test for all rows. Read takes a reference, so a row may use the unit directly but
  // must still check what it obtains from it, as the statistics rows do.
  return unit != nullptr ? Row::Read(*unit) : 0;
}

template <class Row>
Str UnitIntProperty<Row>::ToString() const {
  // A unit text of X with the UnitLevel row gives "单位(X).Level".
  return Format(Row::kDisplay, Text(Unit));
}

// Template members are defined in this source file, so each row must be instantiated here for its
// alias to link elsewhere. Adding a row also means adding it to RegisterIntegerKinds.
template class UnitIntProperty<integer_rows::UnitTemplateID>;
template class UnitIntProperty<integer_rows::UnitHP>;
template class UnitIntProperty<integer_rows::UnitMaxHP>;
template class UnitIntProperty<integer_rows::UnitLevel>;
template class UnitIntProperty<integer_rows::UnitForce>;
template class UnitIntProperty<integer_rows::UnitDeadCount>;
template class UnitIntProperty<integer_rows::UnitKillPlayerCount>;

// Written out instead of being a row because it carries a second field, KillType, and a row's Read
// receives only the unit.
CL_TYPE(IntegerValue::UnitKillUnitCount,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+UnitKillUnitCount", IntegerValue) {
  t.Attr<DescAttribute>("单位-总共杀死怪物数量", "单位 - 统计");
  CL_FIELDS(t, KillType, Unit);
}

IntegerValue::UnitKillUnitCount::UnitKillUnitCount() : Unit(New<UnitValue::Trigging>()) {}

int32_t IntegerValue::UnitKillUnitCount::GetValue(IEditorValueAdapter& adapter,
                                                  const EventArguments& args) {
  const Ref<InstanceUnit> unit = Eval(Unit, adapter, args, "Unit");
  // The order matters: the unit must be known to exist before its statistics are asked for, and
  // both cases end in 0.
  if (unit == nullptr || unit->Statistic() == nullptr) return 0;
  return unit->Statistic()->GetKillUnitCount(KillType);
}

Str IntegerValue::UnitKillUnitCount::ToString() const {
  return Format("({0})总共杀死怪物数量", Text(Unit));
}

CL_TYPE(IntegerValue::UnitInventoryItemCount,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+UnitInventoryItemCount", IntegerValue) {
  t.Attr<DescAttribute>("单位拥有道具数量", "单位 - 属性");
  CL_FIELDS(t, Unit, Item);
}

// Unit defaults to the triggering unit and Item to a template expression, so both children exist
// before the editor fills them in.
IntegerValue::UnitInventoryItemCount::UnitInventoryItemCount()
    : Unit(New<UnitValue::Trigging>()), Item(New<ItemTemplateValue::Template>()) {}

int32_t IntegerValue::UnitInventoryItemCount::GetValue(IEditorValueAdapter& adapter,
                                                       const EventArguments& args) {
  const Ref<InstanceUnit> unit = Eval(Unit, adapter, args, "Unit");
  const Ref<ItemTemplate> item = Eval(Item, adapter, args, "Item");
  // Both children have been evaluated by now, so the item expression runs even when there is no
  // unit. Either one missing gives 0.
  if (unit == nullptr || item == nullptr) return 0;
  // The inventory is searched by template ID, so the item expression only has to name a kind of
  // item, not a particular one being carried.
  return unit->GetItemCountInInventory(item->TemplateID());
}

Str IntegerValue::UnitInventoryItemCount::ToString() const {
  return Format("单位({0})拥有道具{1}数量", Text(Unit), Text(Item));
}

// --- Regions ---

CL_TYPE(IntegerValue::RegionUnitCount,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+RegionUnitCount", IntegerValue) {
  t.Attr<DescAttribute>("区域内单位数量", "区域");
  CL_FIELDS(t, Region);
}

// Starts as an editor lookup, so the script writer only has to supply the region's name.
IntegerValue::RegionUnitCount::RegionUnitCount() : Region(New<FlagValue::EditorRegion>()) {}

int32_t IntegerValue::RegionUnitCount::GetValue(IEditorValueAdapter& adapter,
                                                const EventArguments& args) {
  const Ref<ZoneRegion> region = RegionOf(Region, adapter, args);
  // No predicate is passed, so neither force nor type narrows the count. An empty region and a
  // missing one both give 0.
  return region != nullptr ? region->getObjectsCountInRegion<InstanceUnit>() : 0;
}

Str IntegerValue::RegionUnitCount::ToString() const {
  return Format("区域({0})内单位数量", Text(Region));
}

CL_TYPE(IntegerValue::RegionForceUnitCount,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+RegionForceUnitCount", IntegerValue) {
  t.Attr<DescAttribute>("区域内指定阵营单位数量", "区域");
  CL_FIELDS(t, Region, Force);
}

IntegerValue::RegionForceUnitCount::RegionForceUnitCount()
    : Region(New<FlagValue::EditorRegion>()) {}

int32_t IntegerValue::RegionForceUnitCount::GetValue(IEditorValueAdapter& adapter,
                                                     const EventArguments& args) {
  const Ref<ZoneRegion> region = RegionOf(Region, adapter, args);
  if (region == nullptr) return 0;
  // Evaluated only once a region is known, unlike in the zone-wide force kinds: without a region
  // the Force expression does not run at all. It is also evaluated once, ahead of the count, so a
  // random force stays the same for all units tested.
  const uint8_t force = ForceOf(Eval(Force, adapter, args, "Force"));
  // The predicate captures the converted byte by value. A script force of 257 was already reduced
  // to 1, so it matches units of force 1.
  return region->getObjectsCountInRegion<InstanceUnit>(
      [force](InstanceUnit& u) { return u.Force() == force; });
}

Str IntegerValue::RegionForceUnitCount::ToString() const {
  return Format("区域({0})内阵营{1}的单位数量", Text(Region), Text(Force));
}

CL_TYPE(IntegerValue::RegionForceTypeUnitCount,
        "CommonAI.Zone.ZoneEditor.EventTrigger.IntegerValue+RegionForceTypeUnitCount",
        IntegerValue) {
  t.Attr<DescAttribute>("区域内指定阵营和类型单位数量", "区域");
  CL_FIELDS(t, Region, Force, ObjType);
}

IntegerValue::RegionForceTypeUnitCount::RegionForceTypeUnitCount()
    : Region(New<FlagValue::EditorRegion>()) {}

int32_t IntegerValue::RegionForceTypeUnitCount::GetValue(IEditorValueAdapter& adapter,
                                                         const EventArguments& args) {
  const Ref<ZoneRegion> region = RegionOf(Region, adapter, args);
  if (region == nullptr) return 0;
  const uint8_t force = ForceOf(Eval(Force, adapter, args, "Force"));
  // Copied to a local so that the predicate captures the value itself and not this object.
  const UnitInfo::UnitType type = ObjType;
  return region->getObjectsCountInRegion<InstanceUnit>(
      [force, type](InstanceUnit& u) { return u.Info()->UType == type && u.Force() == force; });
}

Str IntegerValue::RegionForceTypeUnitCount::ToString() const {
  // Calls fmt directly because the Format helpers take at most two texts and this pattern needs
  // three. The type is shown by its enum name, or by its number if it has none.
  return Str(fmt::format("区域({0})内阵营{1}的类型为{2}单位数量", Text(Region).str(),
                         Text(Force).str(), TypeName(ObjType).str()));
}

// Enters the family and its kinds in one call. RegionExpectUnitCount is listed here although its
// members are defined in integer_region_expect.cpp, so both source files must be linked together.
// The unit properties appear under their aliases in IntegerValue.
void RegisterIntegerKinds(CommonLang::CodeModule& module) {
  module.Add<IntegerValue, IntegerValue::VALUE, IntegerValue::IntegerOP, IntegerValue::MinFunction,
             IntegerValue::MaxFunction, IntegerValue::RandomInt, IntegerValue::ConvertFromReal,
             IntegerValue::ParseFromString, IntegerValue::PickingIteratorInt32,
             IntegerValue::TotalTimeSEC, IntegerValue::TotalForceDeadCount,
             IntegerValue::ZoneTotalUnitCount, IntegerValue::ZoneTotalForceUnitCount,
             IntegerValue::ZoneIntegerAttribute, IntegerValue::UnitIntegerAttribute,
             IntegerValue::UnitTemplateID, IntegerValue::UnitHP, IntegerValue::UnitMaxHP,
             IntegerValue::UnitLevel, IntegerValue::UnitForce, IntegerValue::UnitDeadCount,
             IntegerValue::UnitKillUnitCount, IntegerValue::UnitKillPlayerCount,
             IntegerValue::UnitInventoryItemCount, IntegerValue::RegionUnitCount,
             IntegerValue::RegionForceUnitCount, IntegerValue::RegionForceTypeUnitCount,
             IntegerValue::RegionExpectUnitCount>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
