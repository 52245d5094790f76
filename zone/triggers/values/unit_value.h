#pragma once

// UnitValue: the value family of event-script expressions that yield
// Ref<Instance::InstanceUnit>, or null for no unit. Its kinds are nested in
// it; the field-less reads are rows of ReadKind (object_value_reads.h).

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/values/object_value_reads.h"

namespace CommonAI::Zone::Instance {
class InstanceUnit;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class IntegerValue;
class StringValue;
class UnitValue;

namespace unit_rows {
struct PickedUnit;
struct PickingIteratingUnit;
struct LastAdded;
struct LastActivated;
struct LastRebirth;
struct LastAttack;
struct LastHitted;
struct LastKilled;
struct LastPickingItemUnit;
struct LastPickableUnit;
struct LastLaunchSkillUnit;
struct UnitAPI;
}  // namespace unit_rows

class UnitValue : public AbstractValue<CommonLang::Ref<Instance::InstanceUnit>> {
  CL_REFLECT(UnitValue)

  class NA;
  using PickedUnit = ReadKind<UnitValue, unit_rows::PickedUnit>;
  using PickingIteratingUnit = ReadKind<UnitValue, unit_rows::PickingIteratingUnit>;
  class Editor;
  class Trigging;
  using LastAdded = ReadKind<UnitValue, unit_rows::LastAdded>;
  using LastActivated = ReadKind<UnitValue, unit_rows::LastActivated>;
  using LastRebirth = ReadKind<UnitValue, unit_rows::LastRebirth>;
  using LastAttack = ReadKind<UnitValue, unit_rows::LastAttack>;
  using LastHitted = ReadKind<UnitValue, unit_rows::LastHitted>;
  using LastKilled = ReadKind<UnitValue, unit_rows::LastKilled>;
  class RandomUnit;
  class RandomForceUnit;
  using LastPickingItemUnit = ReadKind<UnitValue, unit_rows::LastPickingItemUnit>;
  using LastPickableUnit = ReadKind<UnitValue, unit_rows::LastPickableUnit>;
  using LastLaunchSkillUnit = ReadKind<UnitValue, unit_rows::LastLaunchSkillUnit>;
  class NamedUnit;
  using UnitAPI = ReadKind<UnitValue, unit_rows::UnitAPI>;

 protected:
  UnitValue() = default;
};

class UnitValue::NA : public UnitValue {
  CL_REFLECT(NA)
  NA() = default;

  CommonLang::Ref<Instance::InstanceUnit> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The first unit of the zone with exactly that name.
class UnitValue::Editor : public UnitValue {
  CL_REFLECT(Editor)
  Editor() = default;

  CommonLang::Str EditorName;

  CommonLang::Ref<Instance::InstanceUnit> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class UnitValue::Trigging : public UnitValue {
  CL_REFLECT(Trigging)
  Trigging() = default;

  CommonLang::Ref<Instance::InstanceUnit> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// One unit of the zone, by one draw of the zone's random source; no draw
// when the zone has no unit.
class UnitValue::RandomUnit : public UnitValue {
  CL_REFLECT(RandomUnit)
  RandomUnit() = default;

  CommonLang::Ref<Instance::InstanceUnit> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The same among the units of force `Force`; a force outside 0..255
// matches none.
class UnitValue::RandomForceUnit : public UnitValue {
  CL_REFLECT(RandomForceUnit)
  RandomForceUnit();

  CommonLang::Ref<IntegerValue> Force;

  CommonLang::Ref<Instance::InstanceUnit> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The first unit of the zone named by the text `Name` yields.
class UnitValue::NamedUnit : public UnitValue {
  CL_REFLECT(NamedUnit)
  NamedUnit();

  CommonLang::Ref<StringValue> Name;

  CommonLang::Ref<Instance::InstanceUnit> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterUnitKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
