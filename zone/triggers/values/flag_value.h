#pragma once

// FlagValue: the value family of event-script expressions that yield
// Ref<Instance::InstanceFlag>. Its kinds are nested in it.

#include <cstdint>

#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::Instance {
class InstanceFlag;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class FlagValue : public AbstractValue<CommonLang::Ref<Instance::InstanceFlag>> {
  CL_REFLECT(FlagValue)

  class NA;

  class EditorRegion;

  class EditorPoint;

  class EditorArea;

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

class FlagValue::EditorRegion : public FlagValue {
  CL_REFLECT(EditorRegion)
  EditorRegion() = default;

  CommonLang::Str EditorName;

  CommonLang::Ref<Instance::InstanceFlag> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class FlagValue::EditorPoint : public FlagValue {
  CL_REFLECT(EditorPoint)
  EditorPoint() = default;

  CommonLang::Str EditorName;

  CommonLang::Ref<Instance::InstanceFlag> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

class FlagValue::EditorArea : public FlagValue {
  CL_REFLECT(EditorArea)
  EditorArea() = default;

  CommonLang::Str EditorName;

  CommonLang::Ref<Instance::InstanceFlag> GetValue(IEditorValueAdapter& adapter,
                                                   const EventArguments& args) override;
  CommonLang::Str ToString() const override;
};

// Enters the family and its kinds into the type registry.
void RegisterFlagKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
