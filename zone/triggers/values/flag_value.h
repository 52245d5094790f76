#pragma once

// FlagValue: the value family of event-script expressions that yield
// Ref<Instance::InstanceFlag> (a region, way point, decoration or area),
// or null for no flag. Its kinds are nested in it; the four editor
// lookups are rows of EditorFlag and the triggering-flag reads rows of
// ReadKind (object_value_reads.h).

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/values/object_value_reads.h"

namespace CommonAI::Zone::Instance {
class InstanceFlag;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class UnitValue;
class PositionValue;

// The flag the zone registered under `EditorName` when it is of the row's
// flag class; any other flag, or none, gives null.
template <class Row>
class EditorFlag;

namespace flag_rows {
struct EditorRegion;
struct EditorPoint;
struct EditorDecoration;
struct EditorArea;
struct TriggingRegion;
struct TriggingDecoration;
struct TriggingArea;
}  // namespace flag_rows

class FlagValue : public AbstractValue<CommonLang::Ref<Instance::InstanceFlag>> {
  CL_REFLECT(FlagValue)

  class NA;
  using EditorRegion = EditorFlag<flag_rows::EditorRegion>;
  using EditorPoint = EditorFlag<flag_rows::EditorPoint>;
  using EditorDecoration = EditorFlag<flag_rows::EditorDecoration>;
  using EditorArea = EditorFlag<flag_rows::EditorArea>;
  using TriggingRegion = ReadKind<FlagValue, flag_rows::TriggingRegion>;
  using TriggingDecoration = ReadKind<FlagValue, flag_rows::TriggingDecoration>;
  using TriggingArea = ReadKind<FlagValue, flag_rows::TriggingArea>;
  class UnitCurrentArea;
  class PositionArea;

 protected:
  FlagValue() = default;
};

class FlagValue::NA : public FlagValue {
  CL_REFLECT(NA)
  NA() = default;

  CommonLang::Ref<Instance::InstanceFlag> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

template <class Row>
class EditorFlag : public FlagValue {
  CL_REFLECT(EditorFlag)
  EditorFlag() = default;

  CommonLang::Str EditorName;

  CommonLang::Ref<Instance::InstanceFlag> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The area the unit stands in.
class FlagValue::UnitCurrentArea : public FlagValue {
  CL_REFLECT(UnitCurrentArea)
  UnitCurrentArea();

  CommonLang::Ref<UnitValue> Unit;

  CommonLang::Ref<Instance::InstanceFlag> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// The area of the terrain cell under the position.
class FlagValue::PositionArea : public FlagValue {
  CL_REFLECT(PositionArea)
  PositionArea();

  CommonLang::Ref<PositionValue> Pos;

  CommonLang::Ref<Instance::InstanceFlag> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterFlagKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
