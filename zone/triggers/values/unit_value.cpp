#include "zone/triggers/values/unit_value.h"

#include "base/binding/desc_attributes.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_ABSTRACT_TYPE(UnitValue, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitValue", IEditorValue) {
  t.Attr<DescAttribute>("单位 - 某个单位");
}

CL_TYPE(UnitValue::NA, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitValue+NA", UnitValue) {
  t.Attr<DescAttribute>("值 - 没有单位", "值");
}

CommonLang::Ref<Instance::InstanceUnit> UnitValue::NA::GetValue(IEditorValueAdapter&,
                                                                const EventArguments&) {
  return nullptr;
}

Str UnitValue::NA::ToString() const {
  return Str("没有单位");
}

CL_TYPE(UnitValue::Trigging, "CommonAI.Zone.ZoneEditor.EventTrigger.UnitValue+Trigging",
        UnitValue) {
  t.Attr<DescAttribute>("功能 - 触发的单位", "功能");
}

CommonLang::Ref<Instance::InstanceUnit> UnitValue::Trigging::GetValue(IEditorValueAdapter&,
                                                                      const EventArguments& args) {
  return args.TriggingUnit;
}

Str UnitValue::Trigging::ToString() const {
  return Str("触发的单位");
}

void RegisterUnitKinds(CommonLang::CodeModule& module) {
  module.Add<UnitValue, UnitValue::NA, UnitValue::Trigging>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
