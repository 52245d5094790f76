/*
 * Implements the unit expressions of event scripts, each of which resolves to one unit or to null.
 * GetValue gets the adapter, which gives access to the zone, and the arguments of the event that
 * fired. Kinds with an operand expression evaluate it first and then look for the zone, so a
 * missing zone ends in null rather than an error. The two random kinds share DrawUnit and differ
 * in the test they pass to it, and the two name lookups share RefOrNull. RegisterUnitKinds enters
 * these kinds together with the field-less reads declared in the header.
 */
#include "zone/triggers/values/unit_value.h"

#include "base/binding/desc_attributes.h"
#include "base/math/random.h"
#include "base/pools/list_object_pool.h"
#include "zone/editor/editor_attributes.h"
#include "zone/editor/unit_data.h"
#include "zone/instance/instance_zone.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Instance::InstanceUnit;
using Instance::InstanceZone;

namespace {

// The zone's name lookup hands back a raw pointer, so a miss is turned into a null Ref here and
// RefOf is called on real units alone.
Ref<InstanceUnit> RefOrNull(InstanceUnit* unit) {
  return unit != nullptr ? CommonLang::RefOf(unit) : nullptr;
}

// Every unit of the zone that passes `test`, in the zone's order, then one
// draw picks among them; nothing is drawn when none passes.
template <class Test>
Ref<InstanceUnit> DrawUnit(InstanceZone& zone, const Test& test) {
  // Candidates are gathered before drawing because the draw needs their final count as its bound.
  auto candidates = CommonLang::ListObjectPool<Ref<InstanceUnit>>::AllocAutoRelease();
  for (const Ref<InstanceUnit>& unit : zone.AllUnits())
    if (unit != nullptr && test(*unit)) candidates->Add(unit);
  // Leaving before Next keeps the random source where it was, so an empty match does not shift
  // later draws.
  if (candidates->Count() == 0) return nullptr;
  // The drawn number is used directly as an index: with three candidates it has to be 0, 1 or 2.
  return (*candidates)[zone.RandomN()->Next(candidates->Count())];
}

}  // namespace

CL_ABSTRACT_TYPE(UnitValue, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitValue", IEditorValue) {
  t.Attr<DescAttribute>("单位 - 某个单位");
}

CL_TYPE(UnitValue::NA, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitValue+NA", UnitValue) {
  t.Attr<DescAttribute>("值 - 没有单位", "值");
}

// Needs neither zone nor event. The unit setters and getters take this null as no unit and stop
// early.
Ref<InstanceUnit> UnitValue::NA::GetValue(IEditorValueAdapter&, const EventArguments&) {
  return nullptr;
}

Str UnitValue::NA::ToString() const {
  return Str("没有单位");
}

CL_TYPE(UnitValue::Editor, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitValue+Editor", UnitValue) {
  t.Attr<DescAttribute>("编辑器 - 单位", "编辑器");
  CL_FIELDS(t, EditorName);
  // The text repeats the field's C++ name, so renaming the field means changing both.
  t.Member("EditorName")
      .Attr<DescAttribute>("场景中的名字")
      .Attr<SceneObjectIDAttribute>(&UnitData::StaticType());
}

// The name is fixed text, so nothing is evaluated before the lookup, unlike in NamedUnit.
Ref<InstanceUnit> UnitValue::Editor::GetValue(IEditorValueAdapter& adapter, const EventArguments&) {
  InstanceZone* zone = adapter.ZoneAPI();
  return zone != nullptr ? RefOrNull(zone->getUnitByName(EditorName)) : nullptr;
}

Str UnitValue::Editor::ToString() const {
  return Str("单位:") + EditorName;
}

CL_TYPE(UnitValue::Trigging, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitValue+Trigging",
        UnitValue) {
  t.Attr<DescAttribute>("功能 - 触发的单位", "功能");
}

// Passes on what the event carried, null included, and does not need a zone.
Ref<InstanceUnit> UnitValue::Trigging::GetValue(IEditorValueAdapter&, const EventArguments& args) {
  return args.TriggingUnit;
}

Str UnitValue::Trigging::ToString() const {
  return Str("触发的单位");
}

CL_TYPE(UnitValue::RandomUnit, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitValue+RandomUnit",
        UnitValue) {
  t.Attr<DescAttribute>("场景 - 随机单位", "场景");
}

Ref<InstanceUnit> UnitValue::RandomUnit::GetValue(IEditorValueAdapter& adapter,
                                                  const EventArguments&) {
  InstanceZone* zone = adapter.ZoneAPI();
  if (zone == nullptr) return nullptr;
  // The test accepts every unit, as DrawUnit has already skipped null entries.
  return DrawUnit(*zone, [](const InstanceUnit&) { return true; });
}

Str UnitValue::RandomUnit::ToString() const {
  return Str("随机单位");
}

CL_TYPE(UnitValue::RandomForceUnit,
        "CommonAI.Zone.ZoneEditor.EventTrigger.UnitValue+RandomForceUnit", UnitValue) {
  t.Attr<DescAttribute>("场景 - 随机阵营单位", "场景");
  CL_FIELDS(t, Force);
  t.Member("Force").Attr<DescAttribute>("阵营");
}

// A new kind starts with the constant 0 and so draws among the units of force 0 until it is
// edited.
UnitValue::RandomForceUnit::RandomForceUnit() : Force(New<IntegerValue::VALUE>(0)) {}

Ref<InstanceUnit> UnitValue::RandomForceUnit::GetValue(IEditorValueAdapter& adapter,
                                                       const EventArguments& args) {
  // Evaluated once, ahead of the zone check: its side effects happen even without a zone, and the
  // whole scan compares against the same number.
  const int32_t force = Eval(Force, adapter, args, "Force");
  InstanceZone* zone = adapter.ZoneAPI();
  if (zone == nullptr) return nullptr;
  return DrawUnit(*zone, [force](const InstanceUnit& unit) {
    // The unit's force is widened instead of narrowing the wanted one. A wanted 256 stays 256 and
    // matches nothing, whereas cut to a byte it would become 0 and match force 0.
    return static_cast<int32_t>(unit.Force()) == force;
  });
}

Str UnitValue::RandomForceUnit::ToString() const {
  return Str("阵营") + Text(Force) + "随机单位";
}

CL_TYPE(UnitValue::NamedUnit, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitValue+NamedUnit",
        UnitValue) {
  t.Attr<DescAttribute>("指定名字的单位", "功能");
  CL_FIELDS(t, Name);
  t.Member("Name").Attr<DescAttribute>("名字");
}

UnitValue::NamedUnit::NamedUnit() : Name(New<StringValue::VALUE>(Str(""))) {}

Ref<InstanceUnit> UnitValue::NamedUnit::GetValue(IEditorValueAdapter& adapter,
                                                 const EventArguments& args) {
  // Runs before the zone check, as in RandomForceUnit, so the expression's side effects do not
  // depend on a zone.
  const Str name = Eval(Name, adapter, args, "Name");
  InstanceZone* zone = adapter.ZoneAPI();
  return zone != nullptr ? RefOrNull(zone->getUnitByName(name)) : nullptr;
}

Str UnitValue::NamedUnit::ToString() const {
  return Str("名字为\"") + Text(Name) + "\"的单位";
}

void RegisterUnitKinds(CommonLang::CodeModule& module) {
  // The base comes first, then the kinds in the order the header declares them. A new kind has to
  // be added here as well to be registered.
  module.Add<UnitValue, UnitValue::NA, UnitValue::PickedUnit, UnitValue::PickingIteratingUnit,
             UnitValue::Editor, UnitValue::Trigging, UnitValue::LastAdded, UnitValue::LastActivated,
             UnitValue::LastRebirth, UnitValue::LastAttack, UnitValue::LastHitted,
             UnitValue::LastKilled, UnitValue::RandomUnit, UnitValue::RandomForceUnit,
             UnitValue::LastPickingItemUnit, UnitValue::LastPickableUnit,
             UnitValue::LastLaunchSkillUnit, UnitValue::NamedUnit, UnitValue::UnitAPI>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
